/*
 * Reads a unit's members from wlh_hyb, keeping those whose user3 is the account and, when given,
 * whose name contains the trimmed part. MemberPickerAccount chooses which account the picker
 * lists.
 */
#include "registration/member_picker_queries.h"

#include "common/db/db_statement.h"

bool PickerMembers(DbConn* conn, const QString& account, const QString& namePart, QList<PickerMember>* members)
{
    members->clear();
    const QString part = namePart.trimmed();
    // An empty part lists every member of the unit.
    DbStatement st = "select hyh,xm,xb,dw from wlh_hyb where user3=? and "
                     + (part.isEmpty() ? DbStatement(" 1=1 ") : DbStatement(" xm like ?") + kDbLikeEscape);
    st.text(account);
    if (!part.isEmpty())
        st.text(DbLikeContains(part));
    DbRows r = DbSelect(conn, st);
    if (!r.ok())
        return false;
    while (r.next())
        *members << PickerMember{r.text(QStringLiteral("hyh")), r.text(QStringLiteral("xm")),
                                 r.text(QStringLiteral("xb")), r.text(QStringLiteral("dw"))};
    return true;
}

QString MemberPickerAccount(int entryDialogMode, const QString& entryAccount, const QString& userType,
                            const QString& userName)
{
    // For example, mode 3 or 4 with user type "1" lists the user's own members; any other mode or
    // user type lists the entry account's members.
    if ((entryDialogMode == 3 || entryDialogMode == 4) && userType == QLatin1String("1"))
        return userName;
    return entryAccount;
}
