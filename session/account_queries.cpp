#include "session/account_queries.h"

#include "common/db/db.h"
#include "common/db/session.h"

namespace {
const char* const kTable = "wlh_yhb";

QString nameCondition(const QString& name)
{
    return QStringLiteral("yhm='") + Q(name) + QLatin1Char('\'');
}

// The assignments shared by insert and update, each value quoted.
QString detailAssignments(const AccountRecord& a)
{
    return QStringLiteral("yhlx='") + Q(a.Type) + QStringLiteral("',xm='") + Q(a.PersonName)
           + QStringLiteral("',gzdw='") + Q(a.Unit) + QStringLiteral("',dwdz='") + Q(a.UnitAddress)
           + QStringLiteral("',dwdh='") + Q(a.UnitPhone) + QStringLiteral("',lxdh='") + Q(a.Phone)
           + QStringLiteral("',dzyj='") + Q(a.Email) + QStringLiteral("',qq='") + Q(a.Qq)
           + QStringLiteral("',bz='") + Q(a.Remark) + QStringLiteral("',sfsh='") + Q(a.Reviewed)
           + QLatin1Char('\'');
}

AccountRecord readRow(DbRes* r)
{
    AccountRecord a;
    DbReadField(r, QStringLiteral("yhm"), a.Name);
    DbReadField(r, QStringLiteral("yhlx"), a.Type);
    DbReadField(r, QStringLiteral("xm"), a.PersonName);
    DbReadField(r, QStringLiteral("lxdh"), a.Phone);
    DbReadField(r, QStringLiteral("gzdw"), a.Unit);
    DbReadField(r, QStringLiteral("dwdz"), a.UnitAddress);
    DbReadField(r, QStringLiteral("dwdh"), a.UnitPhone);
    DbReadField(r, QStringLiteral("dzyj"), a.Email);
    DbReadField(r, QStringLiteral("qq"), a.Qq);
    DbReadField(r, QStringLiteral("bz"), a.Remark);
    DbReadField(r, QStringLiteral("sfsh"), a.Reviewed);
    DbReadField(r, QStringLiteral("sqrq"), a.AppliedAt);
    DbReadField(r, QStringLiteral("dlrq"), a.LastLogin);
    return a;
}

// An update that touched no row either found the values unchanged or found no
// account at all; only the second is a failure.
bool updatedExisting(const QString& name)
{
    return DbAffectedRows(Session::DbConnection) > 0 || AccountNameCount(name) > 0;
}

// Every column but the password.
const char* const kColumns = "yhm,yhlx,xm,lxdh,gzdw,dwdz,dwdh,dzyj,qq,bz,sfsh,sqrq,dlrq";

QList<AccountRecord> readAll(const QString& sql, bool* ok)
{
    QList<AccountRecord> out;
    DbRes* r = DbQuery(Session::DbConnection, sql);
    if (ok)
        *ok = r != nullptr;
    if (!r)
        return out;
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        out << readRow(r);
    }
    DbFreeResult(r);
    return out;
}
}

QList<AccountRecord> ReadUnitAccounts(const QString& condition, const QString& order, bool* ok)
{
    return readAll(QStringLiteral("select ") + QLatin1String(kColumns)
                       + QStringLiteral(" from wlh_yhb where yhlx='1' and ") + condition + order,
                   ok);
}

QString UnitSearchCondition(const QString& typed)
{
    return QStringLiteral(" gzdw like '%") + Q(typed) + QStringLiteral("%' ");
}

QString UnitSortOrder(int column, bool descending)
{
    QString field;
    switch (column) {
    case 5: field = QStringLiteral("xm"); break;
    case 6: field = QStringLiteral("gzdw"); break;
    case 13: field = QStringLiteral("sqrq"); break;
    case 14: field = QStringLiteral("dlrq"); break;
    default: return QString();
    }
    return QStringLiteral(" order by ") + field
           + (descending ? QStringLiteral(" desc") : QStringLiteral(" asc"));
}

QList<AccountRecord> ReadAdminAccounts(bool* ok)
{
    return readAll(QStringLiteral("select ") + QLatin1String(kColumns)
                       + QStringLiteral(" from wlh_yhb where (yhlx='2' or yhlx='3') and yhm<>'admin' "
                                        "order by sfsh,sqrq desc"),
                   ok);
}

QList<AccountRecord> ReadReviewStatus()
{
    return readAll(QStringLiteral("select gzdw,sfsh,sqrq from wlh_yhb where yhlx='1' "
                                  "order by sfsh,sqrq desc"),
                   nullptr);
}

int AccountNameCount(const QString& name)
{
    DbRes* r = DbQuery(Session::DbConnection,
                       QStringLiteral("select count(*) a from wlh_yhb where ") + nameCondition(name));
    if (!r)
        return -1;
    int count = -1;
    DbReadField(r, QStringLiteral("a"), count);
    DbFreeResult(r);
    return count;
}

bool ReadAccount(const QString& name, AccountRecord* out)
{
    bool ok = false;
    const QList<AccountRecord> rows =
        readAll(QStringLiteral("select ") + QLatin1String(kColumns)
                    + QStringLiteral(" from wlh_yhb where ") + nameCondition(name),
                &ok);
    if (!ok || rows.isEmpty())
        return false;
    *out = rows.first();
    return true;
}

bool InsertAccount(const AccountRecord& account, const QString& passwordHash)
{
    const QString appliedAt = DbDateText(account.AppliedAt, 12);
    if (passwordHash.isEmpty() || appliedAt.isEmpty())
        return false;
    return DbInsertRow(Session::DbConnection, QLatin1String(kTable),
                       QStringLiteral("yhm='") + Q(account.Name) + QStringLiteral("',mm='")
                           + Q(passwordHash) + QStringLiteral("',") + detailAssignments(account)
                           + QStringLiteral(",sqrq='") + appliedAt + QLatin1Char('\''));
}

bool UpdateAccount(const AccountRecord& account, const QString& newPasswordHash)
{
    QString assignments;
    if (!newPasswordHash.isEmpty())
        assignments = QStringLiteral("mm='") + Q(newPasswordHash) + QStringLiteral("',");
    assignments += detailAssignments(account);
    return DbUpdateRows(Session::DbConnection, QLatin1String(kTable), assignments,
                        nameCondition(account.Name))
           && updatedExisting(account.Name);
}

bool SetAccountReviewed(const QString& name, const QString& flag)
{
    return DbUpdateRows(Session::DbConnection, QLatin1String(kTable),
                        QStringLiteral("sfsh='") + Q(flag) + QLatin1Char('\''), nameCondition(name))
           && updatedExisting(name);
}

bool DeleteAccount(const QString& name)
{
    return DbDeleteRows(Session::DbConnection, QLatin1String(kTable), nameCondition(name));
}
