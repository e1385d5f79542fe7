#include "reports/report_queries.h"

#include "common/db/db.h"
#include "common/db/session.h"
#include "common/export/grid_sheet_export.h"
#include "ranking/results_selection.h"
#include "scoring/score_grid.h"
#include "scoring/sort_orders.h"

#include <QHash>
#include <QSet>
#include <limits>

namespace {

const QString kAll = QStringLiteral(" 1=1 ");

// The entries of a selection: only enabled categories, only the designated unit.
const QString kEntryTables = QStringLiteral(
    " from wlh_mxlb,wlh_mxxm,wlh_bmxxb,wlh_xsbm where wlh_bmxxb.yhm=wlh_xsbm.yhm and "
    "wlh_mxlb.lbdm=wlh_mxxm.lbdm and wlh_mxlb.sfqy='Y' and wlh_mxxm.lbdm=wlh_bmxxb.mxlb and "
    "wlh_bmxxb.mxlb=wlh_xsbm.lbdm and wlh_xsbm.mxxm=wlh_mxxm.mxxm and ");

QList<CodeName> CodeNames(const QString& sql, const QString& codeColumn, const QString& nameColumn)
{
    QList<CodeName> out;
    DbRes* r = DbQuery(Session::DbConnection, sql);
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        out.append({DbText(r, codeColumn), DbText(r, nameColumn)});
    }
    DbFreeResult(r);
    return out;
}

QStringList Texts(const QString& sql, const QString& column)
{
    QStringList out;
    DbRes* r = DbQuery(Session::DbConnection, sql);
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        out << DbText(r, column);
    }
    DbFreeResult(r);
    return out;
}

// The joined registration and entry rows of one event at the designated unit.
QString EventEntriesAtUnit(const QString& categoryCode, const QString& eventCode, const QString& unit)
{
    return QStringLiteral(" from wlh_bmxxb,wlh_xsbm where wlh_bmxxb.yhm=wlh_xsbm.yhm and "
                          "wlh_bmxxb.mxlb=wlh_xsbm.lbdm and wlh_bmxxb.dddw='")
           + Q(unit) + QStringLiteral("' and wlh_xsbm.lbdm='") + Q(categoryCode)
           + QStringLiteral("' and wlh_xsbm.mxxm='") + Q(eventCode) + QStringLiteral("'");
}

QString EntryKey(const QString& account, const QString& sfzh)
{
    return account + QChar(1) + sfzh;
}

}   // namespace

QString SexFilter(const QString& sex)
{
    if (sex == QStringLiteral("男") || sex == QStringLiteral("女"))
        return ResultsSexCondition(sex);
    return kAll;
}

QString EntrySelectionConditions(const EntrySelection& s, const QString& designatedUnit)
{
    return s.categoryFilter + QStringLiteral("and") + s.eventFilter + QStringLiteral("and")
           + s.groupOrSchoolFilter + QStringLiteral("and") + s.sexFilter
           + QStringLiteral(" AND wlh_bmxxb.dddw='") + Q(designatedUnit) + QStringLiteral("' ");
}

QList<CodeName> ListEnabledCategories()
{
    return CodeNames(QStringLiteral("select lbdm,lbmc from wlh_mxlb where sfqy='Y' order by scrq,lbdm"),
                     QStringLiteral("lbdm"), QStringLiteral("lbmc"));
}

QList<CodeName> ListCategoryEvents(const QString& categoryCode)
{
    return CodeNames(QStringLiteral("select mxxm,xmmc from wlh_mxxm where lbdm='") + Q(categoryCode)
                         + QStringLiteral("' order by mxxm"),
                     QStringLiteral("mxxm"), QStringLiteral("xmmc"));
}

QStringList ListEventGroups(const QString& categoryCode, const QString& eventCode, const QString& designatedUnit)
{
    return Texts(QStringLiteral("select  distinct wlh_xsbm.zb zb")
                     + EventEntriesAtUnit(categoryCode, eventCode, designatedUnit)
                     + QStringLiteral(" order by wlh_xsbm.zb"),
                 QStringLiteral("zb"));
}

QStringList ListEventSchools(const QString& categoryCode, const QString& eventCode, const QString& designatedUnit)
{
    return Texts(QStringLiteral("select  distinct wlh_bmxxb.xx xx")
                     + EventEntriesAtUnit(categoryCode, eventCode, designatedUnit)
                     + QStringLiteral(" order by wlh_bmxxb.xx"),
                 QStringLiteral("xx"));
}

int CountEntriesWithoutCustomOrder(const EntrySelection& selection, const QString& designatedUnit)
{
    DbRes* r = DbQuery(Session::DbConnection,
                       CountWithoutCustomOrderSql(EntrySelectionConditions(selection, designatedUnit)));
    if (!r)
        return -1;
    const int count = DbInt(r, QStringLiteral("count(*)"));
    DbFreeResult(r);
    return count;
}

bool ListSelectedEntries(const EntrySelection& selection, const QString& designatedUnit,
                         QList<SelectedEntry>* entries)
{
    entries->clear();
    DbRes* r = DbQuery(Session::DbConnection,
                       QStringLiteral("select wlh_xsbm.sfzh sfzh,wlh_xsbm.xsxm xsxm,wlh_xsbm.xb xb,"
                                      "wlh_bmxxb.xx xx,wlh_xsbm.zb zb,wlh_xsbm.mxxm mxxm,wlh_mxxm.xmmc xmmc,"
                                      "wlh_xsbm.user4 user4,wlh_xsbm.yhm yhm")
                           + kEntryTables + EntrySelectionConditions(selection, designatedUnit)
                           + selection.orderBy);
    if (!r)
        return false;
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        SelectedEntry e;
        e.sfzh = DbText(r, QStringLiteral("sfzh"));
        e.name = DbText(r, QStringLiteral("xsxm"));
        e.sex = DbText(r, QStringLiteral("xb"));
        e.unit = DbText(r, QStringLiteral("xx"));
        e.groupCode = DbInt(r, QStringLiteral("zb"));
        e.eventCode = DbText(r, QStringLiteral("mxxm"));
        e.eventName = DbText(r, QStringLiteral("xmmc"));
        e.customOrder = DbInt(r, QStringLiteral("user4"));
        e.account = DbText(r, QStringLiteral("yhm"));
        entries->append(e);
    }
    DbFreeResult(r);
    return true;
}

EventScoring LoadEventScoring(const QString& categoryCode, const QString& eventCode)
{
    EventScoring e;
    DbRes* r = DbQuery(Session::DbConnection,
                       QStringLiteral("select cjs,cjbt from wlh_mxxm where lbdm='") + Q(categoryCode)
                           + QStringLiteral("' and mxxm='") + Q(eventCode) + QStringLiteral("'"));
    if (!r)
        return e;
    QString cjbt;
    DbReadField(r, QStringLiteral("cjs"), e.scoreCount);
    DbReadField(r, QStringLiteral("cjbt"), cjbt);
    DbFreeResult(r);
    // An event holds at most ten raw scores; a negative count is no score at all.
    e.scoreCount = qBound(0, e.scoreCount, 10);
    e.headings = ScoreTitlesFromCjbt(cjbt).mid(0, e.scoreCount);
    return e;
}

EventIdentity LoadEventIdentity(const QString& categoryCode, const QString& eventCode)
{
    const SheetEvent read = ReadSheetEvent(Session::DbConnection, categoryCode, eventCode);
    return EventIdentity{read.categoryCode, read.eventCode, read.eventName};
}

QList<CodeName> ListEntryPassUnits(const QString& categoryCode, const QString& designatedUnit)
{
    return CodeNames(QStringLiteral("select distinct wlh_bmxxb.yhm yhm,wlh_bmxxb.xx xx from wlh_bmxxb,wlh_xsbm "
                                    "where wlh_bmxxb.yhm=wlh_xsbm.yhm and wlh_bmxxb.dddw='")
                         + Q(designatedUnit) + QStringLiteral("' and wlh_bmxxb.mxlb='") + Q(categoryCode)
                         + QStringLiteral("' order by wlh_bmxxb.xx"),
                     QStringLiteral("yhm"), QStringLiteral("xx"));
}

bool ListPassAthletes(const QString& unitName, const QString& account, const QString& categoryCode,
                      QList<PassAthlete>* athletes)
{
    athletes->clear();
    DbRes* r = DbQuery(Session::DbConnection,
                       QStringLiteral("select distinct wlh_xsbm.sfzh sfzh,wlh_xsbm.xsxm xsxm,wlh_xsbm.xb xb,"
                                      "wlh_bmxxb.xx xx,wlh_xsbm.zb zb from wlh_xsbm,wlh_bmxxb where "
                                      "wlh_xsbm.yhm=wlh_bmxxb.yhm  and wlh_xsbm.lbdm=wlh_bmxxb.mxlb and "
                                      "wlh_bmxxb.xx='")
                           + Q(unitName) + QStringLiteral("' and wlh_bmxxb.yhm='") + Q(account)
                           + QStringLiteral("' and wlh_bmxxb.mxlb='") + Q(categoryCode)
                           + QStringLiteral("' order by wlh_bmxxb.xx,wlh_xsbm.xb desc,wlh_xsbm.user3"));
    if (!r)
        return false;
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        PassAthlete a;
        a.sfzh = DbText(r, QStringLiteral("sfzh"));
        a.name = DbText(r, QStringLiteral("xsxm"));
        a.sex = DbText(r, QStringLiteral("xb"));
        a.unit = DbText(r, QStringLiteral("xx"));
        a.groupCode = DbInt(r, QStringLiteral("zb"));
        athletes->append(a);
    }
    DbFreeResult(r);

    // The events of every athlete of the unit name in one statement, in code order.
    r = DbQuery(Session::DbConnection,
                QStringLiteral("select sfzh,mxxm from wlh_xsbm,wlh_bmxxb where wlh_xsbm.yhm=wlh_bmxxb.yhm and "
                               "wlh_bmxxb.mxlb=wlh_xsbm.lbdm and wlh_bmxxb.xx='")
                    + Q(unitName) + QStringLiteral("' and wlh_bmxxb.mxlb='") + Q(categoryCode)
                    + QStringLiteral("' order by sfzh,mxxm"));
    QHash<QString, QString> events;
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        events[DbText(r, QStringLiteral("sfzh"))] += DbText(r, QStringLiteral("mxxm")) + QLatin1Char(' ');
    }
    DbFreeResult(r);
    for (PassAthlete& a : *athletes)
        a.events = events.value(a.sfzh);
    return true;
}

int CustomOrderNumber(const QString& typed, bool* ok)
{
    bool good = false;
    const qint64 value = typed.trimmed().toLongLong(&good);
    good = good && value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
    if (ok)
        *ok = good;
    return good ? int(value) : 0;
}

CustomOrderSaveResult SaveCustomOrderRows(const QString& categoryCode, const QString& eventCode,
                                          const QList<CustomOrderRow>& rows)
{
    CustomOrderSaveResult result;
    const QString eventCondition = QStringLiteral(" where lbdm='") + Q(categoryCode)
                                   + QStringLiteral("' and mxxm='") + Q(eventCode) + QStringLiteral("'");
    // Which rows name an entry of the event: only those count as stored.
    QSet<QString> existing;
    DbRes* r = DbQuery(Session::DbConnection, QStringLiteral("select yhm,sfzh from wlh_xsbm") + eventCondition);
    if (!r) {
        result.failed = true;
        result.skipped = int(rows.size());
        return result;
    }
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        existing.insert(EntryKey(DbText(r, QStringLiteral("yhm")), DbText(r, QStringLiteral("sfzh"))));
    }
    DbFreeResult(r);

    QString cases, keys;
    int writing = 0;
    for (const CustomOrderRow& row : rows) {
        bool ok = false;
        const int number = CustomOrderNumber(row.typed, &ok);
        if (!ok || !existing.contains(EntryKey(row.account, row.sfzh))) {
            ++result.skipped;
            continue;
        }
        const QString key = QStringLiteral("(yhm='") + Q(row.account) + QStringLiteral("' and sfzh='")
                            + Q(row.sfzh) + QStringLiteral("')");
        cases += QStringLiteral(" when ") + key + QStringLiteral(" then ") + QString::number(number);
        keys += (keys.isEmpty() ? QString() : QStringLiteral(" or ")) + key;
        ++writing;
    }
    if (writing == 0)
        return result;
    // One statement: the whole order is written or none of it.
    if (!DbExecute(Session::DbConnection,
                   QStringLiteral("update wlh_xsbm set user4=case") + cases + QStringLiteral(" else user4 end")
                       + eventCondition + QStringLiteral(" and (") + keys + QStringLiteral(")"))) {
        result.failed = true;
        result.skipped += writing;
        return result;
    }
    result.stored = writing;
    return result;
}

bool ListStaffRegistrations(const QString& categoryCode, const QString& designatedUnit,
                            QList<StaffRegistration>* registrations)
{
    registrations->clear();
    DbRes* r = DbQuery(Session::DbConnection,
                       QStringLiteral("select xx,csrs,ldxm,lddh,jlxm,jldh from wlh_bmxxb where dddw='")
                           + Q(designatedUnit) + QStringLiteral("' and mxlb='") + Q(categoryCode)
                           + QStringLiteral("'"));
    if (!r)
        return false;
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        registrations->append({DbText(r, QStringLiteral("xx")), DbText(r, QStringLiteral("csrs")),
                               DbText(r, QStringLiteral("ldxm")), DbText(r, QStringLiteral("lddh")),
                               DbText(r, QStringLiteral("jlxm")), DbText(r, QStringLiteral("jldh"))});
    }
    DbFreeResult(r);
    return true;
}
