/*
 * Shows one category's participation counts in two tables and prints either one: per event on the
 * first tab, per designated unit and unit on the second. The constructor styles the labels and
 * connects the tab switch and the two print buttons, then builds the per-event table. Each change
 * of tab rebuilds that tab's table on the session's connection. A build lays out the columns
 * again, writes one row per item and then a last total row, painted yellow. A print copies the
 * grid given into the window's one PrintTable, titled with the category and the condition line.
 */
#include "reports/participation_window.h"
#include "common/db/session.h"

#include "ui_participation_window.h"

#include "common/print/grid_print.h"
#include "reports/report_widgets.h"

#include <QBrush>
#include <QHeaderView>
#include <QColor>

using namespace ReportWidgets;

// The banner lives in the resources of the program's library.
static void InitBanner() { Q_INIT_RESOURCE(banner); }

namespace {

// Background of the total row in both tables.
const QColor kTotalColour(255, 255, 0);

QTableWidgetItem* Cell(const QString& text, Qt::Alignment align)
{
    QTableWidgetItem* item = ReadOnlyItem(text);
    item->setTextAlignment(align | Qt::AlignVCenter);
    return item;
}

// Writes a row's texts; the first `leftColumns` cells left-aligned, the rest centred.
void WriteRow(QTableWidget* grid, int row, const QStringList& texts, int leftColumns)
{
    for (int c = 0; c < texts.size(); ++c)
        grid->setItem(row, c, Cell(texts[c], c < leftColumns ? Qt::AlignLeft : Qt::AlignHCenter));
}

void PaintTotalRow(QTableWidget* grid, int row)
{
    for (int c = 0; c < grid->columnCount(); ++c) {
        // item() gives null for a cell no row wrote, and the colour needs an item to carry it, so
        // an empty read-only one is put there first.
        if (!grid->item(row, c))
            grid->setItem(row, c, ReadOnlyItem(QString()));
        grid->item(row, c)->setBackground(QBrush(kTotalColour));
    }
}

// A grid with its heading row (one fixed row) and the first column's heading centred.
void LayOut(QTableWidget* grid, std::initializer_list<GridColumn> columns)
{
    SetUpGrid(grid, columns);
    // Every heading defaults to left alignment; only column 0's heading is centred after that.
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignCenter);
}

QString Number(int value, bool read)
{
    // Counts that were not read show as empty cells rather than as zeros, in the event rows and
    // the total row alike.
    return read ? QString::number(value) : QString();
}

}   // namespace

ParticipationWindow::ParticipationWindow(const ParticipationChoice& choice, QWidget* parent)
    : QDialog(parent), ui(new Ui::ParticipationWindow), m_choice(choice)
{
    InitBanner();
    ui->setupUi(this);
    setFixedSize(770, 535);
    QFont titleFont = ui->透明标签1->font();
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    ui->透明标签1->setFont(titleFont);
    ui->透明标签1->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    ui->透明标签2->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    for (QTableWidget* grid : {ui->高级表格1, ui->高级表格2})
        grid->verticalHeader()->setDefaultSectionSize(24);
    // Tab index 0 and 1 lead to the two builds in ParticipationTabChanged.
    connect(ui->高级选择夹1, &QTabWidget::currentChanged, this, &ParticipationWindow::ParticipationTabChanged);
    // The lambdas call the prints with their default null pdfPath and drop the result.
    connect(ui->按钮1, &QPushButton::clicked, this, [this] { PrintEventParticipation(); });
    connect(ui->按钮2, &QPushButton::clicked, this, [this] { PrintDesignatedUnitParticipation(); });
    // Only the first tab's table is built here; the second waits for its tab to be chosen.
    LoadParticipationStats();
}

ParticipationWindow::~ParticipationWindow() { delete ui; }

QString ParticipationWindow::ConditionWords(const ParticipationChoice& choice)
{
    const QString all = QStringLiteral("全部");
    // Group code 0 reads 全部, and so does an empty unit, while the designated unit is shown as
    // given. For example, code 0 and no unit give 统计条件 组别：全部   定点单位：… 单位：全部.
    const QString group = choice.groupCode == 0 ? all : GroupName(choice.groupCode);
    const QString unit = choice.unit.isEmpty() ? all : choice.unit;
    return QStringLiteral("统计条件 组别：") + group + QStringLiteral("   定点单位：") + choice.designatedUnit
           + QStringLiteral("  单位：") + unit;
}

void ParticipationWindow::LoadParticipationStats()
{
    ui->透明标签1->setText(m_choice.categoryName + QStringLiteral("——参赛统计"));
    ui->透明标签2->setText(ConditionWords(m_choice));
    ParticipationStatsByEvent();
}

void ParticipationWindow::ParticipationTabChanged(int index)
{
    // Any other index leaves both tables as they are.
    if (index == 0)
        ParticipationStatsByEvent();
    else if (index == 1)
        ParticipationStatsByDesignatedUnit();
}

void ParticipationWindow::ParticipationStatsByEvent()
{
    QTableWidget* grid = ui->高级表格1;
    // The columns are laid out before the read, so they stand even when ParticipationByEvent fails
    // and the method returns early.
    LayOut(grid,
           {{"模型项目", 200}, {"单位总数", 58}, {"总参赛人数", 65}, {"男单位数", 58}, {"男总人数", 58},
            {"女单位数", 58}, {"女总人数", 58}, {"总人次项", 58}, {"男总人项", 58}, {"女总人项", 58}});
    QList<EventParticipation> events;
    ParticipationCounts total;
    if (!ParticipationByEvent(Session::DbConnection, m_choice.categoryCode, m_choice.conditions, &events, &total))
        return;
    // One row per event, plus the total row at index events.size(). With no events the grid holds
    // the total row alone.
    grid->setRowCount(int(events.size()) + 1);
    // An event row counts entries of the event in 总参赛人数 and its persons in
    // 总人次项; within one event they agree.
    for (int i = 0; i < events.size(); ++i) {
        const EventParticipation& e = events[i];
        const ParticipationCounts& n = e.counts;
        WriteRow(grid, i,
                 {e.code + QLatin1Char('.') + e.name, Number(n.units, n.read), Number(n.entries, n.read),
                  Number(n.maleUnits, n.read), Number(n.maleEntries, n.read), Number(n.femaleUnits, n.read),
                  Number(n.femaleEntries, n.read), Number(n.persons, n.read), Number(n.malePersons, n.read),
                  Number(n.femalePersons, n.read)},
                 1);
    }
    // The total row: persons once each in columns 2, 4, 6; every entry in 7, 8, 9.
    const int last = int(events.size());
    // The total row follows the same rule: with total.read false every count cell is empty.
    WriteRow(grid, last,
             {QStringLiteral("合计（去重复）："), Number(total.units, total.read), Number(total.persons, total.read),
              Number(total.maleUnits, total.read), Number(total.malePersons, total.read),
              Number(total.femaleUnits, total.read), Number(total.femalePersons, total.read),
              Number(total.entries, total.read), Number(total.maleEntries, total.read),
              Number(total.femaleEntries, total.read)},
             1);
    PaintTotalRow(grid, last);
}

void ParticipationWindow::ParticipationStatsByDesignatedUnit()
{
    QTableWidget* grid = ui->高级表格2;
    LayOut(grid,
           {{"定点单位", 198}, {"参赛单位", 198}, {"参赛人数", 56}, {"参赛人项", 56}, {"男总人数", 56},
            {"女总人数", 56}, {"男总人项", 56}, {"女总人项", 56}});
    QList<UnitParticipation> units;
    UnitParticipationTotal total;
    if (!ParticipationByUnit(Session::DbConnection, m_choice.categoryCode, m_choice.conditions, &units, &total))
        return;
    // The last row, at index units.size(), is kept for the totals.
    grid->setRowCount(int(units.size()) + 1);
    for (int i = 0; i < units.size(); ++i) {
        const UnitParticipation& u = units[i];
        // Only the first four columns, the two unit names and the two counts kept as text, are
        // left-aligned; the sex counts are centred.
        WriteRow(grid, i,
                 {u.designatedUnit, u.unit, u.entrants, u.entries, QString::number(u.malePersons),
                  QString::number(u.femalePersons), QString::number(u.maleEntries),
                  QString::number(u.femaleEntries)},
                 4);
    }
    const int last = int(units.size());
    // The first two cells carry their counts in brackets, for example 定点单位数（3）. No read flag is
    // checked here, so zeros print as 0.
    WriteRow(grid, last,
             {QStringLiteral("定点单位数（") + QString::number(total.designatedUnits) + QStringLiteral("）"),
              QStringLiteral("参赛单位数（") + QString::number(total.units) + QStringLiteral("）"),
              QString::number(total.entrants), QString::number(total.entries), QString::number(total.malePersons),
              QString::number(total.femalePersons), QString::number(total.maleEntries),
              QString::number(total.femaleEntries)},
             4);
    PaintTotalRow(grid, last);
}

bool ParticipationWindow::PrintGrid(const QTableWidget* grid, QString* pdfPath)
{
    GridPrintTitle title;
    // The title joins the category name and the label's condition line, for example name——统计条件
    // 组别：全部….
    title.text = m_choice.categoryName + QStringLiteral("——") + ui->透明标签2->text();
    // BuildGridPrint refills the same m_printTable from the grid given, so each print replaces the
    // layout of the one before.
    BuildGridPrint(m_printTable, *grid, title);
    // The name passed to Print is 参赛统计_ followed by the category name; pdfPath is passed through
    // unchanged.
    return m_printTable.Print(QStringLiteral("参赛统计_") + m_choice.categoryName, pdfPath);
}

bool ParticipationWindow::PrintEventParticipation(QString* pdfPath)
{
    return PrintGrid(ui->高级表格1, pdfPath);
}

bool ParticipationWindow::PrintDesignatedUnitParticipation(QString* pdfPath)
{
    return PrintGrid(ui->高级表格2, pdfPath);
}
