#include "session/login_queries.h"

#include "common/db/db_statement.h"

VersionRecord ReadVersionRecord(DbConn* conn)
{
    const DbRows r = DbSelect(conn, QStringLiteral("select * from wlh_bbb"));
    return {r.ok(), r.text(QStringLiteral("bbh")), r.text(QStringLiteral("xzdz"))};
}

bool AccountPasswords(DbConn* conn, const QString& name, const QString& userType, QStringList* passwords)
{
    passwords->clear();
    DbRows r = DbSelect(conn, DbStatement(QStringLiteral("select mm from wlh_yhb where yhm=? and yhlx=?"))
                                  .text(name)
                                  .text(userType));
    while (r.next())
        *passwords << r.text(QStringLiteral("mm"));
    return r.ok();
}

LoginAccount ReadLoginAccount(DbConn* conn, const QString& name)
{
    LoginAccount a;
    DbRows r = DbSelect(conn, DbStatement(QStringLiteral("select yhm,mm,yhlx,gzdw,sfsh from wlh_yhb where yhm=?"))
                                  .text(name));
    a.approved = r.text(QStringLiteral("sfsh"));
    a.userName = r.text(QStringLiteral("yhm"));
    a.storedPassword = r.text(QStringLiteral("mm"));
    a.unit = r.text(QStringLiteral("gzdw"));
    return a;
}

bool ReplaceClearPassword(DbConn* conn, const QString& name, const QString& userType, const QString& clear,
                          const QString& hash)
{
    return DbRun(conn, DbStatement(QStringLiteral("update wlh_yhb set mm=? where yhm=? and yhlx=? and mm=?"))
                           .text(hash)
                           .text(name)
                           .text(userType)
                           .text(clear));
}

void StampLogin(DbConn* conn, const QString& userName, const QDateTime& when)
{
    DbRun(conn, DbStatement(QStringLiteral("update wlh_yhb set dlrq=? where yhm=?")).date(when, 12).text(userName));
}
