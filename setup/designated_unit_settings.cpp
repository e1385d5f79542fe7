/*
 * Connects the controls of a designated unit's settings page to the unit queries, working
 * throughout on Session::CurrentDesignatedUnit over Session::DbConnection.
 * EnterDesignatedUnitSettings fills the category list and the unit boxes and resets the team grid.
 * LoadDesignatedUnitCategory then shows the chosen category's settings and teams.
 * SaveDesignatedUnitSettings checks the typed text and writes both rows. The kUnitFields table
 * pairs each line edit with a record field, so showing and taking a unit walk the same list.
 */
#include "setup/designated_unit_settings.h"

#include "common/competition/code_name_lists.h"
#include "common/db/session.h"
#include "common/ui/connection_notices.h"
#include "common/ui/dialogs.h"
#include "common/ui/grid_fill.h"
#include "common/ui/typed_boxes.h"
#include "setup/team_grid.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {
DbConn* conn() { return Session::DbConnection; }

// An item that is current but not selected counts as no choice. After a clear or a deselection,
// the handlers therefore get an empty code.
QString chosenCategory(const DesignatedUnitSettingsForm& f)
{
    const QTreeWidgetItem* item = f.categories->currentItem();
    return item && item->isSelected() ? item->text(0) : QString();
}

// The boxes and the fields they show, in one order.
struct UnitField {
    // Pointers to members: each entry names a box of any DesignatedUnitBoxes and the matching
    // field of any DesignatedUnitRecord. This is why the table can be constexpr and serve both
    // directions.
    QLineEdit* DesignatedUnitBoxes::*box;
    QString DesignatedUnitRecord::*field;
};
// A field added to both structs also needs an entry here. Without one, ShowDesignatedUnit and
// TakeDesignatedUnit skip it without any error.
constexpr UnitField kUnitFields[] = {
    {&DesignatedUnitBoxes::name, &DesignatedUnitRecord::name},
    {&DesignatedUnitBoxes::address, &DesignatedUnitRecord::address},
    {&DesignatedUnitBoxes::region, &DesignatedUnitRecord::region},
    {&DesignatedUnitBoxes::head, &DesignatedUnitRecord::head},
    {&DesignatedUnitBoxes::headPhone, &DesignatedUnitRecord::headPhone},
    {&DesignatedUnitBoxes::contestHead, &DesignatedUnitRecord::contestHead},
    {&DesignatedUnitBoxes::contestPhone, &DesignatedUnitRecord::contestPhone},
    {&DesignatedUnitBoxes::intro, &DesignatedUnitRecord::intro},
};
}

// An invalid value, such as the default dates of an empty UnitCategorySettings, is shown as
// 1900-12-31 00:00. Otherwise the box would keep its previous date.
QDateTime NoDateShown() { return QDateTime(QDate(1900, 12, 31), QTime(0, 0)); }

void ShowDateOrNone(QDateTimeEdit* box, const QDateTime& value)
{
    box->setDateTime(value.isValid() ? value : NoDateShown());
}

void ShowDesignatedUnit(const DesignatedUnitBoxes& boxes, const DesignatedUnitRecord& unit)
{
    // For the region entry this runs boxes.region->setText(unit.region). An empty record therefore
    // empties every box.
    for (const UnitField& f : kUnitFields)
        (boxes.*f.box)->setText(unit.*f.field);
}

DesignatedUnitRecord TakeDesignatedUnit(const DesignatedUnitBoxes& boxes)
{
    DesignatedUnitRecord unit;
    for (const UnitField& f : kUnitFields)
        unit.*f.field = (boxes.*f.box)->text();
    return unit;
}

void EnterDesignatedUnitSettings(const DesignatedUnitSettingsForm& f)
{
    {
        // Signals are blocked only for the clear, so removing the old items reaches no connected
        // handlers. The rows added below do emit their signals.
        const QSignalBlocker block(f.categories);
        f.categories->clear();
    }
    // The enabled categories, in the server's order: those a designated unit sets up.
    for (const DbCodeName& c : ReadCategoryCodeNames(conn(), {.enabledOnly = true, .inCategoryOrder = false}))
        AddListRow(f.categories, {c.code, c.name});
    DesignatedUnitRecord u;
    // If the unit cannot be read, the boxes keep whatever text they held before.
    if (ReadDesignatedUnit(conn(), Session::CurrentDesignatedUnit, &u))
        ShowDesignatedUnit(f.unit, u);
    // The name is the unit's key and is not changed here.
    f.unit.name->setEnabled(false);
    // Leaves the grid headed but without rows until a category is chosen.
    SetupTeamGrid(f.teams);
}

void LoadDesignatedUnitCategory(const DesignatedUnitSettingsForm& f)
{
    const QString code = chosenCategory(f);
    if (code.isEmpty())
        return;
    UnitCategorySettings s;
    // The result is not checked. A missing row shows the empty values: not taking part, no notice,
    // not self-entry, and NoDateShown() in both date boxes.
    ReadUnitCategorySettings(conn(), Session::CurrentDesignatedUnit, code, &s);
    f.notice->setPlainText(s.notice);
    ShowDateOrNone(f.date, s.date);
    ShowDateOrNone(f.deadline, s.deadline);
    f.takesPart->setChecked(s.takesPart);
    // Both radio buttons are set explicitly, so the pair never keeps a choice from the previous
    // category.
    f.staysOut->setChecked(!s.takesPart);
    f.selfEntry->setChecked(s.selfEntry);
    FillTeamGrid(f.teams, Session::CurrentDesignatedUnit, code);
}

void SaveDesignatedUnitSettings(const DesignatedUnitSettingsForm& f)
{
    const QString code = chosenCategory(f);
    if (code.isEmpty()) {
        Dialogs::Message(QStringLiteral("请先选择模型类别！"), Dialogs::Icon::Warning);
        return;
    }
    // The form hands over no labels; both telephone boxes read "联系电话",
    // so the messages name them by their row.
    const QString t = QStringLiteral("wlh_dddw.");
    // Each entry pairs a box with its table.column, so the text can be checked against that
    // column. A refusal returns before the record is taken or any statement runs.
    if (!TypedBoxesAccepted({{nullptr, f.unit.address, t + "dwdz", QStringLiteral("单位地址")},
                             {nullptr, f.unit.region, t + "szqy", QStringLiteral("所处地区")},
                             {nullptr, f.unit.head, t + "xxfz", QStringLiteral("单位负责人")},
                             {nullptr, f.unit.headPhone, t + "xxdh", QStringLiteral("单位负责人联系电话")},
                             {nullptr, f.unit.contestHead, t + "jsfz", QStringLiteral("竞赛负责人")},
                             {nullptr, f.unit.contestPhone, t + "jsdh", QStringLiteral("竞赛负责人联系电话")},
                             {nullptr, f.unit.intro, t + "xxjj", QStringLiteral("学校简介")},
                             {nullptr, f.notice, QStringLiteral("wlh_mxjsdw.jsgg"), QStringLiteral("本期竞赛公告")}}))
        return;
    DesignatedUnitRecord u = TakeDesignatedUnit(f.unit);
    // The name is the unit's key: the row of the logged-in account's unit is written.
    u.name = Session::CurrentDesignatedUnit;
    // selfEntry stays false, and the write does not bind it either.
    UnitCategorySettings s;
    s.takesPart = f.takesPart->isChecked();
    s.notice = f.notice->toPlainText();
    s.date = f.date->dateTime();
    s.deadline = f.deadline->dateTime();
    const DbWriteFate fate;
    FateKnownMessage(fate, WriteDesignatedUnitSettings(conn(), u, code, s) ? QStringLiteral("修改成功!")
                                                                           : QStringLiteral("修改失败!"));
}
