/*
 * Builds and runs the statements behind the report page and turns their rows into plain structs.
 * The selection reads share one joined entry query, SelectedEntriesQuery, whose conditions come
 * from EntrySelectionConditions adding the designated unit to a copy of the chosen conditions.
 * Reads that need several result sets send them in one DbSelectBatch and take each result by its
 * position in the list they were sent in. The custom order save first reads the entries of the
 * event, then writes every accepted row in a single update whose values are bound in the order
 * their placeholders appear in the text.
 */
#include "reports/report_queries.h"

#include "common/competition/event_definition.h"
#include "common/db/db_lists.h"
#include "common/db/db_statement.h"
#include "scoring/score_grid.h"
#include "scoring/sort_orders.h"

#include <QHash>
#include <QSet>
#include <limits>

namespace {

// The entries of a selection: only enabled categories, only the designated unit.
const char kEntryTables[] =
    " from wlh_mxlb,wlh_mxxm,wlh_bmxxb,wlh_xsbm where wlh_bmxxb.yhm=wlh_xsbm.yhm and "
    "wlh_mxlb.lbdm=wlh_mxxm.lbdm and wlh_mxlb.sfqy='Y' and wlh_mxxm.lbdm=wlh_bmxxb.mxlb and "
    "wlh_bmxxb.mxlb=wlh_xsbm.lbdm and wlh_xsbm.mxxm=wlh_mxxm.mxxm and ";

// The distinct values of `table`.`column` over the joined registration and
// entry rows of one event at the designated unit, ordered by it.
DbStatement EventEntryValuesQuery(const DbIdentifier& table, const DbIdentifier& column, const QString& categoryCode,
                                  const QString& eventCode, const QString& unit)
{
    // The qualified name is selected under the bare column name as alias, which is the name the
    // caller later reads back with DbColumnTextsFrom; the same qualified name orders the result.
    const DbStatement qualified = DbStatement(table) + "." + column;
    // Bound values follow their placeholders in the text: the unit for dddw, then the category for
    // lbdm, then the event for mxxm.
    return ("select  distinct " + qualified + " " + column
            + " from wlh_bmxxb,wlh_xsbm where wlh_bmxxb.yhm=wlh_xsbm.yhm and "
              "wlh_bmxxb.mxlb=wlh_xsbm.lbdm and wlh_bmxxb.dddw=? and "
              "wlh_xsbm.lbdm=? and wlh_xsbm.mxxm=? order by "
            + qualified)
        .text(unit)
        .text(categoryCode)
        .text(eventCode);
}

// Every column is aliased to the name SelectedEntriesFrom reads. The selection's orderBy is
// appended as is after the conditions, so an empty one leaves the row order to the server.
DbStatement SelectedEntriesQuery(const EntrySelection& selection, const QString& designatedUnit)
{
    return DbStatement("select wlh_xsbm.sfzh sfzh,wlh_xsbm.xsxm xsxm,wlh_xsbm.xb xb,"
                          "wlh_bmxxb.xx xx,wlh_xsbm.zb zb,wlh_xsbm.mxxm mxxm,wlh_mxxm.xmmc xmmc,"
                          "wlh_xsbm.user4 user4,wlh_xsbm.yhm yhm")
           + kEntryTables + EntrySelectionConditions(selection, designatedUnit) + selection.orderBy;
}

// The list is cleared before the check, so a failed query returns false with an empty list, while
// an empty result returns true with an empty list.
bool SelectedEntriesFrom(DbRows& r, QList<SelectedEntry>* entries)
{
    entries->clear();
    if (!r)
        return false;
    // Reserving the reported row count avoids regrowing the list while appending.
    entries->reserve(int(r.count()));
    while (r.next()) {
        SelectedEntry e;
        e.sfzh = r.text(QStringLiteral("sfzh"));
        e.name = r.text(QStringLiteral("xsxm"));
        e.sex = r.text(QStringLiteral("xb"));
        e.unit = r.text(QStringLiteral("xx"));
        e.groupCode = r.toInt(QStringLiteral("zb"));
        e.eventCode = r.text(QStringLiteral("mxxm"));
        e.eventName = r.text(QStringLiteral("xmmc"));
        e.customOrder = r.toInt(QStringLiteral("user4"));
        e.account = r.text(QStringLiteral("yhm"));
        entries->append(e);
    }
    return true;
}

// Headings beyond the clamped count are dropped: 12 raw scores with 12 titles give 10 and 10.
// Fewer titles than the count stay fewer, and the grid then shows the missing headings blank
// through value(k).
EventScoring EventScoringFrom(const EventDefinition& definition)
{
    EventScoring e;
    // An event holds at most ten raw scores; a negative count is no score at all.
    e.scoreCount = qBound(0, definition.rawScoreCount, 10);
    e.headings = ScoreTitlesFromCjbt(definition.scoreTitles).mid(0, e.scoreCount);
    return e;
}

// The separator keeps pairs apart that would otherwise join to the same text: account "ab" with
// sfzh "c" and account "a" with sfzh "bc" give different keys, as long as neither part holds that
// character.
QString EntryKey(const QString& account, const QString& sfzh)
{
    return account + QChar(1) + sfzh;
}

}   // namespace

// Any other choice, such as "全部" or an empty text, gives no condition, so both sexes are listed.
std::optional<QString> ChosenSex(const QString& choice)
{
    if (choice == QStringLiteral("男") || choice == QStringLiteral("女"))
        return choice;
    return std::nullopt;
}

// A copy is changed, so the stored selection never holds the designated unit and the caller's
// conditions stay as chosen.
DbStatement EntrySelectionConditions(const EntrySelection& selection, const QString& designatedUnit)
{
    SelectionConditions atUnit = selection.chosen;
    atUnit.designatedUnit = designatedUnit;
    return atUnit.Where();
}

// -1 on a failed query keeps a failure apart from a true zero; SheetSortChanged switches to the
// custom order only on 0.
int CountEntriesWithoutCustomOrder(DbConn* conn, const EntrySelection& selection, const QString& designatedUnit)
{
    DbRows r = DbSelect(conn,
                        CountWithoutCustomOrderSql(EntrySelectionConditions(selection, designatedUnit)));
    if (!r)
        return -1;
    return r.toInt(QStringLiteral("count(*)"));
}

bool ListSelectedEntries(DbConn* conn, const EntrySelection& selection, const QString& designatedUnit,
                         QList<SelectedEntry>* entries)
{
    DbRows r = DbSelect(conn, SelectedEntriesQuery(selection, designatedUnit));
    return SelectedEntriesFrom(r, entries);
}

// Only the entries are read; the scoring stays at its defaults, with no score columns and no
// headings.
SheetGridRead ReadSheetGrid(DbConn* conn, const EntrySelection& selection, const QString& designatedUnit)
{
    SheetGridRead out;
    out.entriesRead = ListSelectedEntries(conn, selection, designatedUnit, &out.entries);
    return out;
}

SheetGridRead ReadRecordSheetGrid(DbConn* conn, const EntrySelection& selection, const QString& designatedUnit,
                                  const QString& categoryCode, const QString& eventCode)
{
    // The event definition is sent first and the entries second, so r[0] and r[1] are read in that
    // order below.
    std::vector<DbRows> r = DbSelectBatch(conn, {EventDefinitionQuery(categoryCode, eventCode),
                                                                  SelectedEntriesQuery(selection, designatedUnit)});
    SheetGridRead out;
    out.scoring = EventScoringFrom(EventDefinitionFrom(r[0]));
    out.entriesRead = SelectedEntriesFrom(r[1], &out.entries);
    return out;
}

SheetEventRead ReadSheetEvent(DbConn* conn, const QString& category, const QString& event, const EntrySelection& selection,
                              const QString& designatedUnit, bool withScoring)
{
    // The first three results are always at indexes 0 to 2; the event definition is appended last
    // and only when withScoring, so r[3] is read only then.
    QList<DbStatement> queries{
        EventEntryValuesQuery("wlh_xsbm", "zb", category, event, designatedUnit),
        EventEntryValuesQuery("wlh_bmxxb", "xx", category, event, designatedUnit),
        SelectedEntriesQuery(selection, designatedUnit)};
    if (withScoring)
        queries << EventDefinitionQuery(category, event);
    std::vector<DbRows> r = DbSelectBatch(conn, queries);
    SheetEventRead out;
    out.groups = DbColumnTextsFrom(r[0], QStringLiteral("zb"));
    out.schools = DbColumnTextsFrom(r[1], QStringLiteral("xx"));
    out.grid.entriesRead = SelectedEntriesFrom(r[2], &out.grid.entries);
    if (withScoring)
        out.grid.scoring = EventScoringFrom(EventDefinitionFrom(r[3]));
    return out;
}

QList<DbCodeName> ListEntryPassUnits(DbConn* conn, const QString& categoryCode, const QString& designatedUnit)
{
    return DbCodeNames(conn, DbStatement("select distinct wlh_bmxxb.yhm yhm,wlh_bmxxb.xx xx from wlh_bmxxb,"
                                                "wlh_xsbm where wlh_bmxxb.yhm=wlh_xsbm.yhm and wlh_bmxxb.dddw=? and "
                                                "wlh_bmxxb.mxlb=? order by wlh_bmxxb.xx")
                         .text(designatedUnit)
                         .text(categoryCode),
                     QStringLiteral("yhm"), QStringLiteral("xx"));
}

bool ListPassAthletes(DbConn* conn, const QString& unitName, const QString& account, const QString& categoryCode,
                      QList<PassAthlete>* athletes)
{
    athletes->clear();
    // Distinct over the athlete columns alone gives each athlete once even when entered in several
    // events; rows go by unit name, then sex descending, then user3.
    DbRows r = DbSelect(conn,
                        DbStatement("select distinct wlh_xsbm.sfzh sfzh,wlh_xsbm.xsxm xsxm,wlh_xsbm.xb xb,"
                                                   "wlh_bmxxb.xx xx,wlh_xsbm.zb zb from wlh_xsbm,wlh_bmxxb where "
                                                   "wlh_xsbm.yhm=wlh_bmxxb.yhm  and wlh_xsbm.lbdm=wlh_bmxxb.mxlb and "
                                                   "wlh_bmxxb.xx=? and wlh_bmxxb.yhm=? and wlh_bmxxb.mxlb=? "
                                                   "order by wlh_bmxxb.xx,wlh_xsbm.xb desc,wlh_xsbm.user3")
                            .text(unitName)
                            .text(account)
                            .text(categoryCode));
    if (!r)
        return false;
    while (r.next())
        athletes->append({r.text(QStringLiteral("sfzh")), r.text(QStringLiteral("xsxm")), r.text(QStringLiteral("xb")),
                          r.text(QStringLiteral("xx")), r.toInt(QStringLiteral("zb")), QString()});

    // The events of every athlete of the unit name in one statement, in code order.
    DbRows events = DbSelect(conn,
                             DbStatement("select sfzh,mxxm from wlh_xsbm,wlh_bmxxb where "
                                                        "wlh_xsbm.yhm=wlh_bmxxb.yhm and wlh_bmxxb.mxlb=wlh_xsbm.lbdm "
                                                        "and wlh_bmxxb.xx=? and wlh_bmxxb.mxlb=? order by sfzh,mxxm")
                                 .text(unitName)
                                 .text(categoryCode));
    // Each code gets a trailing blank: events A then B give "A B ". An athlete without event rows
    // gets an empty text from value().
    QHash<QString, QString> bySfzh;
    while (events.next())
        bySfzh[events.text(QStringLiteral("sfzh"))] += events.text(QStringLiteral("mxxm")) + QLatin1Char(' ');
    for (PassAthlete& a : *athletes)
        a.events = bySfzh.value(a.sfzh);
    return true;
}

// The text is parsed as 64 bits first so the range check can catch values that parse but don't
// fit: " 42 " gives 42 with ok true, "3000000000" gives 0 with ok false, and "", "4.5" or "abc"
// give 0 with ok false.
int CustomOrderNumber(const QString& typed, bool* ok)
{
    bool good = false;
    const qint64 value = typed.trimmed().toLongLong(&good);
    good = good && value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
    if (ok)
        *ok = good;
    return good ? int(value) : 0;
}

CustomOrderSaveResult SaveCustomOrderRows(DbConn* conn, const QString& categoryCode, const QString& eventCode,
                                          const QList<CustomOrderRow>& rows)
{
    CustomOrderSaveResult result;
    // Which rows name an entry of the event: only those count as stored.
    QSet<QString> existing;
    DbRows r = DbSelect(conn, DbStatement("select yhm,sfzh from wlh_xsbm where lbdm=? and mxxm=?")
                                  .text(categoryCode)
                                  .text(eventCode));
    // A failed read stops before any write, with failed set and every count still zero.
    if (!r) {
        result.failed = true;
        return result;
    }
    while (r.next())
        existing.insert(EntryKey(r.text(QStringLiteral("yhm")), r.text(QStringLiteral("sfzh"))));

    // One statement: the whole order is written or none of it.
    DbStatement cases, keys;
    QList<const CustomOrderRow*> writing;
    QList<int> numbers;
    // Example: typed "20" for an entry of the event, "" , "x" and "30" for an entry no longer in
    // it give one written row, empty 1, notWhole 1 and missing 1.
    for (const CustomOrderRow& row : rows) {
        bool ok = false;
        const int number = CustomOrderNumber(row.typed, &ok);
        if (!ok) {
            // A cell of blanks only counts as empty; any other text that is not a fitting whole
            // number counts as not whole.
            ++(row.typed.trimmed().isEmpty() ? result.empty : result.notWhole);
            continue;
        }
        if (!existing.contains(EntryKey(row.account, row.sfzh))) {
            ++result.missing;
            continue;
        }
        // Each kept row adds a when branch and a matching key; the key list limits the update to
        // those rows, and "else user4" leaves any other row as it was.
        cases += " when (yhm=? and sfzh=?) then ?";
        keys += (keys.isEmpty() ? DbStatement() : DbStatement(" or ")) + "(yhm=? and sfzh=?)";
        writing << &row;
        numbers << number;
    }
    // No row was accepted: nothing runs, failed stays false and stored stays 0.
    if (writing.isEmpty())
        return result;
    DbStatement update = "update wlh_xsbm set user4=case" + cases + " else user4 end where lbdm=? and mxxm=? and ("
                         + keys + ")";
    // Values are bound in text order: account, sfzh and number of each row for the when branches,
    // then category and event, then account and sfzh of each row for the keys. Rows A and B bind
    // A.account, A.sfzh, A.number, B.account, B.sfzh, B.number, category, event, A.account,
    // A.sfzh, B.account, B.sfzh.
    for (int i = 0; i < writing.size(); ++i)
        update.text(writing[i]->account).text(writing[i]->sfzh).integer(numbers[i]);
    update.text(categoryCode).text(eventCode);
    for (const CustomOrderRow* row : writing)
        update.text(row->account).text(row->sfzh);
    if (!DbRun(conn, update)) {
        result.failed = true;
        return result;
    }
    // stored counts the rows sent in the statement; two grid rows naming the same entry both
    // count, and the first matching when branch gives that entry its number.
    result.stored = int(writing.size());
    return result;
}

// Examples: 3 stored and none left out give "保存成功!"; 0 stored and 2 empty give "没有保存任何行：2
// 行的自定义序为空，这些行未保存。"; a failure, or no rows at all, gives an empty text, which the caller shows as
// nothing.
QString CustomOrderSaveMessage(const CustomOrderSaveResult& result)
{
    if (result.failed)
        return {};
    QStringList left;
    if (result.notWhole > 0)
        left << QStringLiteral("%1 行的自定义序不是整数").arg(result.notWhole);
    if (result.empty > 0)
        left << QStringLiteral("%1 行的自定义序为空").arg(result.empty);
    if (result.missing > 0)
        left << QStringLiteral("%1 行的运动员已不在此项目中").arg(result.missing);
    if (left.isEmpty())
        return result.stored > 0 ? QStringLiteral("保存成功!") : QString();
    const QString head = result.stored > 0 ? QStringLiteral("已保存 %1 行；").arg(result.stored)
                                           : QStringLiteral("没有保存任何行：");
    return head + left.join(QStringLiteral("，")) + QStringLiteral("，这些行未保存。");
}

bool ListStaffRegistrations(DbConn* conn, const QString& categoryCode, const QString& designatedUnit,
                            QList<StaffRegistration>* registrations)
{
    // Cleared first, so a failed query leaves an empty list; with no order by the rows come in
    // whatever order the server returns.
    registrations->clear();
    DbRows r = DbSelect(conn,
                        DbStatement("select xx,csrs,ldxm,lddh,jlxm,jldh from wlh_bmxxb where dddw=? "
                                                   "and mxlb=?")
                            .text(designatedUnit)
                            .text(categoryCode));
    if (!r)
        return false;
    while (r.next())
        registrations->append({r.text(QStringLiteral("xx")), r.text(QStringLiteral("csrs")),
                               r.text(QStringLiteral("ldxm")), r.text(QStringLiteral("lddh")),
                               r.text(QStringLiteral("jlxm")), r.text(QStringLiteral("jldh"))});
    return true;
}
