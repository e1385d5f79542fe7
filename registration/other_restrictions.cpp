#include "registration/other_restrictions.h"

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
    QStringList rows;
    for (const PendingEntry& e : pending) {
        rows << "('" + Q(e.yhm) + "','" + Q(e.xsxm) + "','" + Q(e.xb) + "','" + Q(e.sfzh) + "','"
                    + Q(e.hyh) + "'," + QString::number(e.zb) + ",'" + Q(e.lbdm) + "','" + Q(e.mxxm)
                    + "','" + Q(e.xmpl) + "','" + Q(e.tzbz) + "','" + Q(e.fdy) + "')";
    }
    if (!rows.isEmpty())
        DbExecute(c, "insert into bmsj_tmp (yhm,xsxm,xb,sfzh,hyh,zb,lbdm,mxxm,xmpl,tzbz,fdy) values "
                         + rows.join(QLatin1Char(',')));

    DbRes* rules = DbQuery(c, "SELECT tjxx,tjjg,message FROM wlh_lbqttj WHERE lbdm = '"
                                  + Q(categoryCode) + "' ORDER BY xh");
    for (qint64 i = 0; rules && i < DbRowCount(rules); ++i) {
        DbSeekRow(rules, i);
        QString tjxx, message;
        int tjjg = 0;
        DbReadField(rules, "tjxx", tjxx);
        DbReadField(rules, "tjjg", tjjg);
        DbReadField(rules, "message", message);
        // Rule texts are stored with "&" where the statement has a quote;
        // they are the administrator's SQL and run as written.
        tjxx.replace(QLatin1Char('&'), QLatin1Char('\''));
        DbRes* counted = DbQuery(c, tjxx);
        if (!counted)
            continue;
        int count = 0;
        DbReadField(counted, "count(*)", count);
        DbFreeResult(counted);
        if (count > tjjg) {
            result = false;
            if (OtherRestrictionMessage)
                *OtherRestrictionMessage = message;
            break;
        }
    }
    DbFreeResult(rules);

    DbExecute(c, QStringLiteral("DROP TEMPORARY TABLE bmsj_tmp"));
    return result;
}
