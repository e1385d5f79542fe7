// Compiled by refused_text.cmake once per CASE: case 0 builds statements
// from literals and must compile; every other case pastes text made at run
// time into a statement and must be refused by the compiler.
#include "common/db/db_statement.h"

void statementText(DbConn* conn, const QString& typed)
{
    DbStatement st("select count(*) from wlh_xsbm where xsxm=?");
#if CASE == 0
    st += " and sfzh<>?";
    st = "select (" + st + ")" + DbStatement(DbIdentifier(typed));
    st.text(typed).text(typed);
    DbExecute(conn, st);
    DbSelect(conn, "select now()");
#elif CASE == 1
    DbStatement pasted(typed);
#elif CASE == 2
    st += typed;
#elif CASE == 3
    st = st + typed;
#elif CASE == 4
    st = typed + st;
#elif CASE == 5
    DbStatement made = QStringLiteral("select 1");
#elif CASE == 6
    DbSelect(conn, "select * from wlh_xsbm where xsxm='" + typed + "'");
#elif CASE == 7
    DbExecute(conn, typed);
#endif
}
