#include "common/db/session.h"

void Session::SendSetNames()
{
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
