#include "session/account_queries.h"

#include "common/db/db_statement.h"
#include "common/db/session.h"

namespace {
DbConn* conn() { return Session::DbConnection; }

// Every column but the password.
const QString kSelectAccounts =
    QStringLiteral("select yhm,yhlx,xm,lxdh,gzdw,dwdz,dwdh,dzyj,qq,bz,sfsh,sqrq,dlrq from wlh_yhb ");

// The text columns of an account row and the members they fill; shared by the
// readers and by insert and update.
struct TextColumn {
    const char* name;
    QString AccountRecord::*member;
};
constexpr TextColumn kDetails[] = {
    {"yhlx", &AccountRecord::Type},      {"xm", &AccountRecord::PersonName},  {"gzdw", &AccountRecord::Unit},
    {"dwdz", &AccountRecord::UnitAddress}, {"dwdh", &AccountRecord::UnitPhone}, {"lxdh", &AccountRecord::Phone},
    {"dzyj", &AccountRecord::Email},     {"qq", &AccountRecord::Qq},          {"bz", &AccountRecord::Remark},
    {"sfsh", &AccountRecord::Reviewed},
};

// "yhlx=?,xm=?,...": the assignments of the detail columns, each a placeholder.
QString detailAssignments()
{
    QStringList parts;
    for (const TextColumn& c : kDetails)
        parts << QLatin1String(c.name) + QStringLiteral("=?");
    return parts.join(QLatin1Char(','));
}

DbStatement& bindDetails(DbStatement& st, const AccountRecord& a)
{
    for (const TextColumn& c : kDetails)
        st.text(a.*c.member);
    return st;
}

AccountRecord readRow(const DbRows& r)
{
    AccountRecord a;
    a.Name = r.text(QStringLiteral("yhm"));
    for (const TextColumn& c : kDetails)
        a.*c.member = r.text(QLatin1String(c.name));
    a.AppliedAt = r.toDateTime(QStringLiteral("sqrq"));
    a.LastLogin = r.toDateTime(QStringLiteral("dlrq"));
    return a;
}

QList<AccountRecord> readAll(const DbStatement& query, bool* ok)
{
    QList<AccountRecord> out;
    DbRows r = DbSelect(conn(), query);
    if (ok)
        *ok = r.ok();
    while (r.next())
        out << readRow(r);
    return out;
}

// An update that touched no row either found the values unchanged or found no
// account at all; only the second is a failure.
bool updatedExisting(const QString& name)
{
    return DbAffectedRows(conn()) > 0 || AccountNameCount(name) > 0;
}
}

QList<AccountRecord> ReadUnitAccounts(const std::optional<QString>& unitContains, const QString& order, bool* ok)
{
    if (!unitContains)
        return readAll(DbStatement(kSelectAccounts + QStringLiteral("where yhlx='1' ") + order), ok);
    return readAll(DbStatement(kSelectAccounts + QStringLiteral("where yhlx='1' and gzdw like ?")
                               + QLatin1String(kDbLikeEscape) + QLatin1Char(' ') + order)
                       .text(DbLikeContains(*unitContains)),
                   ok);
}

QString UsualUnitOrder() { return QStringLiteral(" order by sfsh,sqrq desc"); }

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
    return readAll(DbStatement(kSelectAccounts
                               + QStringLiteral("where (yhlx='2' or yhlx='3') and yhm<>'admin' "
                                                "order by sfsh,sqrq desc")),
                   ok);
}

QList<AccountRecord> ReadReviewStatus()
{
    return readAll(DbStatement(QStringLiteral("select gzdw,sfsh,sqrq from wlh_yhb where yhlx='1' "
                                              "order by sfsh,sqrq desc")),
                   nullptr);
}

int AccountNameCount(const QString& name)
{
    DbRows r = DbSelect(conn(), DbStatement(QStringLiteral("select count(*) a from wlh_yhb where yhm=?")).text(name));
    return r.ok() && r.next() ? r.toInt(QStringLiteral("a")) : -1;
}

bool ReadAccount(const QString& name, AccountRecord* out)
{
    bool ok = false;
    const QList<AccountRecord> rows = readAll(DbStatement(kSelectAccounts + QStringLiteral("where yhm=?")).text(name), &ok);
    if (!ok || rows.isEmpty())
        return false;
    *out = rows.first();
    return true;
}

bool InsertAccount(const AccountRecord& account, const QString& passwordHash)
{
    if (passwordHash.isEmpty() || !account.AppliedAt.isValid())
        return false;
    DbStatement st(QStringLiteral("insert into wlh_yhb set yhm=?,mm=?,") + detailAssignments()
                   + QStringLiteral(",sqrq=?"));
    st.text(account.Name).text(passwordHash);
    bindDetails(st, account).date(account.AppliedAt, 12);
    return DbRun(conn(), st);
}

bool UpdateAccount(const AccountRecord& account, const QString& newPasswordHash)
{
    const bool newPassword = !newPasswordHash.isEmpty();
    DbStatement st(QStringLiteral("update wlh_yhb set ") + (newPassword ? QStringLiteral("mm=?,") : QString())
                   + detailAssignments() + QStringLiteral(" where yhm=?"));
    if (newPassword)
        st.text(newPasswordHash);
    bindDetails(st, account).text(account.Name);
    return DbRun(conn(), st) && updatedExisting(account.Name);
}

bool SetAccountReviewed(const QString& name, const QString& flag)
{
    return DbRun(conn(), DbStatement(QStringLiteral("update wlh_yhb set sfsh=? where yhm=?")).text(flag).text(name))
           && updatedExisting(name);
}

bool DeleteAccount(const QString& name)
{
    return DbRun(conn(), DbStatement(QStringLiteral("delete from wlh_yhb where yhm=?")).text(name));
}
