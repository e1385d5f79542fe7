/*
 * Runs the registration reads on the database and turns their rows into the plain structs of
 * registration_queries.h. Reads that a page sends together with others come as a statement builder
 * and a parser of its rows; the rest run at once on the given connection. The parsers tell a
 * failed statement (rows testing false) apart from an empty result, through std::nullopt or
 * LookupResult. The column names read from the rows must match the names each statement selects.
 */
#include "registration/registration_queries.h"

#include "common/db/db_statement.h"

namespace {


// Lodging columns in the index order of TeamRecordRow::Lodging and the form's Lodging boxes:
// indexes 0–3 go with the leader lodging caption and 4–7 with the athlete one, each as male count,
// male days, female count, female days.
const char* const kLodgingColumns[8] = {"ldbzsrs", "ldbzsts", "ldgzsrs", "ldgzsts",
                                        "xsbzsrs", "xsbzsts", "xsgzsrs", "xsgzsts"};

// Collects each row's event code and name in the order the statement returned them.
QList<EventItem> eventsOf(DbRows& rows)
{
    QList<EventItem> out;
    while (rows.next())
        out << EventItem{rows.text(QStringLiteral("mxxm")), rows.text(QStringLiteral("xmmc"))};
    return out;
}

}

QList<CategoryItem> RegistrationCategories(DbConn* conn)
{
    QList<CategoryItem> out;
    // Only rows with sfqy='Y' are listed.
    DbRows rows = DbSelect(conn, "select lbdm,lbmc,qsrq,jsrq from wlh_mxlb where sfqy='Y'");
    while (rows.next())
        out << CategoryItem{rows.text(QStringLiteral("lbdm")), rows.text(QStringLiteral("lbmc")),
                            rows.toDateTime(QStringLiteral("qsrq")), rows.toDateTime(QStringLiteral("jsrq"))};
    return out;
}

QList<EventItem> GroupEventNotes(DbConn* conn, const QString& categoryCode, int groupCode, bool* ok)
{
    // The blank after the code stands in the statement; the comparison
    // ignores trailing blanks.
    DbRows rows = DbSelect(conn, DbStatement("select mxxm,xmmc from wlh_mxxm,wlh_zbb where xmdyzb=syzb and zbdm=? "
                                               "and lbdm=? order by mxxm")
                                       .integer(groupCode)
                                       .text(categoryCode + QLatin1Char(' ')));
    // A caller that passes no ok gets the list alone.
    if (ok)
        *ok = rows.ok();
    return eventsOf(rows);
}

DbStatement CategoryPageFactsStatement(const QString& categoryCode)
{
    // One row at least: the category's first row (or nulls) beside each of
    // its events (or nulls); the mask rides on every row.
    DbStatement st("select f.qsrq,f.jsrq,f.zdxzxm,f.hyz,e.mxxm,e.xmmc,e.mxxm is not null as has_event,"
                   "(select max(xmdyzb) from wlh_mxxm where lbdm=?) as largest_mask "
                   "from (select 1 as one) one_row "
                   "left join (select qsrq,jsrq,zdxzxm,hyz from wlh_mxlb where lbdm=? limit 1) f on 1=1 "
                   "left join wlh_mxxm e on e.lbdm=? order by e.mxxm");
    // The code is bound three times, once for each placeholder in order: the largest_mask
    // subquery, the facts subquery and the event join.
    st.text(categoryCode).text(categoryCode).text(categoryCode);
    return st;
}

std::optional<CategoryPageFacts> CategoryPageFactsOf(DbRows& rows)
{
    if (!rows)
        return std::nullopt;
    CategoryPageFacts out;
    // Every row repeats the same facts and mask, so overwriting them on each pass keeps a single
    // copy. has_event tells a real event apart from the one null row of a category without events:
    // three events give three rows and three EventItems, while no events give one row and an empty
    // Events.
    while (rows.next()) {
        out.Facts = CategoryFacts{rows.toDateTime(QStringLiteral("qsrq")), rows.toDateTime(QStringLiteral("jsrq")),
                                  rows.toInt(QStringLiteral("zdxzxm")), rows.text(QStringLiteral("hyz"))};
        out.LargestGroupMask = rows.toInt(QStringLiteral("largest_mask"));
        if (rows.toInt(QStringLiteral("has_event")))
            out.Events << EventItem{rows.text(QStringLiteral("mxxm")), rows.text(QStringLiteral("xmmc"))};
    }
    return out;
}

DbStatement TeamRecordStatement(const QString& account, const QString& categoryCode)
{
    return DbStatement("select * from wlh_bmxxb where yhm=? and mxlb=?").text(account).text(categoryCode);
}

LookupResult TeamRecordOf(const DbRows& r, TeamRecordRow* row)
{
    // Failed, Missing and Found are checked in that order. *row is written only on Found and only
    // when the caller passed a row, so a null row just tests whether the record exists.
    if (!r)
        return LookupResult::Failed;
    if (r.isEmpty())
        return LookupResult::Missing;
    TeamRecordRow t;
    t.Unit = r.text(QStringLiteral("xx"));
    t.Address = r.text(QStringLiteral("xxdz"));
    t.Postcode = r.text(QStringLiteral("yb"));
    t.Phone = r.text(QStringLiteral("lxdh"));
    t.Group = r.toInt(QStringLiteral("zb"));
    t.ExpectedCount = r.toInt(QStringLiteral("yjcsrs"));
    t.Leader = r.text(QStringLiteral("ldxm"));
    t.LeaderPhone = r.text(QStringLiteral("lddh"));
    t.Coach = r.text(QStringLiteral("jlxm"));
    t.CoachPhone = r.text(QStringLiteral("jldh"));
    // Lodging is filled by index from kLodgingColumns, so that table's order decides the array's
    // order.
    for (int i = 0; i < 8; ++i)
        t.Lodging[i] = r.toInt(QLatin1String(kLodgingColumns[i]));
    t.Csrs = r.toInt(QStringLiteral("csrs"));
    t.User6 = r.toInt(QStringLiteral("user6"));
    t.DesignatedUnit = r.text(QStringLiteral("dddw"));
    t.CheckedIn = r.text(QStringLiteral("user5"));
    if (row)
        *row = t;
    return LookupResult::Found;
}

DbStatement DesignatedUnitsStatement(const QString& categoryCode)
{
    // Keeps units joined to the category through wlh_mxjsdw whose user2 is set and is not '无', and
    // that either have qzcs='Y' or else sfcy='Y'; the result is sorted by unit name.
    return DbStatement("select dwmc from wlh_dddw,wlh_mxjsdw where wlh_dddw.dwmc=wlh_mxjsdw.dddw "
                       "and wlh_mxjsdw.mxlb=? and (user2<>'无' and user2 is not null) and "
                       "(qzcs='Y' OR (qzcs<>'Y' AND sfcy='Y')) order by dwmc ")
        .text(categoryCode);
}

QStringList DesignatedUnitsOf(DbRows& rows)
{
    QStringList out;
    while (rows.next())
        out << rows.text(QStringLiteral("dwmc"));
    return out;
}

std::optional<int> TeamHeadCount(DbConn* conn, const QString& account, const QString& categoryCode)
{
    const DbRows r = DbSelect(conn, DbStatement("select csrs from wlh_bmxxb where yhm=? and mxlb=?")
                                          .text(account)
                                          .text(categoryCode));
    if (!r)
        return std::nullopt;
    return r.toInt(QStringLiteral("csrs"));
}

std::optional<QString> AccountField(DbConn* conn, const QString& account, const QString& column)
{
    // The column is one of the program's own names, never typed by a user.
    const DbRows r = DbSelect(conn, ("select " + DbStatement(DbIdentifier(column)) + " from wlh_yhb where yhm=?").text(account));
    // A failed statement and an account without a row both give nullopt.
    if (!r || r.isEmpty())
        return std::nullopt;
    return r.text(column);
}

QString UnitAnnouncement(DbConn* conn, const QString& categoryCode, const QString& unit)
{
    const DbRows r = DbSelect(conn, DbStatement("select jsgg from wlh_mxjsdw where mxlb=? and dddw=?")
                                          .text(categoryCode)
                                          .text(unit));
    return r.text(QStringLiteral("jsgg"));
}
