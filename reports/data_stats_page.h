#pragma once
// Sub-page 数据统计 of the page 打印报表: the team registrations (one row per
// unit and category) and the athlete entries of a category, narrowed by
// group, designated unit, event, sex, check-in state and a single unit. A
// designated unit's account sees only the registrations made with its unit;
// referees and super users choose among every designated unit. From here the
// window 参赛统计 opens and the two registration workbooks are exported.

#include "reports/data_stats_queries.h"
#include "reports/participation_window.h"

#include <QWidget>
#include <optional>

namespace Ui { class DataStatsPage; }
class QRadioButton;

class DataStatsPage : public QWidget {
    Q_OBJECT
public:
    explicit DataStatsPage(QWidget* parent = nullptr);
    ~DataStatsPage() override;

    // Entering the sub-page: categories and groups listed afresh, the unit
    // list and the athlete grid emptied; the conditions stay until the next
    // category choice.
    void InitDataStatisticsPage();
    void FillStatisticsAthleteGrid();

    void DataStatsCategorySelected();
    void DataStatsGroupSelected();
    void DataStatsDesignatedUnitSelected();
    void DataStatsUnitSelected();
    void DataStatsEventSelected();
    void DataStatsSexAll();
    void DataStatsSexMale();
    void DataStatsSexFemale();
    void DataStatsCheckinAll();
    void DataStatsCheckinYes();
    void DataStatsCheckinNo();
    // Opens 参赛统计 modally for the chosen category ("请选择模型类别!" without one).
    void OpenParticipationStats();

    // The two exports of the sub-page; each returns whether it started.
    bool ExportSchoolEntries();
    bool StartStudentEntriesExport();

    // What the participation window would be opened with now.
    ParticipationChoice ParticipationChoiceNow() const;
    DataStatsConditions Conditions() const { return m_conditions; }
    // The athlete query with event names, for the athlete registration
    // export, as the statement box shows it.
    QString DataStatsExportQuery() const { return m_exportQuery.shown(); }

signals:
    // The participation window is about to open (tests close it from here).
    void ParticipationWindowOpened(QWidget* window);

private:
    void SexChosen(QRadioButton* button, const QString& sex);
    // Unset: every team; true: those checked in; false: the others.
    void CheckinChosen(QRadioButton* button, std::optional<bool> checkedIn);
    void ResetUnitChoice();
    // The designated unit's condition after a category choice; true when
    // the account chooses among the designated units (their list is read).
    bool SettleDesignatedUnit();
    void FillStatisticsDesignatedUnits(const QStringList& units);
    // The unit list and the athlete grid emptied and filled from `read`.
    void ShowUnitChoice(const StatsCategoryRead& read);
    // The unit list (emptied by the caller) from the teams read with the choice.
    void FillStatisticsUnitList(const QList<TeamRegistrationRow>& rows);
    void ShowStatisticsAthleteGrid(const QList<StatsAthlete>& athletes);
    void EmptyAthleteGrid();
    // True for an account that runs a designated unit: its registrations only.
    bool FixedDesignatedUnit() const;

    Ui::DataStatsPage* ui;
    DataStatsConditions m_conditions;
    DbStatement m_exportQuery;
    // 1 while the category choice rebuilds the page: the other handlers wait.
    int DataStatsBusy = 0;
    // No category has been chosen since the program started.
    bool m_noCategoryYet = true;
};
