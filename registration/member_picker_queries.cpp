#include "registration/member_picker_queries.h"

#include "common/db/session.h"

bool PickerMembers(const QString& account, const QString& namePart, QList<PickerMember>* members)
{
    members->clear();
    const QString part = namePart.trimmed();
    const QString condition = part.isEmpty() ? QStringLiteral(" 1=1 ")
                                             : " xm like '%" + Q(part) + "%'";
    DbRes* r = DbQuery(Session::DbConnection,
                       "select hyh,xm,xb,dw from wlh_hyb where user3='" + Q(account) + "' and " + condition);
    if (!r)
        return false;
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        *members << PickerMember{DbText(r, QStringLiteral("hyh")), DbText(r, QStringLiteral("xm")),
                                 DbText(r, QStringLiteral("xb")), DbText(r, QStringLiteral("dw"))};
    }
    DbFreeResult(r);
    return true;
}

QString MemberPickerAccount(int entryDialogMode, const QString& entryAccount, const QString& userType,
                            const QString& userName)
{
    if ((entryDialogMode == 3 || entryDialogMode == 4) && userType == QLatin1String("1"))
        return userName;
    return entryAccount;
}
