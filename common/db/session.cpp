#include "common/db/session.h"

void Session::SendSetNames()
{
    // The keep-alive runs while nobody acts: a link that is down is opened
    // again here without a message; the user's next action reports it.
    DbQuietTroubles quiet;
    DbExecute(DbConnection, QStringLiteral("set names 'GBK' "));
}

void Session::RefreshServerNow()
{
    if (DbRes* r = DbQuery(DbConnection, QStringLiteral("select now()"))) {
        DbReadField(r, QStringLiteral("now()"), ServerNow);
        DbFreeResult(r);
    }
}

void Session::ResetUser()
{
    CurrentUserType.clear();
    CurrentUserName.clear();
    CurrentUserPassword.clear();
    CurrentUserUnit.clear();
    CurrentDesignatedUnit.clear();
    DesignatedUnitCondition.clear();
}
