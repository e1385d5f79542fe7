#include "common/db/session.h"

#include "common/db/db_rows.h"

void Session::SendSetNames()
{
    // The keep-alive runs while nobody acts: a link that is down is opened
    // again here without a message; the user's next action reports it.
    DbQuietTroubles quiet;
    DbExecute(DbConnection, QStringLiteral("set names 'GBK' "));
}

void Session::RefreshServerNow()
{
    if (const DbRows r = DbSelect(DbConnection, QStringLiteral("select now()")))
        ServerNow = r.toDateTime(QStringLiteral("now()"));
}

void Session::ResetUser()
{
    CurrentUserType.clear();
    CurrentUserName.clear();
    CurrentUserPassword.clear();
    CurrentUserUnit.clear();
    CurrentDesignatedUnit.clear();
}
