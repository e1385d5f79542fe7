#pragma once
// The modal window 参赛统计: the participation in one category under the
// conditions chosen on the data statistics sub-page, per event on its first
// tab page and per designated unit and unit on its second, each with a yellow
// total row, and the print of either table.

#include "common/print/print_table.h"
#include "reports/data_stats_queries.h"

#include <QDialog>

namespace Ui { class ParticipationWindow; }

// What the data statistics page has chosen when the window opens.
struct ParticipationChoice {
    QString categoryCode;
    QString categoryName;
    int groupCode = 0;          // 0: every group
    QString designatedUnit;     // the text the page's designated-unit list shows
    QString unit;               // the chosen unit's name, "" for none
    DataStatsConditions conditions;
};

class ParticipationWindow : public QDialog {
    Q_OBJECT
public:
    explicit ParticipationWindow(const ParticipationChoice& choice, QWidget* parent = nullptr);
    ~ParticipationWindow() override;

    // Title and conditions in words, then the per-event table.
    void LoadParticipationStats();
    void ParticipationTabChanged(int index);
    void ParticipationStatsByEvent();
    void ParticipationStatsByDesignatedUnit();
    // The prints return whether something was printed; with ORVANTA_PRINT_PDF
    // set the PDF's path goes to *pdfPath.
    bool PrintEventParticipation(QString* pdfPath = nullptr);
    bool PrintDesignatedUnitParticipation(QString* pdfPath = nullptr);

    // "统计条件 组别：… 定点单位：… 单位：…" for a choice.
    static QString ConditionWords(const ParticipationChoice& choice);

private:
    bool PrintGrid(const class QTableWidget* grid, QString* pdfPath);

    Ui::ParticipationWindow* ui;
    ParticipationChoice m_choice;
    PrintTable m_printTable;
};
