#include "reports/order_book_queries.h"

#include "common/db/db.h"

#include <QHash>

namespace {
QList<OrderBookListRow> twoColumns(DbConn* conn, const QString& sql)
{
    QList<OrderBookListRow> rows;
    DbRes* r = DbQuery(conn, sql);
    if (!r)
        return rows;
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        rows.append({DbTextAt(r, 0), DbTextAt(r, 1)});
    }
    DbFreeResult(r);
    return rows;
}

// The registrations' condition: the category, the chosen unit (or every
// unit) and the designated unit, every value quoted.
QString registrationCondition(DbConn* conn, const OrderBookJob& job, const QString& table)
{
    QString c = table + QStringLiteral("mxlb='") + DbQuote(job.categoryCode, conn) + QLatin1Char('\'');
    if (!job.allUnits)
        c += QStringLiteral(" and ") + table + QStringLiteral("yhm='") + DbQuote(job.unitAccount, conn)
             + QLatin1Char('\'');
    return c + QStringLiteral(" and ") + table + QStringLiteral("dddw='")
           + DbQuote(job.designatedUnit, conn) + QLatin1Char('\'');
}
}

QList<OrderBookListRow> OrderBookNoticeRows(DbConn* conn)
{
    return twoColumns(conn, QStringLiteral("select xh,bt from wlh_xxb order by xh"));
}

QList<OrderBookListRow> OrderBookCategoryRows(DbConn* conn)
{
    return twoColumns(conn, QStringLiteral("select lbdm,lbmc from wlh_mxlb where sfqy='Y'"));
}

QList<OrderBookListRow> OrderBookUnitRows(DbConn* conn, const QString& designatedUnit,
                                          const QString& categoryCode)
{
    return twoColumns(conn, QStringLiteral("select xx,yhm from wlh_bmxxb where dddw='")
                                + DbQuote(designatedUnit, conn) + QStringLiteral("' and mxlb='")
                                + DbQuote(categoryCode, conn) + QLatin1Char('\''));
}

QList<OrderBookNotice> OrderBookNotices(DbConn* conn, const QString& number)
{
    QList<OrderBookNotice> notices;
    QString condition = QStringLiteral("1=1");
    if (!number.isEmpty()) {
        bool ok = false;
        const int n = number.toInt(&ok);
        if (!ok)
            return notices;
        condition = QStringLiteral("xh=") + QString::number(n);
    }
    DbRes* r = DbQuery(conn, QStringLiteral("select bt,nr,sq from wlh_xxb where ") + condition
                                 + QStringLiteral(" order by xh "));
    if (!r)
        return notices;
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        notices.append({DbText(r, QStringLiteral("bt")), DbText(r, QStringLiteral("nr")),
                        DbText(r, QStringLiteral("sq"))});
    }
    DbFreeResult(r);
    return notices;
}

OrderBookRegistrations ReadOrderBookRegistrations(DbConn* conn, const OrderBookJob& job)
{
    OrderBookRegistrations out;
    DbRes* r = DbQuery(conn, QStringLiteral("select yhm,mxlb,zb,xx,ldxm,jlxm,csrs from wlh_bmxxb where ")
                                 + registrationCondition(conn, job, QString())
                                 + QStringLiteral(" order by zb,xx,yhm"));
    if (!r)
        return out;
    out.read = true;
    QHash<QString, int> byAccount;
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        OrderBookRegistration reg;
        reg.account = DbText(r, QStringLiteral("yhm"));
        reg.unitName = DbText(r, QStringLiteral("xx"));
        reg.group = DbInt(r, QStringLiteral("zb"));
        reg.entrants = DbInt(r, QStringLiteral("csrs"));
        reg.leader = DbText(r, QStringLiteral("ldxm"));
        reg.coach = DbText(r, QStringLiteral("jlxm"));
        byAccount.insert(reg.account, int(out.rows.size()));
        out.rows.append(reg);
    }
    DbFreeResult(r);
    if (out.rows.isEmpty())
        return out;

    // The athletes of every listed registration in one statement: those of
    // its account, category and group, each once however many events they
    // entered, by sex and then by entry order. A failed statement leaves the
    // registrations without athletes.
    DbRes* a = DbQuery(
        conn, QStringLiteral("select b.yhm yhm,x.sfzh sfzh,x.xsxm xsxm,x.xb xb,min(x.user3) px "
                             "from wlh_xsbm x,wlh_bmxxb b where x.yhm=b.yhm and x.lbdm=b.mxlb "
                             "and x.zb=b.zb and ")
                  + registrationCondition(conn, job, QStringLiteral("b."))
                  + QStringLiteral(" group by b.yhm,x.sfzh,x.xsxm,x.xb order by b.yhm,x.xb asc,px,x.sfzh"));
    if (!a)
        return out;
    for (qint64 i = 0; i < DbRowCount(a); ++i) {
        DbSeekRow(a, i);
        const auto at = byAccount.constFind(DbText(a, QStringLiteral("yhm")));
        if (at != byAccount.constEnd())
            out.rows[*at].athletes.append({DbText(a, QStringLiteral("xsxm")), DbText(a, QStringLiteral("xb"))});
    }
    DbFreeResult(a);
    return out;
}

QString BuildOrderBookAthleteList(DbConn* conn, const OrderBookJob& job)
{
    const OrderBookRegistrations regs = ReadOrderBookRegistrations(conn, job);
    return OrderBookAthleteListText(regs.read, regs.rows);
}
