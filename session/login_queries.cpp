/*
 * Runs the login-related statements on the account and version tables: reading the version record,
 * fetching the rows for a login name, swapping stored clear passwords for their hashes, and
 * building the statement that stamps the last login date. ReplaceClearPasswords serves both the
 * single-login case and the batch from the local copy.
 */
#include "session/login_queries.h"

#include "common/db/db_statement.h"
#include "common/db/db_table_rows.h"

VersionRecord ReadVersionRecord(DbConn* conn)
{
    const DbRows r = DbSelect(conn, "select * from wlh_bbb");
    return {r.ok(), r.text(QStringLiteral("bbh")), r.text(QStringLiteral("xzdz"))};
}

LoginRows ReadLoginRows(DbConn* conn, const QString& name, const QString& userType)
{
    // The server compares the type as it compares the name, by the column's
    // collation, as a condition on yhlx would.
    LoginRows out;
    // The parameters bind in statement order, the type first and then the name.
    DbRows r = DbSelect(conn, DbStatement("select yhm,mm,yhlx,gzdw,sfsh,yhlx=? as same_type from wlh_yhb where yhm=?")
                                  .text(userType)
                                  .text(name));
    out.read = r.ok();
    out.first.approved = r.text(QStringLiteral("sfsh"));
    out.first.userName = r.text(QStringLiteral("yhm"));
    out.first.storedPassword = r.text(QStringLiteral("mm"));
    out.first.unit = r.text(QStringLiteral("gzdw"));
    // Every row with that name is walked. Only rows whose same_type is 1 add their stored
    // password; rows of another type are ignored.
    while (r.next())
        if (r.toInt(QStringLiteral("same_type")) == 1)
            out.passwordsOfType << r.text(QStringLiteral("mm"));
    return out;
}

bool ReplaceClearPassword(DbConn* conn, const QString& name, const QString& userType, const QString& clear,
                          const QString& hash)
{
    // Any count that is not negative counts as success, so a password that is no longer clear
    // still returns true.
    return ReplaceClearPasswords(conn, {{name, userType, clear, hash}}) >= 0;
}

int ReplaceClearPasswords(DbConn* conn, const QList<ClearPasswordHash>& rows)
{
    // The rows go in as a named row set joined to the accounts: the password
    // changes where name, type and the clear text all still match.
    const qsizetype chunk = 250;
    int changed = 0;
    for (qsizetype from = 0; from < rows.size(); from += chunk) {
        const QList<ClearPasswordHash> part = rows.mid(from, chunk);
        DbStatement selects;
        for (qsizetype i = 0; i < part.size(); ++i)
            selects += i == 0 ? DbStatement("select ? as yhm,? as yhlx,? as clear_mm,? as hash_mm")
                              : DbStatement(" union all select ?,?,?,?");
        DbStatement st = "update wlh_yhb join (" + selects
                         + ") h on wlh_yhb.yhm=h.yhm and wlh_yhb.yhlx=h.yhlx and wlh_yhb.mm=h.clear_mm "
                           "set wlh_yhb.mm=h.hash_mm";
        for (const ClearPasswordHash& r : part)
            st.text(r.name).text(r.userType).text(r.clear).text(r.hash);
        // A failed group returns -1 at once, and the groups already run stay applied.
        if (!DbRun(conn, st))
            return -1;
        changed += int(DbAffectedRows(conn));
    }
    return changed;
}

DbStatement LoginStampStatement(const QString& userName, const QDateTime& when)
{
    // The date goes in through DbAssignments with 12, as sqrq does in InsertAccount; the caller
    // runs the returned statement.
    return DbUpdateRowsStatement("wlh_yhb", DbAssignments().date("dlrq", when, 12), DbStatement("yhm=?").text(userName));
}
