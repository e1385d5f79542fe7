#pragma once
// Helpers of the account tests: acting on a window opened modally, and
// filling or reading the controls of a window by their object names.

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

namespace AccountTest {

// Runs `act` on the next modal window of type T (a dialog) once it shows,
// while this object lives. A window that `act` leaves open is then rejected,
// so that a failing case ends instead of waiting on the modal loop.
template <typename T>
class WhenModal {
public:
    explicit WhenModal(std::function<void(T*)> act)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, act] {
            if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
                m_timer.stop();
                act(w);
                if (w->isVisible())
                    w->reject();
            }
        });
        m_timer.start();
    }
    WhenModal(const WhenModal&) = delete;
    WhenModal& operator=(const WhenModal&) = delete;

private:
    QTimer m_timer;
};

inline QLineEdit* Edit(QWidget* w, const char* name)
{
    return w->findChild<QLineEdit*>(QString::fromUtf8(name));
}

inline QPlainTextEdit* TextBox(QWidget* w, const char* name)
{
    return w->findChild<QPlainTextEdit*>(QString::fromUtf8(name));
}

inline void Click(QWidget* w, const char* name)
{
    w->findChild<QPushButton*>(QString::fromUtf8(name))->click();
}

// Column `col` of every item, top to bottom.
inline QStringList TreeColumn(const QTreeWidget* list, int col)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(col);
    return out;
}

inline QStringList TreeHeadings(const QTreeWidget* list)
{
    QStringList out;
    for (int c = 0; c < list->columnCount(); ++c)
        out << list->headerItem()->text(c);
    return out;
}

// The item whose column `col` reads `text`, or nullptr.
inline QTreeWidgetItem* TreeItem(const QTreeWidget* list, int col, const QString& text)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(col) == text)
            return list->topLevelItem(i);
    return nullptr;
}

}
