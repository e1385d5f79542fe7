#include "setup/designated_unit_settings.h"

#include "common/db/session.h"
#include "common/ui/dialogs.h"
#include "setup/team_grid.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>

namespace {
DbConn* conn() { return Session::DbConnection; }

QString chosenCategory(const DesignatedUnitSettingsForm& f)
{
    const QTreeWidgetItem* item = f.categories->currentItem();
    return item && item->isSelected() ? item->text(0) : QString();
}

void showDate(QDateTimeEdit* box, const QDateTime& value)
{
    box->setDateTime(value.isValid() ? value : NoDateShown());
}
}

QDateTime NoDateShown() { return QDateTime(QDate(1900, 12, 31), QTime(0, 0)); }

bool ReadDesignatedUnit(const QString& unit, DesignatedUnitRecord* out)
{
    *out = DesignatedUnitRecord();
    DbRes* r = DbQuery(conn(), "select * from wlh_dddw where dwmc='" + Q(unit) + "'");
    if (!r)
        return false;
    const bool found = DbRowCount(r) > 0;
    DbReadField(r, "dwmc", out->name);
    DbReadField(r, "dwdz", out->address);
    DbReadField(r, "szqy", out->region);
    DbReadField(r, "xxfz", out->head);
    DbReadField(r, "xxdh", out->headPhone);
    DbReadField(r, "jsfz", out->contestHead);
    DbReadField(r, "jsdh", out->contestPhone);
    DbReadField(r, "xxjj", out->intro);
    DbFreeResult(r);
    return found;
}

bool ReadUnitCategorySettings(const QString& unit, const QString& categoryCode, UnitCategorySettings* out)
{
    *out = UnitCategorySettings();
    DbRes* r = DbQuery(conn(), "select sfcy,jsgg,jsrq,jsbmjz,xxcjlr from wlh_mxjsdw where mxlb='" + Q(categoryCode)
                                   + "' and dddw='" + Q(unit) + "'");
    if (!r)
        return false;
    out->takesPart = DbText(r, "sfcy") == QLatin1String("Y");
    out->selfEntry = DbText(r, "xxcjlr") == QLatin1String("Y");
    DbReadField(r, "jsgg", out->notice);
    DbReadField(r, "jsrq", out->date);
    DbReadField(r, "jsbmjz", out->deadline);
    DbFreeResult(r);
    return true;
}

bool WriteDesignatedUnitSettings(const DesignatedUnitRecord& u, const QString& categoryCode,
                                 const UnitCategorySettings& s)
{
    DbConn* c = conn();
    if (!DbBegin(c))
        return false;
    const QString sfcy = s.takesPart ? QStringLiteral("Y") : QStringLiteral("N");
    const QString values = "sfcy='" + sfcy + "',jsgg='" + Q(s.notice) + "',jsrq='" + DbDateText(s.date, 12)
                           + "',jsbmjz='" + DbDateText(s.deadline, 12) + "',xxcjlr=''";
    const bool ok =
        DbUpdateRows(c, "wlh_dddw",
                     "dwdz='" + Q(u.address) + "',szqy='" + Q(u.region) + "',xxfz='" + Q(u.head) + "',xxdh='"
                         + Q(u.headPhone) + "',jsfz='" + Q(u.contestHead) + "',jsdh='" + Q(u.contestPhone)
                         + "',xxjj='" + Q(u.intro) + "'",
                     "dwmc='" + Q(u.name) + "'")
        && DbExecute(c, "insert into wlh_mxjsdw set mxlb='" + Q(categoryCode) + "',dddw='" + Q(u.name) + "',"
                            + values + " on duplicate key update " + values)
        && DbCommit(c);
    if (!ok)
        DbRollback(c);
    return ok;
}

void LoadDesignatedUnitCategory(const DesignatedUnitSettingsForm& f)
{
    const QString code = chosenCategory(f);
    if (code.isEmpty())
        return;
    UnitCategorySettings s;
    ReadUnitCategorySettings(Session::CurrentDesignatedUnit, code, &s);
    f.notice->setPlainText(s.notice);
    showDate(f.date, s.date);
    showDate(f.deadline, s.deadline);
    f.takesPart->setChecked(s.takesPart);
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
    DesignatedUnitRecord u;
    // The name is the unit's key: the row of the logged-in account's unit is written.
    u.name = Session::CurrentDesignatedUnit;
    u.address = f.address->text();
    u.region = f.region->text();
    u.head = f.head->text();
    u.headPhone = f.headPhone->text();
    u.contestHead = f.contestHead->text();
    u.contestPhone = f.contestPhone->text();
    u.intro = f.intro->text();
    UnitCategorySettings s;
    s.takesPart = f.takesPart->isChecked();
    s.notice = f.notice->toPlainText();
    s.date = f.date->dateTime();
    s.deadline = f.deadline->dateTime();
    Dialogs::Message(WriteDesignatedUnitSettings(u, code, s) ? QStringLiteral("修改成功!")
                                                             : QStringLiteral("修改失败!"));
}
