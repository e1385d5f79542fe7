#pragma once
// The window 录入信息 of the score entry page: per participating unit of the
// chosen category its athletes, entries, stored score rows and the entries
// still without a score row (red while any are missing). It writes nothing.

#include "common/db/db_statement.h"

#include <QDialog>

namespace Ui { class ScoreEntryStatusWindow; }

class ScoreEntryStatusWindow : public QDialog {
    Q_OBJECT
public:
    // `categoryCondition` is the page's ScoreEntryStatusFilter; the units are
    // narrowed to the user's designated unit when there is one. Fills itself.
    ScoreEntryStatusWindow(const QString& categoryName, const DbStatement& categoryCondition,
                           QWidget* parent = nullptr);
    ~ScoreEntryStatusWindow() override;

private:
    void LoadScoreEntryStatus(const QString& categoryName);

    Ui::ScoreEntryStatusWindow* ui;
    DbStatement m_categoryCondition;
};
