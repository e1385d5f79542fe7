#include "registration/other_restrictions.h"

#include "common/db/db_statement.h"
#include "common/db/session.h"

#include <QStringList>

bool CheckOtherRestrictions(const QList<PendingEntry>& pending, const QString& categoryCode,
                            QString* OtherRestrictionMessage)
{
    DbConn* c = Session::DbConnection;
    bool result = true;

    // A table left behind by an earlier check would mix its rows into this
    // one; only ever the temporary table is dropped, never a permanent one.
    DbExecute(c, QStringLiteral("DROP TEMPORARY TABLE IF EXISTS bmsj_tmp"));
    // The columns are as wide as those of wlh_xsbm they stand for: a value the
    // entry table takes must not be refused here, or its row would be missing
    // from every rule.
    DbExecute(c, QStringLiteral(
        "CREATE TEMPORARY TABLE bmsj_tmp (yhm VARCHAR(50),xsxm VARCHAR(50),xb VARCHAR(4),"
        "sfzh VARCHAR(50),hyh VARCHAR(30),zb VARCHAR(10),lbdm VARCHAR(20),mxxm VARCHAR(20),"
        "xmpl VARCHAR(200),tzbz VARCHAR(200),fdy VARCHAR(100))"));

    // All pending rows in one statement: the server may be far away.
    if (!pending.isEmpty()) {
        QStringList rows;
        for (qsizetype k = 0; k < pending.size(); ++k)
            rows << QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?)");
        DbStatement insert("insert into bmsj_tmp (yhm,xsxm,xb,sfzh,hyh,zb,lbdm,mxxm,xmpl,tzbz,fdy) values "
                           + rows.join(QLatin1Char(',')));
        for (const PendingEntry& e : pending)
            insert.text(e.yhm).text(e.xsxm).text(e.xb).text(e.sfzh).text(e.hyh).integer(e.zb).text(e.lbdm)
                .text(e.mxxm).text(e.xmpl).text(e.tzbz).text(e.fdy);
        DbRun(c, insert);
    }

    DbRows rules = DbSelect(c, DbStatement("SELECT tjxx,tjjg,message FROM wlh_lbqttj WHERE lbdm = ? ORDER BY xh")
                                   .text(categoryCode));
    while (rules.next()) {
        // Rule texts are stored with "&" where the statement has a quote;
        // they are the administrator's SQL and run as written.
        QString tjxx = rules.text(QStringLiteral("tjxx"));
        tjxx.replace(QLatin1Char('&'), QLatin1Char('\''));
        const DbRows counted = DbSelect(c, tjxx);
        if (!counted.ok())
            continue;
        if (counted.toInt(QStringLiteral("count(*)")) > rules.toInt(QStringLiteral("tjjg"))) {
            result = false;
            if (OtherRestrictionMessage)
                *OtherRestrictionMessage = rules.text(QStringLiteral("message"));
            break;
        }
    }

    DbExecute(c, QStringLiteral("DROP TEMPORARY TABLE bmsj_tmp"));
    return result;
}
