#include "session/login_queries.h"

#include "common/db/db_statement.h"

VersionRecord ReadVersionRecord(DbConn* conn)
{
    VersionRecord v;
    DbRows r = DbSelect(conn, QStringLiteral("select * from wlh_bbb"));
    if (!r)
        return v;
    v.read = true;
    v.latest = r.text(QStringLiteral("bbh"));
    v.address = r.text(QStringLiteral("xzdz"));
    return v;
}

SystemSwitches ReadSystemSwitches(DbConn* conn)
{
    SystemSwitches s;
    DbRows r = DbSelect(conn, QStringLiteral("select * from wlh_qxsz where ID='123456'"));
    if (!r)
        return s;
    s.read = true;
    s.title = r.text(QStringLiteral("ckbt"));
    s.registrationOpens = r.toDateTime(QStringLiteral("bmkqsj"));
    s.registrationCloses = r.toDateTime(QStringLiteral("bmgbsj"));
    s.applicationOpen = r.text(QStringLiteral("yhsq"));
    s.unitLoginOpen = r.text(QStringLiteral("yhdl"));
    s.maxEntriesPerCategory = r.toInt(QStringLiteral("mxbmrs"));
    s.maxEntriesPerPerson = r.toInt(QStringLiteral("bmrcx"));
    s.resultsWebAddress = r.text(QStringLiteral("bz"));
    return s;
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

AccountRecord ReadAccount(DbConn* conn, const QString& name)
{
    AccountRecord a;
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
