/*
 * Builds the category list statement from a CategoryListChoice and runs it, and turns a category's
 * event definitions into code/name pairs.
 */
#include "common/competition/code_name_lists.h"

#include "common/competition/event_definition.h"

DbStatement CategoryCodeNamesStatement(const CategoryListChoice& choice)
{
    DbStatement st("select lbdm,lbmc from wlh_mxlb");
    // With both filters set they are joined by "and"; with neither set the statement has no where
    // clause at all.
    if (choice.enabledOnly && choice.membershipOnly)
        st += " where sfqy='Y' and hyz='Y'";
    else if (choice.enabledOnly)
        st += " where sfqy='Y'";
    else if (choice.membershipOnly)
        st += " where hyz='Y'";
    if (choice.inCategoryOrder)
        st += " order by scrq,lbdm";
    return st;
}

QList<DbCodeName> ReadCategoryCodeNames(DbConn* conn, const CategoryListChoice& choice)
{
    return DbCodeNames(conn, CategoryCodeNamesStatement(choice), QStringLiteral("lbdm"), QStringLiteral("lbmc"));
}

QList<DbCodeName> ReadCategoryEventCodeNames(DbConn* conn, const QString& categoryCode)
{
    QList<DbCodeName> out;
    for (const EventDefinition& e : ReadCategoryEvents(conn, categoryCode))
        out << DbCodeName{e.eventCode, e.eventName};
    return out;
}
