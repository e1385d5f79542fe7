/*
 * Holds the statements behind the permissions page: reading and updating the system settings row,
 * counting and deleting the rows a purge targets, and turning a typed count into an int.
 * PurgeCount and PurgeRows both take their table and condition from targetOf. The count shown
 * before a purge therefore covers the same rows the delete then removes.
 */
#include "session/permissions_queries.h"

#include "common/db/db_statement.h"

#include <cmath>
#include <limits>

namespace {

// The table and the condition of each purge: unit accounts only, so that
// referee and super user accounts stay; every row of the other tables.
struct PurgeTarget {
    DbIdentifier table;
    DbStatement condition;
};
PurgeTarget targetOf(PurgeTable table)
{
    switch (table) {
    case PurgeTable::UnitAccounts: return {"wlh_yhb", " where yhlx='1'"};
    case PurgeTable::Categories: return {"wlh_mxlb", DbStatement()};
    case PurgeTable::Events: return {"wlh_mxxm", DbStatement()};
    case PurgeTable::TeamRecords: return {"wlh_bmxxb", DbStatement()};
    case PurgeTable::AthleteEntries: return {"wlh_xsbm", DbStatement()};
    }
    // Reached only for a value outside the enum, and gives an empty table name.
    return {"", DbStatement()};
}
}

SystemSettings ReadSystemSettings(DbConn* c)
{
    const DbRows r = DbSelect(c, "select * from wlh_qxsz where ID='123456'");
    return {r.ok(),
            r.count() > 0,
            r.text(QStringLiteral("ckbt")),
            r.toDateTime(QStringLiteral("bmkqsj")),
            r.toDateTime(QStringLiteral("bmgbsj")),
            r.text(QStringLiteral("yhsq")),
            r.text(QStringLiteral("yhdl")),
            r.toInt(QStringLiteral("mxbmrs")),
            r.toInt(QStringLiteral("bmrcx")),
            r.text(QStringLiteral("bz"))};
}

bool WriteSystemSettings(DbConn* conn, const SystemSettings& s)
{
    return DbRun(conn, DbStatement("update wlh_qxsz set ckbt=?,bmkqsj=?,bmgbsj=?,yhsq=?,yhdl=?,"
                                                    "mxbmrs=?,bmrcx=?,bz=? where ID='123456'")
                             .text(s.Title)
                             .date(s.RegistrationOpens, 12)
                             .date(s.RegistrationCloses, 12)
                             .text(s.ApplicationOpen)
                             .text(s.UnitLoginOpen)
                             .integer(s.MaxEntriesPerCategory)
                             .integer(s.MaxEntriesPerPerson)
                             .text(s.ResultsAddress));
}

int TruncatedCount(const QString& typed)
{
    bool ok = false;
    // Parsing as a double after trimming accepts " 12.9 " and "1e3", which gives 1000.
    const double value = typed.trimmed().toDouble(&ok);
    // NaN and infinity count as no number and give 0.
    if (!ok || !std::isfinite(value))
        return 0;
    // Truncation goes toward zero, so -2.7 gives -2.
    const double whole = std::trunc(value);
    // Out-of-range values are clamped before the int conversion: "3e9" gives 2147483647.
    if (whole > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (whole < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(whole);
}

int PurgeCount(DbConn* conn, PurgeTable table)
{
    const PurgeTarget t = targetOf(table);
    // The condition is empty for every purge except unit accounts, so the others count the whole
    // table.
    DbRows r = DbSelect(conn, "select count(*) from " + DbStatement(t.table) + t.condition);
    // -1 keeps a failed count apart from the 0 of an empty table.
    return r.ok() ? r.toInt(QStringLiteral("count(*)")) : -1;
}

bool PurgeRows(DbConn* conn, PurgeTable table)
{
    const PurgeTarget t = targetOf(table);
    return DbExecute(conn, "delete from " + DbStatement(t.table) + t.condition);
}
