/*
 * Builds the event's score rows as a parenthesized derived table, so a caller can put it after
 * FROM and add its own WHERE and ORDER BY, with the lock clause inside the parentheses.
 */
#include "ranking/shown_scores.h"

DbStatement ShownScoreRows(const QString& categoryCode, const QString& eventCode, bool locking)
{
    // Every column of wlh_cjb, so that an ORDER BY text may name any of them.
    DbStatement sql = "(select yhm,lbdm,sfzh,mxxm,xsxm,xb,zb,cj1,cj2,cj3,cj4,cj5,cj6,cj7,cj8,cj9,cj10,"
                      "cast(cj11 as char)+0e0 as cj11,cast(cj12 as char)+0e0 as cj12,"
                      "cast(cj13 as char)+0e0 as cj13,cast(cj14 as char)+0e0 as cj14,"
                      "cast(cj15 as char)+0e0 as cj15,cast(cj16 as char)+0e0 as cj16,"
                      "pm,jjh,jjm,sfyx,scrq,scyh,ttpm,ttcj1,ttcj2,ttcj3,ttcj4,ttcj5,ttcj6,ttmch,ttmc,ttjj,ttjjh "
                      "from wlh_cjb where lbdm=? and mxxm=?";
    // Binds the two placeholders in order: the category code to lbdm, then the event code to mxxm.
    sql.text(categoryCode).text(eventCode);
    if (locking)
        sql += " lock in share mode";
    return sql + ") wlh_cjb";
}
