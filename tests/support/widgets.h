#pragma once
// Reading the controls of a page in tests: grid headings and columns, list
// and combo texts, list items by their code.

#include "tests/support/find_control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTabWidget>
#include <QTextEdit>
#include <QTableWidget>
#include <QTreeWidget>

namespace Widgets {

// The texts of the grid's header labels, left to right.
inline QStringList Headings(const QTableWidget* grid)
{
    QStringList out;
    for (int c = 0; c < grid->columnCount(); ++c)
        out << (grid->horizontalHeaderItem(c) ? grid->horizontalHeaderItem(c)->text() : QString());
    return out;
}

// Column `col` of every row, top to bottom ("" for a missing cell).
inline QStringList Column(const QTableWidget* grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << (grid->item(r, col) ? grid->item(r, col)->text() : QString());
    return out;
}

// "code name" of every item of a two-column list view.
inline QStringList ListTexts(const QTreeWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0) + QLatin1Char(' ') + list->topLevelItem(i)->text(1);
    return out;
}

inline QStringList ComboTexts(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// The first item whose column 0 is `code`, or nullptr.
inline QTreeWidgetItem* FindItem(const QTreeWidget* list, const QString& code)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == code)
            return list->topLevelItem(i);
    return nullptr;
}

// Makes the first item whose column 0 is `code` current; false when there is none.
inline bool SelectItem(QTreeWidget* list, const QString& code)
{
    QTreeWidgetItem* item = FindItem(list, code);
    if (item)
        list->setCurrentItem(item);
    return item != nullptr;
}

// Makes the first item whose text begins with `prefix` current (as a combo
// box of the program chooses by text); false when there is none.
inline bool ChooseComboItem(QComboBox* box, const QString& prefix)
{
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).startsWith(prefix)) {
            box->setCurrentIndex(i);
            return true;
        }
    return false;
}

}

namespace Widgets {

// The control of a window by its objectName; a missing one stops the test
// with its name rather than crashing on a null pointer.
template <typename T>
T* Child(const QObject* window, const char* objectName)
{
    T* w = Find<T>(window, objectName);
    if (!w)
        qFatal("no control %s of class %s", objectName, T::staticMetaObject.className());
    return w;
}

}
