#pragma once
// The category and event lists that pages fill their selection lists from,
// as code/name pairs: one statement each, read in one place.

#include "common/db/db.h"
#include "common/db/db_lists.h"
#include "common/db/db_statement.h"

#include <QList>
#include <QString>

// Which categories a list shows and in which order.
struct CategoryListChoice {
    bool enabledOnly = false;      // sfqy='Y': the categories open for entries
    bool membershipOnly = false;   // hyz='Y': the categories that need membership
    bool inCategoryOrder = true;   // oldest first (scrq, then code); else as the server returns them
};

// select lbdm,lbmc from wlh_mxlb with the choice's filters and order.
DbStatement CategoryCodeNamesStatement(const CategoryListChoice& choice);
// The chosen categories (code = lbdm, name = lbmc); empty when the query fails.
QList<DbCodeName> ReadCategoryCodeNames(DbConn* conn, const CategoryListChoice& choice);

// The events of a category (code = mxxm, name = xmmc) by event code; empty
// when the query fails.
QList<DbCodeName> ReadCategoryEventCodeNames(DbConn* conn, const QString& categoryCode);
