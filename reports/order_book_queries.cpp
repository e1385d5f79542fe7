/*
 * Reads what the order book needs: code and name pairs for the lists, one notice or all notices,
 * and the registrations with their athletes, which BuildOrderBookAthleteList passes to
 * OrderBookAthleteListText. The registration and athlete statements are both built by
 * registrationStatement, so they apply the same category, unit and designated unit conditions,
 * with values bound in placeholder order.
 */
#include "reports/order_book_queries.h"

#include "common/competition/code_name_lists.h"
#include "common/db/db_statement.h"

#include <QHash>

namespace {
// Columns are read by position, so each statement must select the code first and the name second.
QList<OrderBookListRow> twoColumns(DbConn* conn, const DbStatement& statement)
{
    QList<OrderBookListRow> rows;
    DbRows r = DbSelect(conn, statement);
    while (r.next())
        rows.append({r.textAt(0), r.textAt(1)});
    return rows;
}

// The registrations' condition over the table named by `table` ("" or "b."):
// the category, the chosen unit (or every unit) and the designated unit.
DbStatement registrationStatement(const DbStatement& head, const OrderBookJob& job, const DbStatement& table,
                                  const DbStatement& tail)
{
    // Placeholders are appended in the same order as the values bound below. Example: with
    // allUnits false the text is "mxlb=? and yhm=? and dddw=?" with three values; with allUnits
    // true it is "mxlb=? and dddw=?" with two.
    DbStatement statement = head + table + "mxlb=?";
    if (!job.allUnits)
        statement += " and " + table + "yhm=?";
    statement += " and " + table + "dddw=?" + tail;
    statement.text(job.categoryCode);
    if (!job.allUnits)
        statement.text(job.unitAccount);
    statement.text(job.designatedUnit);
    return statement;
}
}

QList<OrderBookListRow> OrderBookNoticeRows(DbConn* conn)
{
    return twoColumns(conn, DbStatement("select xh,bt from wlh_xxb order by xh"));
}

QList<OrderBookListRow> OrderBookCategoryRows(DbConn* conn)
{
    QList<OrderBookListRow> rows;
    for (const DbCodeName& c : ReadCategoryCodeNames(conn, {.enabledOnly = true, .inCategoryOrder = false}))
        rows.append({c.code, c.name});
    return rows;
}

QList<OrderBookListRow> OrderBookUnitRows(DbConn* conn, const QString& designatedUnit,
                                          const QString& categoryCode)
{
    // The values are bound in the order of the placeholders: designated unit, then category.
    return twoColumns(conn, DbStatement("select xx,yhm from wlh_bmxxb where dddw=? and mxlb=?")
                                .text(designatedUnit)
                                .text(categoryCode));
}

QList<OrderBookNotice> OrderBookNotices(DbConn* conn, const QString& number)
{
    QList<OrderBookNotice> notices;
    // An empty number selects every notice through "1=1"; otherwise one notice is selected by its
    // number.
    DbStatement statement = "select bt,nr,sq from wlh_xxb where "
                            + (number.isEmpty() ? DbStatement("1=1") : DbStatement("xh=?")) + " order by xh ";
    if (!number.isEmpty()) {
        bool ok = false;
        const int n = number.toInt(&ok);
        // A number that does not parse as an integer returns an empty list without running the
        // statement.
        if (!ok)
            return notices;
        statement.integer(n);
    }
    DbRows r = DbSelect(conn, statement);
    while (r.next())
        notices.append({r.text(QStringLiteral("bt")), r.text(QStringLiteral("nr")), r.text(QStringLiteral("sq"))});
    return notices;
}

OrderBookRegistrations ReadOrderBookRegistrations(DbConn* conn, const OrderBookJob& job)
{
    OrderBookRegistrations out;
    DbRows r = DbSelect(conn, registrationStatement(
                                  "select yhm,mxlb,zb,xx,ldxm,jlxm,csrs from wlh_bmxxb where ", job,
                                  DbStatement(), " order by zb,xx,yhm"));
    // On a failed read the result keeps read false and has no rows.
    if (!r)
        return out;
    out.read = true;
    QHash<QString, int> byAccount;
    while (r.next()) {
        OrderBookRegistration reg;
        reg.account = r.text(QStringLiteral("yhm"));
        reg.unitName = r.text(QStringLiteral("xx"));
        reg.group = r.toInt(QStringLiteral("zb"));
        reg.entrants = r.toInt(QStringLiteral("csrs"));
        reg.leader = r.text(QStringLiteral("ldxm"));
        reg.coach = r.text(QStringLiteral("jlxm"));
        // The index lets athletes be attached by account. A later row of the same account replaces
        // the earlier index.
        byAccount.insert(reg.account, int(out.rows.size()));
        out.rows.append(reg);
    }
    // Without registrations the athlete statement is not run.
    if (out.rows.isEmpty())
        return out;

    // The athletes of every listed registration in one statement: those of
    // its account, category and group, each once however many events they
    // entered, by sex and then by entry order. A failed statement leaves the
    // registrations without athletes.
    DbRows a = DbSelect(
        conn, registrationStatement("select b.yhm yhm,x.sfzh sfzh,x.xsxm xsxm,x.xb xb,min(x.user3) px "
                                                   "from wlh_xsbm x,wlh_bmxxb b where x.yhm=b.yhm and x.lbdm=b.mxlb "
                                                   "and x.zb=b.zb and ",
                                    job, "b.",
                                    " group by b.yhm,x.sfzh,x.xsxm,x.xb order by b.yhm,x.xb asc,px,x.sfzh"));
    while (a.next()) {
        // Athlete rows whose account is not among the listed registrations are skipped.
        const auto at = byAccount.constFind(a.text(QStringLiteral("yhm")));
        if (at != byAccount.constEnd())
            out.rows[*at].athletes.append({a.text(QStringLiteral("xsxm")), a.text(QStringLiteral("xb"))});
    }
    return out;
}

QString BuildOrderBookAthleteList(DbConn* conn, const OrderBookJob& job)
{
    // Without a connection no statement runs, and the failure text is built directly.
    if (!conn)
        return OrderBookAthleteListText(false, {});
    const OrderBookRegistrations regs = ReadOrderBookRegistrations(conn, job);
    return OrderBookAthleteListText(regs.read, regs.rows);
}
