/*
 * Score entry page. The user narrows category, event, group, school and sex with lists, a combo
 * box and radio buttons; each change updates m_chosen and refills the score grid from the server.
 * The shown event's score count, round count and entry mode decide which actions are open: editing
 * cells, the background upload through m_upload, or the competition console for one athlete. m_row
 * holds the current athlete as a 1-based number, 0 for none. The console reads it through
 * ConsoleSubjectNow, together with the chosen codes and names.
 */
#include "scoring/score_entry_page.h"

#include "ui_score_entry_page.h"

#include "common/competition/code_name_lists.h"
#include "common/competition/event_definition.h"
#include "common/db/session.h"
#include "common/ui/dialogs.h"
#include "common/ui/frozen_columns.h"
#include "common/ui/column_widths.h"
#include "common/ui/grid_fill.h"
#include "scoring/competition_console.h"
#include "scoring/console_rules.h"
#include "scoring/score_entry_queries.h"
#include "scoring/score_entry_status_window.h"
#include "scoring/score_export.h"
#include "scoring/score_grid.h"
#include "scoring/score_import.h"
#include "scoring/sort_orders.h"
#include "common/ui/grid_cells.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QSignalBlocker>

ScoreEntryPage::ScoreEntryPage(QWidget* parent) : Page(parent), ui(new Ui::ScoreEntryPage)
{
    ui->setupUi(this);
    QTableWidget* grid = ui->成绩录入__高级表格2;
    grid->verticalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Whose row it is stays in view while the scores scroll sideways.
    FreezeColumns(grid, kScoreGridFirstScoreColumn);
    for (QTreeWidget* list : {ui->模型类别_成绩录入_超级列表框2, ui->模型项目_成绩录入_超级列表框2,
                              ui->组别_成绩录入_超级列表框2}) {
        // Column 0 of each list holds the code and column 1 the name, as AddListRow fills them.
        list->setColumnWidth(0, 60);
    }

    // The lists act on the row the user chose (selected), never on the
    // current row alone: a list that takes the focus by the keyboard or with
    // its window makes its first row current without anyone choosing it.
    connect(ui->模型类别_成绩录入_超级列表框2, &QTreeWidget::itemSelectionChanged, this,
            &ScoreEntryPage::ScoreEntryCategorySelected);
    connect(ui->模型项目_成绩录入_超级列表框2, &QTreeWidget::itemSelectionChanged, this,
            &ScoreEntryPage::ScoreEntryEventSelected);
    connect(ui->组别_成绩录入_超级列表框2, &QTreeWidget::itemSelectionChanged, this,
            &ScoreEntryPage::ScoreEntryGroupSelected);
    connect(ui->学校_成绩录入_组合框2, &QComboBox::currentIndexChanged, this,
            &ScoreEntryPage::ScoreEntrySchoolSelected);
    connect(ui->成绩录入_单选框3, &QRadioButton::clicked, this, &ScoreEntryPage::ScoreEntrySexAll);
    connect(ui->成绩录入_单选框2, &QRadioButton::clicked, this, &ScoreEntryPage::ScoreEntrySexMale);
    connect(ui->成绩录入_单选框1, &QRadioButton::clicked, this, &ScoreEntryPage::ScoreEntrySexFemale);
    connect(ui->排序_成绩录入_组合框1, &QComboBox::currentIndexChanged, this,
            &ScoreEntryPage::ScoreEntrySortChanged);
    connect(ui->超级按钮14, &QPushButton::clicked, this, &ScoreEntryPage::FindScoreEntryAthlete);
    connect(grid, &QTableWidget::currentCellChanged, this, &ScoreEntryPage::ScoreGridCursorMoved);
    connect(ui->按钮4, &QPushButton::clicked, this, &ScoreEntryPage::StartScoresUpload);
    connect(ui->按钮5, &QPushButton::clicked, this, [this] { StartScoresExport(*this); });
    connect(ui->按钮35, &QPushButton::clicked, this, [this] { ImportScoresFromSheet(*this); });
    connect(ui->竞赛_按钮34, &QPushButton::clicked, this, &ScoreEntryPage::OpenCompetitionConsole);
    connect(ui->超级按钮12, &QPushButton::clicked, this, &ScoreEntryPage::OpenScoreEntryStatus);
    connect(grid, &QTableWidget::cellDoubleClicked, this, &ScoreEntryPage::ScoreGridDoubleClick);
    // The heading row and the grid's empty area are part of the grid too: a
    // double-click there must still say what is missing.
    connect(grid->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            &ScoreEntryPage::ScoreGridDoubleClick);
    // A double-click on the viewport outside any cell sends no cellDoubleClicked, so the page
    // watches the viewport itself.
    grid->viewport()->installEventFilter(this);
}

bool ScoreEntryPage::eventFilter(QObject* watched, QEvent* event)
{
    QTableWidget* grid = ui->成绩录入__高级表格2;
    // Only double-clicks where indexAt finds no cell are handled here. Clicks on a cell already
    // arrive through cellDoubleClicked and would otherwise open the console twice. The event is
    // then passed on, so the grid still sees it.
    if (watched == grid->viewport() && event->type() == QEvent::MouseButtonDblClick
        && !grid->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).isValid())
        ScoreGridDoubleClick();
    return Page::eventFilter(watched, event);
}

ScoreEntryPage::~ScoreEntryPage()
{
    // An upload still running finishes its rows before the page goes away;
    // its report then has nowhere to go.
    m_upload.WaitWithoutDone();
    delete ui;
}

QStringList ScoreEntryPage::ScoreEntrySortItems()
{
    return EntrySortItems();
}

DbStatement ScoreEntryPage::ScoreEntrySortOrder(int index)
{
    return EntrySortOrder(index);
}

QString ScoreEntryPage::ScoreEntryModeText(int mode)
{
    switch (mode) {
    case 1: return QStringLiteral("（录入方式：手工录入<录入时可按TAB跳格>）");
    case 2: return QStringLiteral("（录入方式：竞赛录入）");
    case 3: return QStringLiteral("（录入方式：手工及竞赛都可）");
    case 4: return QStringLiteral("（录入方式：扫码录入+手工录入<录入时可按TAB跳格>）");
    // Any other mode gives empty text, which ApplyEntryMode takes as "leave the controls as they
    // are".
    default: return QString();
    }
}

SelectionConditions ScoreEntryPage::ChosenForUser() const
{
    // The page only ever shows the athletes of the user's designated unit.
    SelectionConditions c = m_chosen;
    c.designatedUnit = Session::CurrentDesignatedUnit;
    return c;
}

QTableWidget* ScoreEntryPage::ScoreGrid() const { return ui->成绩录入__高级表格2; }
QLabel* ScoreEntryPage::ScoreExportLabel() const { return ui->透明标签112; }
QString ScoreEntryPage::ChosenCategoryCode() const { return SelectedListText(ui->模型类别_成绩录入_超级列表框2, 0); }
QString ScoreEntryPage::ChosenEventCode() const { return SelectedListText(ui->模型项目_成绩录入_超级列表框2, 0); }

void ScoreEntryPage::Enter()
{
    // Entering the page starts from nothing. The lists and combos are emptied with their signals
    // blocked, so no selection handler runs on half-cleared controls, and only the category list
    // is filled again.
    m_chosen.Clear();
    for (QObject* o : std::initializer_list<QObject*>{
             ui->模型类别_成绩录入_超级列表框2, ui->模型项目_成绩录入_超级列表框2,
             ui->组别_成绩录入_超级列表框2, ui->学校_成绩录入_组合框2, ui->排序_成绩录入_组合框1}) {
        const QSignalBlocker block(o);
        if (auto* list = qobject_cast<QTreeWidget*>(o))
            list->clear();
        else if (auto* combo = qobject_cast<QComboBox*>(o))
            combo->clear();
    }
    ResetGrid(ui->成绩录入__高级表格2);
    ui->透明标签111->clear();
    FillScoreEntryCategoryList();
}

void ScoreEntryPage::FillScoreEntryCategoryList()
{
    QTreeWidget* list = ui->模型类别_成绩录入_超级列表框2;
    // Filling happens with signals blocked, so the list reacts only to a row the user selects.
    const QSignalBlocker block(list);
    for (const DbCodeName& c : ReadCategoryCodeNames(Session::DbConnection, {.enabledOnly = true}))
        AddListRow(list, {c.code, c.name});
}

void ScoreEntryPage::ScoreEntryCategorySelected()
{
    QTreeWidgetItem* current = SelectedListRow(ui->模型类别_成绩录入_超级列表框2);
    // With nothing selected the page is left unchanged.
    if (!current)
        return;
    m_categoryCode = current->text(0);
    {
        const QSignalBlocker b1(ui->模型项目_成绩录入_超级列表框2);
        const QSignalBlocker b2(ui->组别_成绩录入_超级列表框2);
        const QSignalBlocker b3(ui->学校_成绩录入_组合框2);
        ui->模型项目_成绩录入_超级列表框2->clear();
        ui->组别_成绩录入_超级列表框2->clear();
        ui->学校_成绩录入_组合框2->clear();
    }
    // setChecked sends no clicked signal, so no sex handler or refill runs here.
    ui->成绩录入_单选框3->setChecked(true);
    ui->透明标签112->clear();
    ResetGrid(ui->成绩录入__高级表格2);

    m_chosen.categoryCode = m_categoryCode;
    // The status window later filters with this condition, built from the category alone.
    m_statusCondition = m_chosen.CategoryCondition();

    // The event list is filled silently; the event handler runs only when the user picks a row.
    const QSignalBlocker block(ui->模型项目_成绩录入_超级列表框2);
    for (const DbCodeName& e : ReadCategoryEventCodeNames(Session::DbConnection, m_categoryCode))
        AddListRow(ui->模型项目_成绩录入_超级列表框2, {e.code, e.name});
}

void ScoreEntryPage::ScoreEntryEventSelected()
{
    QTreeWidgetItem* current = SelectedListRow(ui->模型项目_成绩录入_超级列表框2);
    if (!current)
        return;
    // The category is read from the list's selection, not from m_categoryCode.
    const QString category = SelectedListText(ui->模型类别_成绩录入_超级列表框2, 0);
    m_eventCode = current->text(0);
    m_titles.clear();

    QTreeWidget* groups = ui->组别_成绩录入_超级列表框2;
    QComboBox* schools = ui->学校_成绩录入_组合框2;
    QComboBox* sorts = ui->排序_成绩录入_组合框1;
    // The controls are rebuilt silently; the grid is refilled once at the end.
    const QSignalBlocker b1(groups), b2(schools), b3(sorts);
    groups->clear();
    // The new event starts unfiltered: no group, school or sex.
    m_chosen.groupCode.reset();
    m_chosen.school.reset();
    m_chosen.sex.reset();
    m_chosen.eventCode = m_eventCode;
    schools->clear();
    sorts->clear();

    sorts->addItems(ScoreEntrySortItems());
    sorts->setCurrentIndex(0);
    // Sort index 0 is the default order for a freshly chosen event.
    m_orderBy = ScoreEntrySortOrder(0);

    // The lists and the grid (with the event's definition and entry mode)
    // are read together.
    ScoreEventRead read = ReadScoreEvent(Session::DbConnection, Session::CurrentDesignatedUnit, category,
                                         m_eventCode, ChosenForUser(), m_orderBy);
    // The "0"/全部 row sits at index 0; ScoreEntryGroupSelected reads that index as no group filter.
    AddListRow(groups, {QStringLiteral("0"), QStringLiteral("全部")});
    for (const DbCodeName& g : read.groups)
        AddListRow(groups, {g.code, g.name});
    // Making it current sends no signal while b1 is alive, so the grid is not refilled here.
    groups->setCurrentItem(groups->topLevelItem(0));

    // Index 0 of the school combo likewise means all schools.
    schools->addItem(QStringLiteral("全部"));
    schools->addItems(read.schools);
    schools->setCurrentIndex(0);

    ui->成绩录入_单选框3->setChecked(true);

    ShowScoreGrid(std::move(read.grid));
    // When the event's definition is not found, the score count, round count and entry mode keep
    // the previous event's values.
    if (m_shownEvent.found) {
        m_scoreCount = m_shownEvent.rawScoreCount;
        m_roundCount = m_shownEvent.roundCount;
        m_entryMode = m_shownEvent.entryMode;
        ApplyEntryMode(m_entryMode);
    }
}

void ScoreEntryPage::ApplyEntryMode(int mode)
{
    const QString text = ScoreEntryModeText(mode);
    if (text.isEmpty())
        return;
    ui->透明标签111->setText(text);
    // Mode 2 is console-only, so upload stays off; it is also off while an upload runs, so
    // switching events cannot re-enable it mid-upload. The console button opens in modes 2 and 3.
    // Example: mode 3 enables both and keeps cells editable.
    ui->按钮4->setEnabled(mode != 2 && !m_upload.Busy());
    ui->竞赛_按钮34->setEnabled(mode == 2 || mode == 3);
    // In mode 2 the grid is read-only, so scores arrive only through the console.
    ui->成绩录入__高级表格2->setEditTriggers(mode == 2 ? QAbstractItemView::NoEditTriggers
                                                       : QAbstractItemView::DoubleClicked
                                                             | QAbstractItemView::EditKeyPressed
                                                             | QAbstractItemView::AnyKeyPressed);
}

void ScoreEntryPage::ScoreEntryGroupSelected()
{
    QTreeWidget* groups = ui->组别_成绩录入_超级列表框2;
    QTreeWidgetItem* current = SelectedListRow(groups);
    if (!current)
        return;
    // Index 0 is the 全部 row added by ScoreEntryEventSelected.
    if (groups->indexOfTopLevelItem(current) == 0)
        m_chosen.groupCode.reset();
    else
        m_chosen.groupCode = current->text(0);
    FillScoreGrid();
}

void ScoreEntryPage::ScoreEntrySchoolSelected()
{
    QComboBox* schools = ui->学校_成绩录入_组合框2;
    const int index = schools->currentIndex();
    // -1 means the combo is empty, as after a clear; there is nothing to filter by.
    if (index < 0)
        return;
    if (index == 0)
        m_chosen.school.reset();
    else
        m_chosen.school = schools->currentText();
    FillScoreGrid();
}

void ScoreEntryPage::ScoreEntrySexAll()
{
    // The handler acts only when its button ends up checked.
    if (!ui->成绩录入_单选框3->isChecked())
        return;
    m_chosen.sex.reset();
    FillScoreGrid();
}

void ScoreEntryPage::ScoreEntrySexMale()
{
    if (!ui->成绩录入_单选框2->isChecked())
        return;
    m_chosen.sex = QStringLiteral("男");
    FillScoreGrid();
}

void ScoreEntryPage::ScoreEntrySexFemale()
{
    if (!ui->成绩录入_单选框1->isChecked())
        return;
    m_chosen.sex = QStringLiteral("女");
    FillScoreGrid();
}

void ScoreEntryPage::ScoreEntrySortChanged()
{
    const int index = ui->排序_成绩录入_组合框1->currentIndex();
    // Indices 0 to 4 are fixed orders. Index 5 is the custom order, which every entry must have.
    if (index >= 0 && index <= 4) {
        m_orderBy = ScoreEntrySortOrder(index);
    } else if (index == 5) {
        const int missing = ScoreEntryEntriesWithoutCustomOrder(Session::DbConnection, ChosenForUser());
        // A positive count warns and returns, keeping the old order and grid. Any count other than
        // zero leaves m_orderBy unchanged.
        if (missing > 0) {
            Dialogs::Message(CustomOrderMissingMessage(), Dialogs::Icon::Warning);
            return;
        }
        if (missing == 0)
            m_orderBy = ScoreEntrySortOrder(5);
    }
    FillScoreGrid();
}

void ScoreEntryPage::FindScoreEntryAthlete()
{
    QTableWidget* grid = ui->成绩录入__高级表格2;
    const QString text = ui->编辑框98->text();
    // The first row whose entry number (column 1) or name (column 2) contains the text wins,
    // matched case-sensitively. Empty text matches row 0, since contains("") is true.
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (CellText(grid, r, 1).contains(text, Qt::CaseSensitive)
            || CellText(grid, r, 2).contains(text, Qt::CaseSensitive)) {
            // setCurrentCell emits currentCellChanged, which updates m_row.
            grid->setCurrentCell(r, 1);
            return;
        }
    }
}

void ScoreEntryPage::ScoreGridCursorMoved()
{
    const int row = ui->成绩录入__高级表格2->currentRow();
    // Example: table row 0 becomes athlete 1, and no current row (-1) becomes 0.
    m_row = row < 0 ? 0 : row + 1;
}

void ScoreEntryPage::FillScoreGrid()
{
    // Category and event are read from the lists' selections each time, together with the current
    // filters and order.
    ShowScoreGrid(ReadScoreGrid(Session::DbConnection, SelectedListText(ui->模型类别_成绩录入_超级列表框2, 0),
                                SelectedListText(ui->模型项目_成绩录入_超级列表框2, 0), ChosenForUser(), m_orderBy));
}

void ScoreEntryPage::ShowScoreGrid(ScoreGridRead read)
{
    QTableWidget* grid = ui->成绩录入__高级表格2;
    // A refill keeps the current athlete number: the cursor signals stay quiet meanwhile.
    const QSignalBlocker block(grid);
    ui->透明标签112->clear();
    ResetGrid(grid);

    // A missing row leaves the page's values as they were.
    m_shownEvent = std::move(read.event);
    const int s = read.scoreCount;

    grid->setColumnCount(s + kScoreGridExtraColumns);
    // value(k) gives an empty heading for any score beyond the titles parsed from the definition.
    m_titles = ScoreTitlesFromCjbt(m_shownEvent.scoreTitles);
    QStringList headings = {QStringLiteral("序号"), QStringLiteral("参赛编号"), QStringLiteral("姓名"),
                            QStringLiteral("性别"), QStringLiteral("单位"),     QStringLiteral("组别")};
    for (int k = 0; k < s; ++k)
        headings << m_titles.value(k);
    headings << QStringLiteral("用户名");
    grid->setHorizontalHeaderLabels(headings);
    const int widths[] = {40, 100, 60, 35, 180, 40};
    for (int c = 0; c < 6; ++c)
        grid->setColumnWidth(c, widths[c]);
    for (int k = 0; k < s; ++k)
        grid->setColumnWidth(kScoreGridFirstScoreColumn + k, 55);
    // This may widen columns further after the fixed widths above, to fit their text.
    WidenColumnsToText(grid);
    const int accountColumn = kScoreGridFirstScoreColumn + s;
    // The account column stays in the grid, one per row, but is hidden from view.
    grid->setColumnHidden(accountColumn, true);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // When the rows could not be read, the grid keeps its headings and no rows.
    if (!read.rowsRead)
        return;

    const QList<ScoreEntryRow>& rows = read.rows;
    const QColor locked = LockedScoreColour(s);
    grid->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        const ScoreEntryRow& a = rows[row];
        // The sequence number follows display order, so it changes with sorting and filters.
        grid->setItem(row, 0, ReadOnlyItem(QString::number(row + 1)));
        grid->setItem(row, 1, ReadOnlyItem(a.entryNumber));
        grid->setItem(row, 2, ReadOnlyItem(a.name));
        grid->setItem(row, 3, ReadOnlyItem(a.sex));
        grid->setItem(row, 4, ReadOnlyItem(a.school));
        grid->setItem(row, 5, ReadOnlyItem(a.group));
        bool anyScore = false;
        for (int k = 1; k <= s; ++k) {
            const QString score = a.scores.value(k - 1);
            anyScore = anyScore || !score.isEmpty();
            // Score cells are plain items, not ReadOnlyItem, so manual entry can edit them where
            // the edit triggers allow.
            grid->setItem(row, 5 + k, new QTableWidgetItem(score));
        }
        // One stored score locks every score cell of the row in LockedScoreColour(s). Example: a
        // row with only cj1 filled has all s cells locked. Rows with no scores stay fully
        // editable.
        if (anyScore)
            for (int k = 1; k <= s; ++k)
                LockScoreCell(grid, row, 5 + k, locked);
        grid->setItem(row, accountColumn, ReadOnlyItem(a.account));
    }
}

ScoreUploadInput ScoreEntryPage::ScoreUploadInputNow() const
{
    ScoreUploadInput in;
    in.rows = UploadableScoreRows(ui->成绩录入__高级表格2);
    in.scoreCount = ScoreGridScoreCount(ui->成绩录入__高级表格2);
    in.categoryCode = SelectedListText(ui->模型类别_成绩录入_超级列表框2, 0);
    in.eventCode = SelectedListText(ui->模型项目_成绩录入_超级列表框2, 0);
    // ServerNow is the session's last-read server time, copied into the worker's input.
    in.serverNow = Session::ServerNow;
    in.userName = Session::CurrentUserName;
    return in;
}

void ScoreEntryPage::StartScoresUpload()
{
    if (!SelectedListRow(ui->模型类别_成绩录入_超级列表框2)) {
        Dialogs::Message(QStringLiteral("请先选择模型类别！"), Dialogs::Icon::Warning);
        return;
    }
    if (!SelectedListRow(ui->模型项目_成绩录入_超级列表框2)) {
        Dialogs::Message(QStringLiteral("请先选择模型项目！"), Dialogs::Icon::Warning);
        return;
    }
    if (ui->成绩录入__高级表格2->rowCount() == 0) {
        Dialogs::Message(QStringLiteral("当前项目无人员参赛，不能上传！"), Dialogs::Icon::Warning);
        return;
    }
    if (!Dialogs::Confirm(QStringLiteral("是否将以上成绩进行上传！")))
        return;
    // Everything the worker needs is taken now, so that choosing another
    // category or event meanwhile does not change what it writes.
    if (!StartScoreUpload(m_upload, ScoreUploadInputNow(),
                          [this](const ScoreUploadResult& result) { ScoresUploadFinished(result); }))
        return;
    // The button stays off until ScoresUploadFinished runs.
    ui->按钮4->setEnabled(false);
    ui->按钮4->setText(QStringLiteral("正在上传……"));
}

void ScoreEntryPage::ScoresUploadFinished(const ScoreUploadResult& result)
{
    // Only messages starting with "上传成功" get the information icon, and only when at least one row
    // was stored; all others are warnings.
    for (const QString& text : ScoreUploadMessages(result))
        Dialogs::Message(text, result.stored != 0 && text.startsWith(QStringLiteral("上传成功"))
                                   ? Dialogs::Icon::Information
                                   : Dialogs::Icon::Warning);
    // The grid is refilled only when rows were stored, so the new scores show up locked.
    if (result.stored != 0)
        FillScoreGrid();
    // The event shown now may be one whose entry mode keeps the upload off.
    ui->按钮4->setEnabled(m_entryMode != 2);
    ui->按钮4->setText(QStringLiteral("上传成绩"));
    // Listeners hear of the end only after the button is restored.
    emit ScoresUploadDone();
}

bool ScoreEntryPage::EventChosen(const QString& noCategory, const QString& noEvent) const
{
    // The warning names the first missing choice, with the caller's text.
    if (!SelectedListRow(ui->模型类别_成绩录入_超级列表框2)) {
        Dialogs::Message(noCategory, Dialogs::Icon::Warning);
        return false;
    }
    if (!SelectedListRow(ui->模型项目_成绩录入_超级列表框2)) {
        Dialogs::Message(noEvent, Dialogs::Icon::Warning);
        return false;
    }
    return true;
}

void ScoreEntryPage::OpenCompetitionConsole()
{
    // The button opens the console only for a chosen event and athlete.
    if (!EventChosen(QStringLiteral("请选择模型类别！"), QStringLiteral("请选择模型项目！")))
        return;
    if (ui->成绩录入__高级表格2->rowCount() == 0) {
        Dialogs::Message(QStringLiteral("当前项目无人员参赛！"), Dialogs::Icon::Warning);
        return;
    }
    RunCompetitionConsole();
}

void ScoreEntryPage::OpenScoreEntryStatus()
{
    const QTreeWidgetItem* category = SelectedListRow(ui->模型类别_成绩录入_超级列表框2);
    if (!category) {
        Dialogs::Message(QStringLiteral("请选择模型类别！"), Dialogs::Icon::Warning);
        return;
    }
    // The modal status window gets the category name from column 1 and the condition saved when
    // the category was chosen.
    ScoreEntryStatusWindow status(category->text(1), m_statusCondition, window());
    status.exec();
}

void ScoreEntryPage::ScoreGridDoubleClick()
{
    if (!EventChosen(QStringLiteral("请选择模型类别！"), QStringLiteral("请选择模型项目！")))
        return;
    // Modes 1 and 4 are manual entry; there a double-click edits the cell through the grid's
    // DoubleClicked trigger instead.
    if (m_entryMode == 1 || m_entryMode == 4)
        return;
    QTableWidget* grid = ui->成绩录入__高级表格2;
    if (grid->rowCount() == 0) {
        Dialogs::Message(QStringLiteral("当前项目无人员参赛！"), Dialogs::Icon::Warning);
        return;
    }
    // m_row is read again here because refills run with the grid's cursor signals blocked, which
    // can leave it stale.
    m_row = grid->currentRow() < 0 ? 0 : grid->currentRow() + 1;
    RunCompetitionConsole();
}

ScoreEntryPage::ConsoleSubject ScoreEntryPage::ConsoleSubjectNow() const
{
    const auto text = [](const QTreeWidget* list, int column) {
        return SelectedListText(list, column);
    };
    ConsoleSubject c;
    c.grid = ui->成绩录入__高级表格2;
    c.categoryCode = text(ui->模型类别_成绩录入_超级列表框2, 0);
    c.categoryName = text(ui->模型类别_成绩录入_超级列表框2, 1);
    c.eventCode = text(ui->模型项目_成绩录入_超级列表框2, 0);
    c.eventName = text(ui->模型项目_成绩录入_超级列表框2, 1);
    // gridRow goes back to 0-based: -1 when no athlete is chosen.
    c.gridRow = m_row - 1;
    c.scoreCount = m_scoreCount;
    c.roundCount = m_roundCount;
    c.scoreTitles = m_titles;
    return c;
}

void ScoreEntryPage::RunCompetitionConsole()
{
    // 0 means no athlete. A number above rowCount can remain after a refill with fewer rows, since
    // cursor signals were blocked.
    if (m_row < 1 || m_row > ui->成绩录入__高级表格2->rowCount()) {
        Dialogs::Message(QStringLiteral("请先选择运动员！"), Dialogs::Icon::Warning);
        return;
    }
    // Rounds must split the event's scores evenly, or round r's scores
    // would land in the wrong score columns.
    const QString problem = ConsoleSplitProblem(m_scoreCount, m_roundCount);
    if (!problem.isEmpty()) {
        Dialogs::Message(problem, Dialogs::Icon::Warning);
        return;
    }
    CompetitionConsole console(this, window());
    // The console runs only when it finds a round left; otherwise LoadCompetitionConsole has
    // already told the user.
    if (console.LoadCompetitionConsole())
        console.exec();
}
