#pragma once
// The program's main window: banner, welcome and account lines, the tab
// control with the sixteen pages and the status line.

#include "common/export/job_slot.h"

#include <QMainWindow>
#include <QTimer>
#include <QVector>

class Page;
class QTabWidget;
namespace Ui { class MainWindow; }

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    // Destroying the window ends the session (CloseSession).
    ~MainWindow() override;

    // The session set-up after a successful login (the program runs the login
    // window first): character set and keep-alive, the web site's counts for
    // admin, the designated unit, hidden pages, titles and page 0.
    void EnterMainWindow();
    // The page switch: runs the loader of the page at `index`.
    void TabDispatcher(int index);
    // Closes the database connection.
    void CloseSession();
    // Tick of 时钟1.
    void MainKeepAlive();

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

    QTimer 时钟1;
    // The workbook jobs of pages 参赛报名 and 报到审核; closing waits for them.
    JobSlots WorkbookJobs;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Ui::MainWindow* ui;
    QVector<Page*> m_pages;
};
