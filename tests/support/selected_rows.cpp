/*
 * Runs a statement on the session's connection and returns each row as its column texts joined by
 * '|'.
 */
#include "tests/support/selected_rows.h"

#include "common/db/session.h"

namespace SelectedRows {

QStringList Of(const DbStatement& query)
{
    DbRows rows = DbSelect(Session::DbConnection, query);
    // The failure marker holds the statement so a failing comparison shows it.
    if (!rows.ok())
        return {QStringLiteral("failed: ") + query.shown()};
    QStringList out;
    while (rows.next()) {
        QStringList cells;
        for (int c = 0; c < rows.columnCount(); ++c)
            cells << rows.textAt(c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QStringList Entries(const DbStatement& condition)
{
    // The condition is wrapped in parentheses so an "or" in it cannot escape the join condition
    // before it.
    return Of(QStringLiteral("select concat(wlh_xsbm.sfzh,'/',wlh_xsbm.mxxm) from wlh_bmxxb,wlh_xsbm "
                             "where wlh_bmxxb.yhm=wlh_xsbm.yhm and wlh_bmxxb.mxlb=wlh_xsbm.lbdm and (")
              + condition + QStringLiteral(") order by wlh_xsbm.sfzh,wlh_xsbm.mxxm"));
}

QStringList ScoreRows(const DbStatement& condition)
{
    return Of(QStringLiteral("select concat(sfzh,'/',mxxm) from wlh_cjb where (") + condition
              + QStringLiteral(") order by sfzh,mxxm"));
}

}
