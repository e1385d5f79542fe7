#pragma once
// The program's main window: banner, welcome and account lines, the tab
// control with the sixteen pages and the status line.

#include <QMainWindow>
#include <QVector>

class Page;
class QTabWidget;
namespace Ui { class MainWindow; }

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The page at a tab index (0 通知 ... 15 官方网站), whether shown or hidden.
    Page* PageAt(int index) const { return m_pages.value(index); }
    template <class T> T* PageOf() const
    {
        for (Page* p : m_pages)
            if (auto* t = qobject_cast<T*>(p))
                return t;
        return nullptr;
    }
    QTabWidget* Tabs() const;

    // The page switch: runs the loader of the page at `index`.
    void TabDispatcher(int index);

    Ui::MainWindow* ui;

private:
    QVector<Page*> m_pages;
};
