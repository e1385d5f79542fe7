/*
 * Adds or changes one athlete of a unit's team. Boxes hold the participant number, member number,
 * name, sex and coach, and a five-column grid lists the events offered to the team's group, each
 * with a remark, a same-group value and a tick. LoadAthleteEntryDialog fills the window by mode;
 * in the modify modes it reads the athlete and ticks his entries, and the text and grid handlers
 * then keep the edited values in m_state's Current fields beside the Loaded ones. Saving collects
 * the boxes and grid into an EntryDialogState, checks the typed texts, and passes them to the free
 * SaveAthleteEntry; success emits AthleteSaved and accepts. m_loading keeps grid fills from
 * counting as edits.
 */
#include "registration/athlete_entry_dialog.h"

#include "common/db/session.h"
#include "common/groups/groups.h"
#include "common/ui/balloon_tip.h"
#include "common/ui/grid_cells.h"
#include "common/ui/typed_boxes.h"
#include "registration/athlete_entry_queries.h"
#include "registration/entry_save.h"
#include "registration/member_picker_dialog.h"

#include "ui_athlete_entry_dialog.h"

#include <QDate>
#include <QHeaderView>
#include <QStyledItemDelegate>

#include <functional>

namespace {

// The grey background marks remark and same-group cells that the event keeps closed to editing
// (see FillEventRow).
const QColor kClosedCell(240, 240, 240);

// Tells the dialog when the user starts editing a cell of the event grid,
// where the prompt for a required value belongs.
class EditStartDelegate : public QStyledItemDelegate {
public:
    // The view calls createEditor each time editing of an editable cell begins, so the callback
    // runs just before the editor appears and never for read-only cells.
    EditStartDelegate(std::function<void(int, int)> onStart, QObject* parent)
        : QStyledItemDelegate(parent), m_onStart(std::move(onStart)) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        m_onStart(index.row(), index.column());
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

private:
    std::function<void(int, int)> m_onStart;
};

// Any flag other than empty or "N" opens the column, so "Y" opens it and so does any other text.
bool FlagOpen(const QString& flag) { return !(flag.isEmpty() || flag == QLatin1String("N")); }

}

AthleteEntryDialog::AthleteEntryDialog(const EntryDialogContext& context, QWidget* parent)
    : QDialog(parent), ui(new Ui::AthleteEntryDialog), m_context(context)
{
    ui->setupUi(this);
    // The delegate is parented to the grid and is destroyed with it.
    ui->高级表格1->setItemDelegate(new EditStartDelegate(
        [this](int row, int column) { EntryGridCellEntered(row, column); }, ui->高级表格1));

    connect(ui->参赛者号_编辑框1, &QLineEdit::textChanged, this, &AthleteEntryDialog::EntryNumberChanged);
    connect(ui->会员编号_编辑框1, &QLineEdit::textChanged, this,
            &AthleteEntryDialog::EntryMemberNumberChanged);
    connect(ui->姓名_编辑框2, &QLineEdit::textChanged, this, &AthleteEntryDialog::EntryNameChanged);
    connect(ui->辅导员_编辑框3, &QLineEdit::textChanged, this, &AthleteEntryDialog::EntryCoachChanged);
    // Both buttons send toggled, but only the one being checked sets ChosenSex, so the other's
    // false signal changes nothing.
    connect(ui->单选框1, &QRadioButton::toggled, this, &AthleteEntryDialog::EntrySexMale);
    connect(ui->单选框2, &QRadioButton::toggled, this, &AthleteEntryDialog::EntrySexFemale);
    connect(ui->超级按钮1, &QPushButton::clicked, this, &AthleteEntryDialog::EntryCopyNumber);
    connect(ui->超级按钮2, &QPushButton::clicked, this, &AthleteEntryDialog::EntryPickMember);
    connect(ui->高级表格1, &QTableWidget::cellChanged, this, &AthleteEntryDialog::EntryGridCellChanged);
    connect(ui->按钮1, &QPushButton::clicked, this, &AthleteEntryDialog::SaveAthleteEntry);
    connect(ui->按钮2, &QPushButton::clicked, this, &AthleteEntryDialog::EntryCancel);

    // The connections come first, so the load's setText calls reach the text handlers; m_loading
    // keeps the grid's cellChanged from counting during the fill.
    LoadAthleteEntryDialog();
}

AthleteEntryDialog::~AthleteEntryDialog() { delete ui; }

bool AthleteEntryDialog::IsModify() const
{
    // Modes 2 and 4 are the modify modes; 1 and 3 add an athlete.
    return m_context.EntryDialogMode == 2 || m_context.EntryDialogMode == 4;
}

void AthleteEntryDialog::HideMemberRow()
{
    // Hides the member-number label, box and both buttons; the participant-number box, widened to
    // 440, takes the row's room.
    for (QWidget* w : {static_cast<QWidget*>(ui->透明标签8), static_cast<QWidget*>(ui->透明标签9),
                       static_cast<QWidget*>(ui->会员编号_编辑框1), static_cast<QWidget*>(ui->超级按钮1),
                       static_cast<QWidget*>(ui->超级按钮2)})
        w->hide();
    ui->参赛者号_编辑框1->resize(440, ui->参赛者号_编辑框1->height());
    const QList<QWidget*> below{ui->透明标签1, ui->透明标签3, ui->透明标签4, ui->透明标签5,
                                ui->透明标签6, ui->透明标签7, ui->姓名_编辑框2, ui->单选框1,
                                ui->单选框2, ui->学校_编辑框4, ui->组别_编辑框5, ui->辅导员_编辑框3,
                                ui->高级表格1, ui->按钮1, ui->按钮2};
    // Each widget below moves up by the hidden row's 28 pixels, and the window shrinks by the same
    // amount, so no gap remains.
    for (QWidget* w : below)
        w->move(w->x(), w->y() - 28);
    resize(width(), height() - 28);
}

void AthleteEntryDialog::LayOutEventGrid(int rows)
{
    QTableWidget* g = ui->高级表格1;
    g->setColumnCount(5);
    g->setRowCount(rows);
    g->setHorizontalHeaderLabels({QStringLiteral("项目码"), QStringLiteral("项目名称"),
                                  QStringLiteral("备注"), QStringLiteral("同组"),
                                  QStringLiteral("选择")});
    const int widths[] = {45, 230, 45, 45, 45};
    for (int c = 0; c < 5; ++c)
        g->setColumnWidth(c, widths[c]);
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    g->verticalHeader()->hide();
}

void AthleteEntryDialog::FillEventRow(int row, const QString& code, const QString& name,
                                      const QString& remark, bool remarkOpen,
                                      const QString& sameGroup, bool sameGroupOpen, bool ticked)
{
    QTableWidget* g = ui->高级表格1;
    // Every cell is enabled and selectable. Only open remark or same-group cells add editing, and
    // the tick cell adds user checking.
    const Qt::ItemFlags fixed = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    auto put = [&](int column, const QString& text, bool editable) {
        auto* item = new QTableWidgetItem(text);
        item->setFlags(editable ? fixed | Qt::ItemIsEditable : fixed);
        // Only closed remark and same-group cells turn grey; the code and name cells are also
        // read-only but keep their colour.
        if (!editable && (column == 2 || column == 3))
            item->setBackground(kClosedCell);
        g->setItem(row, column, item);
    };
    put(0, code, false);
    put(1, name, false);
    put(2, remark, remarkOpen);
    put(3, sameGroup, sameGroupOpen);
    // The tick cell carries no text, only a check state; toggling it raises cellChanged for column
    // 4.
    auto* tick = new QTableWidgetItem;
    tick->setFlags(fixed | Qt::ItemIsUserCheckable);
    tick->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    g->setItem(row, 4, tick);
}

void AthleteEntryDialog::ShowEvents(const QList<EventDefinition>& events, const EnteredAthlete& athlete)
{
    // Grid row i and m_state.Rows[i] describe the same event, in the same order.
    // EntryGridCellEntered, EntryGridCellChanged and CollectEntryState rely on this.
    LayOutEventGrid(int(events.size()));
    for (int i = 0; i < events.size(); ++i) {
        const EventDefinition& event = events.at(i);
        EntryEventRow row;
        row.Code = event.eventCode;
        row.Name = event.eventName;
        row.plqz = event.remarkRequired;
        row.plqzts = event.remarkPrompt;
        row.tzqz = event.sameGroupRequired;
        row.tzqzts = event.sameGroupPrompt;
        // A match copies the entry into both the Loaded and Current fields, so an untouched row
        // compares equal. The selection keeps the entry's own spelling of the code.
        if (const AthleteEventEntry* entry = FindEventEntry(athlete, event.eventCode)) {
            row.LoadedSelection = row.CurrentSelection = entry->eventCode;
            row.LoadedRemark = row.CurrentRemark = entry->remark;
            row.LoadedSameGroup = row.CurrentSameGroup = entry->sameGroup;
        }
        m_state.Rows << row;
        // The tick shows whether a loaded entry exists; in the add modes the athlete is empty, so
        // no row is ticked.
        FillEventRow(i, row.Code, row.Name, row.LoadedRemark, FlagOpen(event.remarkField), row.LoadedSameGroup,
                     FlagOpen(event.sameGroupField), !row.LoadedSelection.isEmpty());
    }
}

void AthleteEntryDialog::LoadAthleteEntryDialog()
{
    // Set before any item is put in the grid, so the cellChanged signals of the fill are ignored.
    m_loading = true;
    // Both lists are cleared so that a reload does not append to the rows of an earlier load.
    m_state.SavedRows.clear();
    m_state.Rows.clear();

    // Only exactly "N" hides the member row; an empty flag keeps it.
    if (m_context.CategoryMembersOnly == QLatin1String("N"))
        HideMemberRow();

    const QString groupName = GroupCodeNames(m_context.TeamGroupCode);
    QTableWidget* g = ui->高级表格1;
    DbConn* c = Session::DbConnection;

    EnteredAthlete athlete;
    if (!IsModify()) {
        ui->按钮1->setText(QStringLiteral("报名"));
        // ChosenSex starts as 男 without touching the radio buttons, which keep the form's state.
        m_state.ChosenSex = QStringLiteral("男");
        setWindowTitle(m_context.SelectedCategoryName + QStringLiteral("运动员报名"));
        ui->学校_编辑框4->setText(m_context.CurrentUnitName);
        ui->组别_编辑框5->setText(groupName);
    } else {
        ui->按钮1->setText(QStringLiteral("修改"));
        setWindowTitle(m_context.SelectedCategoryName + QStringLiteral("运动员修改"));
        m_state.AthleteKey = m_context.AthleteNumber;
        ui->参赛者号_编辑框1->setText(m_state.AthleteKey);
        ui->学校_编辑框4->setText(m_context.CurrentUnitName);
        ui->组别_编辑框5->setText(groupName);

        // A sex other than 男 or 女 leaves both buttons as they were, while ChosenSex below still
        // takes the value that was read.
        athlete = ReadEnteredAthlete(c, m_context.EntryAccount, m_context.SelectedCategoryCode, m_state.AthleteKey);
        ui->会员编号_编辑框1->setText(athlete.memberNumber);
        ui->姓名_编辑框2->setText(athlete.name);
        if (athlete.sex == QStringLiteral("男")) {
            ui->单选框1->setChecked(true);
            ui->单选框2->setChecked(false);
        } else if (athlete.sex == QStringLiteral("女")) {
            ui->单选框2->setChecked(true);
            ui->单选框1->setChecked(false);
        }
        ui->辅导员_编辑框3->setText(athlete.coach);

        // These assignments come after the setText calls, so the space-stripped copies that
        // KeepTyped stored during them are replaced by the values exactly as read.
        m_state.LoadedNumber = m_state.AthleteKey;
        m_state.CurrentNumber = m_state.AthleteKey;
        m_state.CurrentMember = athlete.memberNumber;
        m_state.CurrentName = athlete.name;
        m_state.ChosenSex = athlete.sex;
        m_state.CurrentCoach = athlete.coach;
    }

    // Columns are cleared as well, so a failed read leaves no columns at all.
    g->clear();
    g->setRowCount(0);
    g->setColumnCount(0);
    bool read = false;
    const QList<EventDefinition> events =
        ReadOfferedEvents(c, m_context.SelectedCategoryCode, m_context.TeamGroupCode, &read);
    // A failed read leaves the grid without columns, as a page without events to offer.
    if (read)
        ShowEvents(events, athlete);
    m_loading = false;
}

void AthleteEntryDialog::KeepTyped(QString& field, const QString& text)
{
    // Only a change compares what is typed with what was loaded.
    if (IsModify())
        field = RemoveSpaces(text);
}

void AthleteEntryDialog::EntryNumberChanged(const QString& text) { KeepTyped(m_state.CurrentNumber, text); }
void AthleteEntryDialog::EntryMemberNumberChanged(const QString& text) { KeepTyped(m_state.CurrentMember, text); }
void AthleteEntryDialog::EntryNameChanged(const QString& text) { KeepTyped(m_state.CurrentName, text); }
void AthleteEntryDialog::EntryCoachChanged(const QString& text) { KeepTyped(m_state.CurrentCoach, text); }

void AthleteEntryDialog::EntrySexMale(bool checked)
{
    if (checked)
        m_state.ChosenSex = QStringLiteral("男");
}

void AthleteEntryDialog::EntrySexFemale(bool checked)
{
    if (checked)
        m_state.ChosenSex = QStringLiteral("女");
}

// Each box is filled only when it is empty. For example, number "123" with an empty member box
// sets the member box to "123", and the second step then finds the number filled and does nothing.
// Two empty boxes stay empty.
void AthleteEntryDialog::EntryCopyNumber()
{
    if (ui->会员编号_编辑框1->text().isEmpty())
        ui->会员编号_编辑框1->setText(ui->参赛者号_编辑框1->text());
    if (ui->参赛者号_编辑框1->text().isEmpty())
        ui->参赛者号_编辑框1->setText(ui->会员编号_编辑框1->text());
}

void AthleteEntryDialog::EntryPickMember()
{
    // MemberPickerAccount chooses whose members are offered from the mode, the entry account and
    // the session's user.
    MemberPickerDialog picker(MemberPickerAccount(m_context.EntryDialogMode, m_context.EntryAccount,
                                                  Session::CurrentUserType, Session::CurrentUserName),
                              this);
    if (MemberPickerHook)
        MemberPickerHook(&picker);
    else
        picker.exec();
    // No pick (for example a cancelled picker) leaves every box as it was.
    const std::optional<PickerMember> m = picker.Picked();
    if (!m)
        return;
    ui->会员编号_编辑框1->setText(m->hyh);
    ui->姓名_编辑框2->setText(m->xm);
    // Any sex but 男 (an empty one too) is taken as 女.
    const bool male = m->xb == QStringLiteral("男");
    // Checking a button sends toggled, which updates ChosenSex through EntrySexMale or
    // EntrySexFemale.
    ui->单选框1->setChecked(male);
    ui->单选框2->setChecked(!male);
}

void AthleteEntryDialog::EntryGridCellEntered(int row, int column)
{
    if (row < 0 || row >= m_state.Rows.size())
        return;
    const EntryEventRow& r = m_state.Rows.at(row);
    QString prompt;
    // A prompt appears only for a flag of exactly "Y": the fixed text followed by the event's own
    // prompt. m_lastPrompt keeps the last prompt shown, even while cells with no prompt are
    // edited.
    if (column == 2 && r.plqz == QLatin1String("Y"))
        prompt = QStringLiteral("请在备注上填写") + r.plqzts;
    else if (column == 3 && r.tzqz == QLatin1String("Y"))
        prompt = QStringLiteral("请在同组上填写") + r.tzqzts;
    if (prompt.isEmpty())
        return;
    m_lastPrompt = prompt;
    BalloonTip::ShowAtPointer(prompt, ui->高级表格1);
}

void AthleteEntryDialog::EntryGridCellChanged(int row, int column)
{
    // Edits are ignored while loading and in the add modes, where the save relies on
    // CollectEntryState alone.
    if (m_loading || !IsModify() || row < 0 || row >= m_state.Rows.size())
        return;
    EntryEventRow& r = m_state.Rows[row];
    const QTableWidget* g = ui->高级表格1;
    if (column == 2) {
        r.CurrentRemark = CellText(g, row, 2);
    } else if (column == 3) {
        r.CurrentSameGroup = CellText(g, row, 3);
    } else if (column == 4) {
        const QTableWidgetItem* tick = g->item(row, 4);
        // Unticking clears the selection; ticking takes the event code from the row's column 0
        // cell.
        r.CurrentSelection = tick && tick->checkState() == Qt::Checked ? CellText(g, row, 0) : QString();
    }
}

EntryDialogState AthleteEntryDialog::CollectEntryState() const
{
    // The copy of m_state gets the raw box texts, with spaces kept, and each row's current cells.
    // Only rows present in both m_state.Rows and the grid are read.
    EntryDialogState st = m_state;
    st.NumberBox = ui->参赛者号_编辑框1->text();
    st.MemberBox = ui->会员编号_编辑框1->text();
    st.NameBox = ui->姓名_编辑框2->text();
    st.SchoolBox = ui->学校_编辑框4->text();
    st.GroupBox = ui->组别_编辑框5->text();
    st.CoachBox = ui->辅导员_编辑框3->text();
    const QTableWidget* g = ui->高级表格1;
    for (int i = 0; i < st.Rows.size() && i < g->rowCount(); ++i) {
        EntryEventRow& r = st.Rows[i];
        r.Code = CellText(g, i, 0);
        r.Name = CellText(g, i, 1);
        r.RemarkCell = CellText(g, i, 2);
        r.SameGroupCell = CellText(g, i, 3);
        const QTableWidgetItem* tick = g->item(i, 4);
        r.Ticked = tick && tick->checkState() == Qt::Checked;
    }
    return st;
}

void AthleteEntryDialog::SaveAthleteEntry()
{
    EntryDialogState st = CollectEntryState();
    const QString t = QStringLiteral("wlh_xsbm.");
    // Each box's text is checked against its wlh_xsbm column, with its label naming the field if
    // it is refused.
    QList<TypedText> typed = TypedTexts({{ui->透明标签2, ui->参赛者号_编辑框1, t + "sfzh"},
                                         {ui->透明标签9, ui->会员编号_编辑框1, t + "hyh"},
                                         {ui->透明标签1, ui->姓名_编辑框2, t + "xsxm"},
                                         {ui->透明标签7, ui->辅导员_编辑框3, t + "fdy"}});
    // The remark and same-group values of the events the athlete enters.
    for (const EntryEventRow& r : st.Rows) {
        if (!r.Ticked)
            continue;
        // For code "A01" and name "跳远", the remark's field name becomes "A01.跳远（备注）".
        const QString event = r.Code + QLatin1Char('.') + r.Name;
        typed << TypedText{event + QStringLiteral("（备注）"), r.RemarkCell, t + "xmpl", false}
              << TypedText{event + QStringLiteral("（同组）"), r.SameGroupCell, t + "tzbz", false};
    }
    if (!TypedTextsAccepted(typed))
        return;
    SavedAthlete saved;
    const bool done = ::SaveAthleteEntry(m_context, st, QDate::currentDate().year(), &saved);
    // These are copied back whether or not the save succeeded, so the dialog keeps what the save
    // recorded in st.
    m_state.SavedRows = st.SavedRows;
    m_state.AthleteKey = st.AthleteKey;
    if (!done)
        return;
    emit AthleteSaved(saved);
    accept();
}

void AthleteEntryDialog::EntryCancel() { reject(); }
