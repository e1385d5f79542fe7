#pragma once
// The main window's page "打印报表": the documents a designated unit
// produces for its competition, on the six sub-pages of 高级选择夹2 (order
// book, entry passes, roll-call sheets with the custom order, score record
// sheets, passes of leaders, coaches and referees, data statistics). Every
// list here shows only registrations made with the user's designated unit.

#include "common/print/print_table.h"
#include "common/ui/page.h"
#include "reports/report_prints.h"
#include "reports/report_queries.h"

namespace Ui { class ReportsPage; }
class DataStatsPage;
class OrderBookPage;
class QComboBox;
class QRadioButton;
class QTableWidget;
class QTreeWidget;

class ReportsPage : public Page {
    Q_OBJECT
public:
    explicit ReportsPage(QWidget* parent = nullptr);
    ~ReportsPage() override;
    // Entering the page shows sub-page 0.
    void Enter() override;

    // The sub-page switch: resets and loads the sub-page at `index`.
    void ReportTabSwitch(int index);
    void InitEntryPassPage();
    void InitRollCallPage();
    void InitScoreRecordPage();
    void SetupEntryPassGrid();

    // Roll-call sub-page.
    void RollCallCategorySelected();
    void RollCallEventSelected();
    void RollCallGroupSelected();
    void RollCallSchoolSelected();
    void RollCallSexAll();
    void RollCallSexMale();
    void RollCallSexFemale();
    void RollCallSortChanged();
    void FillRollCallGrid();
    void ProduceCustomOrder();
    void SaveCustomOrder();
    // The print handlers return whether something was printed; with
    // ORVANTA_PRINT_PDF set the PDF's path goes to *pdfPath.
    bool PrintRollCallSheet(QString* pdfPath = nullptr);
    // The grid as it stands into a workbook; returns whether the export started.
    bool StartRollCallExport();

    // Score record sub-page.
    void RecordSheetCategorySelected();
    void RecordSheetEventSelected();
    void RecordSheetGroupSelected();
    void RecordSheetSchoolSelected();
    void RecordSheetSexAll();
    void RecordSheetSexMale();
    void RecordSheetSexFemale();
    void RecordSheetSortChanged();
    void FillScoreRecordGrid();
    bool PrintScoreRecordSheet(QString* pdfPath = nullptr);
    // The grid's athletes with the chosen event into a workbook; returns
    // whether the export started.
    bool StartScoreRecordExport();

    // Entry pass sub-page.
    void EntryPassCategorySelected();
    void EntryPassUnitSelected();
    bool PrintEntryPasses(QString* pdfPath = nullptr);

    // Leaders, coaches and referees sub-page.
    void ListLeadersAndCoaches();
    bool PrintStaffPasses(QString* pdfPath = nullptr);

    // The selection of each sheet page as its athlete queries apply it.
    EntrySelection RollCallSelection() const { return m_rollCall.selection; }

private:
    OrderBookPage* m_orderBook = nullptr;
    // The controls of one of the twin sheet pages (roll-call, record sheet).
    struct SheetControls {
        QTreeWidget* categories = nullptr;
        QTreeWidget* events = nullptr;
        QTreeWidget* groups = nullptr;
        QComboBox* schools = nullptr;
        QRadioButton* all = nullptr;
        QRadioButton* male = nullptr;
        QRadioButton* female = nullptr;
        QComboBox* sorts = nullptr;
        QTableWidget* grid = nullptr;
    };
    // The state of one sheet page: its filters, the footer's sex label, the
    // title and event label of the sheet.
    struct SheetState {
        EntrySelection selection;
        QString sexLabel = QStringLiteral("全部");
        QString title;
        QString eventLabel;
    };
    enum class Sheet { RollCall, RecordSheet };

    SheetControls& ControlsOf(Sheet sheet);
    SheetState& StateOf(Sheet sheet);
    void ResetSheetPage(Sheet sheet);
    void SheetCategorySelected(Sheet sheet);
    void SheetEventSelected(Sheet sheet);
    void SheetGroupSelected(Sheet sheet);
    void SheetSchoolSelected(Sheet sheet);
    // A group (or 全部) or a school (or 全部) chosen: it replaces the former one.
    void ChooseGroupOrSchool(Sheet sheet, const std::optional<QString>& groupCode,
                             const std::optional<QString>& school);
    void SheetSexChosen(Sheet sheet, QRadioButton* button, const QString& sex);
    void SheetSortChanged(Sheet sheet);
    void FillSheetGrid(Sheet sheet);
    void ShowSheetGrid(Sheet sheet, const SheetGridRead& read);
    void ShowRollCallGrid(const QList<SelectedEntry>& entries);
    void ShowScoreRecordGrid(const SheetGridRead& read);
    // The texts of the selection controls that a sheet's footer shows.
    SheetChoices Choices(Sheet sheet);
    // A sheet or the custom order needs the event row its grid was filled
    // for; refused with a message otherwise.
    bool SheetEventChosen(Sheet sheet);

    Ui::ReportsPage* ui;
    SheetControls m_rollCallControls;
    SheetControls m_recordSheetControls;
    SheetState m_rollCall;
    SheetState m_recordSheet;
    // The printed tables of the sub-pages (the print data sources).
    PrintTable m_entryPassTable;    // 打印数据源2
    PrintTable m_rollCallTable;     // 打印数据源3
    PrintTable m_recordSheetTable;  // 打印数据源4
    PrintTable m_staffPassTable;    // 打印数据源5
    DataStatsPage* m_dataStats = nullptr;
};
