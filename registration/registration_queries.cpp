#include "registration/registration_queries.h"

#include "common/db/db_statement.h"
#include "common/db/session.h"

namespace {

DbConn* conn() { return Session::DbConnection; }

const char* const kLodgingColumns[8] = {"ldbzsrs", "ldbzsts", "ldgzsrs", "ldgzsts",
                                        "xsbzsrs", "xsbzsts", "xsgzsrs", "xsgzsts"};

QList<EventItem> eventsOf(DbRes* r)
{
    QList<EventItem> out;
    for (qint64 i = 0; r && i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        out << EventItem{DbText(r, QStringLiteral("mxxm")), DbText(r, QStringLiteral("xmmc"))};
    }
    return out;
}

}

QList<CategoryItem> RegistrationCategories()
{
    QList<CategoryItem> out;
    DbRes* r = DbQuery(conn(), QStringLiteral("select lbdm,lbmc,qsrq,jsrq from wlh_mxlb where sfqy='Y'"));
    for (qint64 i = 0; r && i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        out << CategoryItem{DbText(r, QStringLiteral("lbdm")), DbText(r, QStringLiteral("lbmc")),
                            DbDateTime(r, QStringLiteral("qsrq")), DbDateTime(r, QStringLiteral("jsrq"))};
    }
    DbFreeResult(r);
    return out;
}

std::optional<CategoryFacts> LoadCategoryFacts(const QString& categoryCode)
{
    DbRes* r = DbQuery(conn(), "select qsrq,jsrq,zdxzxm,hyz from wlh_mxlb where lbdm='" + Q(categoryCode) + "'");
    if (!r)
        return std::nullopt;
    CategoryFacts f;
    DbReadField(r, QStringLiteral("qsrq"), f.Start);
    DbReadField(r, QStringLiteral("jsrq"), f.End);
    DbReadField(r, QStringLiteral("zdxzxm"), f.MaxEvents);
    DbReadField(r, QStringLiteral("hyz"), f.MembersOnly);
    DbFreeResult(r);
    return f;
}

QList<EventItem> CategoryEvents(const QString& categoryCode)
{
    DbRes* r = DbQuery(conn(), "select mxxm,xmmc from wlh_mxxm where lbdm='" + Q(categoryCode) + "' order by mxxm");
    const QList<EventItem> out = eventsOf(r);
    DbFreeResult(r);
    return out;
}

QList<EventItem> GroupEventNotes(const QString& categoryCode, int groupCode, bool* ok)
{
    // The blank after the code stands in the statement; the comparison
    // ignores trailing blanks.
    DbRes* r = DbQuery(conn(), "select mxxm,xmmc from wlh_mxxm,wlh_zbb where xmdyzb=syzb and zbdm="
                                   + QString::number(groupCode) + " and lbdm='" + Q(categoryCode)
                                   + " ' order by mxxm");
    if (ok)
        *ok = r != nullptr;
    const QList<EventItem> out = eventsOf(r);
    DbFreeResult(r);
    return out;
}

std::optional<CategoryPageFacts> LoadCategoryPageFacts(const QString& categoryCode)
{
    // One row at least: the category's first row (or nulls) beside each of
    // its events (or nulls); the mask rides on every row.
    DbStatement st("select f.qsrq,f.jsrq,f.zdxzxm,f.hyz,e.mxxm,e.xmmc,e.mxxm is not null as has_event,"
                   "(select max(xmdyzb) from wlh_mxxm where lbdm=?) as largest_mask "
                   "from (select 1 as one) one_row "
                   "left join (select qsrq,jsrq,zdxzxm,hyz from wlh_mxlb where lbdm=? limit 1) f on 1=1 "
                   "left join wlh_mxxm e on e.lbdm=? order by e.mxxm");
    st.text(categoryCode).text(categoryCode).text(categoryCode);
    DbRows rows = DbSelect(conn(), st);
    if (!rows)
        return std::nullopt;
    CategoryPageFacts out;
    while (rows.next()) {
        out.Facts = CategoryFacts{rows.toDateTime(QStringLiteral("qsrq")), rows.toDateTime(QStringLiteral("jsrq")),
                                  rows.toInt(QStringLiteral("zdxzxm")), rows.text(QStringLiteral("hyz"))};
        out.LargestGroupMask = rows.toInt(QStringLiteral("largest_mask"));
        if (rows.toInt(QStringLiteral("has_event")))
            out.Events << EventItem{rows.text(QStringLiteral("mxxm")), rows.text(QStringLiteral("xmmc"))};
    }
    return out;
}

std::optional<QList<int>> CategoryGroupMasks(const QString& categoryCode)
{
    DbRes* r = DbQuery(conn(), "select distinct xmdyzb from wlh_mxxm where lbdm='" + Q(categoryCode) + "'");
    if (!r)
        return std::nullopt;
    QList<int> out;
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        out << DbInt(r, QStringLiteral("xmdyzb"));
    }
    DbFreeResult(r);
    return out;
}

LookupResult LoadTeamRecord(const QString& account, const QString& categoryCode, TeamRecordRow* row)
{
    DbRes* r = DbQuery(conn(), "select * from wlh_bmxxb where yhm='" + Q(account) + "' and mxlb='"
                                   + Q(categoryCode) + "'");
    if (!r)
        return LookupResult::Failed;
    if (DbRowCount(r) == 0) {
        DbFreeResult(r);
        return LookupResult::Missing;
    }
    TeamRecordRow t;
    t.Unit = DbText(r, QStringLiteral("xx"));
    t.Address = DbText(r, QStringLiteral("xxdz"));
    t.Postcode = DbText(r, QStringLiteral("yb"));
    t.Phone = DbText(r, QStringLiteral("lxdh"));
    t.Group = DbInt(r, QStringLiteral("zb"));
    t.ExpectedCount = DbInt(r, QStringLiteral("yjcsrs"));
    t.Leader = DbText(r, QStringLiteral("ldxm"));
    t.LeaderPhone = DbText(r, QStringLiteral("lddh"));
    t.Coach = DbText(r, QStringLiteral("jlxm"));
    t.CoachPhone = DbText(r, QStringLiteral("jldh"));
    for (int i = 0; i < 8; ++i)
        t.Lodging[i] = DbInt(r, QLatin1String(kLodgingColumns[i]));
    t.Csrs = DbInt(r, QStringLiteral("csrs"));
    t.User6 = DbInt(r, QStringLiteral("user6"));
    t.DesignatedUnit = DbText(r, QStringLiteral("dddw"));
    t.CheckedIn = DbText(r, QStringLiteral("user5"));
    DbFreeResult(r);
    if (row)
        *row = t;
    return LookupResult::Found;
}

QStringList DesignatedUnitsFor(const QString& categoryCode)
{
    QStringList out;
    DbRes* r = DbQuery(conn(),
        "select dwmc from wlh_dddw,wlh_mxjsdw where wlh_dddw.dwmc=wlh_mxjsdw.dddw and "
        "wlh_mxjsdw.mxlb='" + Q(categoryCode) + "' and (user2<>'无' and user2 is not null) and "
        "(qzcs='Y' OR (qzcs<>'Y' AND sfcy='Y')) order by dwmc ");
    for (qint64 i = 0; r && i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        out << DbText(r, QStringLiteral("dwmc"));
    }
    DbFreeResult(r);
    return out;
}

std::optional<int> TeamHeadCount(const QString& account, const QString& categoryCode)
{
    DbRes* r = DbQuery(conn(), "select csrs from wlh_bmxxb where yhm='" + Q(account) + "' and mxlb='"
                                   + Q(categoryCode) + "'");
    if (!r)
        return std::nullopt;
    int csrs = 0;
    DbReadField(r, QStringLiteral("csrs"), csrs);
    DbFreeResult(r);
    return csrs;
}

std::optional<QString> AccountField(const QString& account, const QString& column)
{
    DbRes* r = DbQuery(conn(), "select " + column + " from wlh_yhb where yhm='" + Q(account) + "'");
    std::optional<QString> out;
    if (r && DbRowCount(r) > 0)
        out = DbText(r, column);
    DbFreeResult(r);
    return out;
}

QString UnitAnnouncement(const QString& categoryCode, const QString& unit)
{
    DbRes* r = DbQuery(conn(), "select jsgg from wlh_mxjsdw where mxlb='" + Q(categoryCode) + "' and dddw='"
                                   + Q(unit) + "'");
    QString text;
    DbReadField(r, QStringLiteral("jsgg"), text);
    DbFreeResult(r);
    return text;
}
