/*
 * Builds and runs the SQL for the wlh_yhb account table: reading lists and single accounts into
 * AccountRecord, inserting, updating, setting the approval flag and deleting. One table pairs text
 * columns with AccountRecord member pointers. It drives both the row reader and the assignment
 * builder, so adding a column there changes reads, inserts and updates together. Values go in as
 * bound parameters through DbStatement::text, while fixed fragments and ordering clauses are
 * concatenated. An update counts as successful only when the statement runs and the named account
 * still exists.
 */
#include "session/account_queries.h"

#include "common/db/db_statement.h"
#include "common/db/db_table_rows.h"

namespace {

// Every column but the password.
const char kSelectAccounts[] = "select yhm,yhlx,xm,lxdh,gzdw,dwdz,dwdh,dzyj,qq,bz,sfsh,sqrq,dlrq from wlh_yhb ";

// The text columns of an account row and the members they fill; shared by the
// readers and by insert and update.
struct TextColumn {
    // The column name in wlh_yhb, turned into an identifier or a read key at each use.
    const char* name;
    // The AccountRecord member that this column fills when reading and supplies when writing.
    QString AccountRecord::*member;
};
// yhm, mm and the two dates are not in this table. The key is set or matched separately, the
// password is written only by insert and update, and the dates are read and written through date
// conversions.
constexpr TextColumn kDetails[] = {
    {"yhlx", &AccountRecord::Type},      {"xm", &AccountRecord::PersonName},  {"gzdw", &AccountRecord::Unit},
    {"dwdz", &AccountRecord::UnitAddress}, {"dwdh", &AccountRecord::UnitPhone}, {"lxdh", &AccountRecord::Phone},
    {"dzyj", &AccountRecord::Email},     {"qq", &AccountRecord::Qq},          {"bz", &AccountRecord::Remark},
    {"sfsh", &AccountRecord::Reviewed},
};

// The detail columns with the account's values.
DbAssignments& assignDetails(DbAssignments& set, const AccountRecord& a)
{
    for (const TextColumn& c : kDetails)
        set.text(DbIdentifier(QLatin1String(c.name)), a.*c.member);
    return set;
}

DbStatement accountNamed(const QString& name) { return DbStatement("yhm=?").text(name); }

// Reads the row that r currently stands on, so the caller must already have advanced it with
// next().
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

QList<AccountRecord> readAll(DbConn* conn, const DbStatement& query, bool* ok)
{
    QList<AccountRecord> out;
    DbRows r = DbSelect(conn, query);
    // ok is optional. Callers that pass null, such as ReadReviewStatus, get an empty list on
    // failure with no way to tell it apart from no rows.
    if (ok)
        *ok = r.ok();
    while (r.next())
        out << readRow(r);
    return out;
}

// An update that touched no row either found the values unchanged or found no
// account at all; only the second is a failure.
bool updatedExisting(DbConn* conn, const QString& name)
{
    // Example: setting sfsh to "Y" on an account that already holds "Y" affects 0 rows, but the
    // count finds 1, so the result is true. For an account that is gone both values are 0 and the
    // result is false. A failed count of -1 also gives false.
    return DbAffectedRows(conn) > 0 || AccountNameCount(conn, name) > 0;
}
}

QList<AccountRecord> ReadUnitAccounts(DbConn* conn, const std::optional<QString>& unitContains, const DbStatement& order,
                                      bool* ok)
{
    if (!unitContains)
        return readAll(conn, DbStatement(kSelectAccounts) + "where yhlx='1' " + order, ok);
    // The search text becomes a bound LIKE parameter built by DbLikeContains, followed by the
    // kDbLikeEscape clause. The trailing space keeps the order fragment apart.
    return readAll(conn, (DbStatement(kSelectAccounts) + "where yhlx='1' and gzdw like ?" + kDbLikeEscape + " ")
                       .text(DbLikeContains(*unitContains))
                       + order,
                   ok);
}

DbStatement UsualUnitOrder() { return " order by sfsh,sqrq desc"; }

// Maps list column indexes to sort fields: 5 is xm, 6 gzdw, 13 sqrq and 14 dlrq. For example,
// column 13 with descending gives " order by sqrq desc". Any other column returns an empty
// statement.
DbStatement UnitSortOrder(int column, bool descending)
{
    DbStatement field;
    switch (column) {
    case 5: field = "xm"; break;
    case 6: field = "gzdw"; break;
    case 13: field = "sqrq"; break;
    case 14: field = "dlrq"; break;
    default: return DbStatement();
    }
    return " order by " + field + (descending ? DbStatement(" desc") : DbStatement(" asc"));
}

QList<AccountRecord> ReadAdminAccounts(DbConn* conn, bool* ok)
{
    return readAll(conn, DbStatement(kSelectAccounts)
                               + "where (yhlx='2' or yhlx='3') and yhm<>'admin' "
                                                "order by sfsh,sqrq desc",
                   ok);
}

QList<AccountRecord> ReadReviewStatus(DbConn* conn)
{
    return readAll(conn, DbStatement("select gzdw,sfsh,sqrq from wlh_yhb where yhlx='1' "
                                              "order by sfsh,sqrq desc"),
                   nullptr);
}

int AccountNameCount(DbConn* conn, const QString& name)
{
    DbRows r = DbSelect(conn, DbStatement("select count(*) a from wlh_yhb where yhm=?").text(name));
    // The value -1 separates a failed query from zero accounts; callers that test > 0 treat both
    // the same.
    return r.ok() && r.next() ? r.toInt(QStringLiteral("a")) : -1;
}

bool ReadAccount(DbConn* conn, const QString& name, AccountRecord* out)
{
    bool ok = false;
    const QList<AccountRecord> rows = readAll(conn, (DbStatement(kSelectAccounts) + "where yhm=?").text(name), &ok);
    // A failed read and a missing account both return false and leave *out unchanged.
    if (!ok || rows.isEmpty())
        return false;
    *out = rows.first();
    return true;
}

bool InsertAccount(DbConn* conn, const AccountRecord& account, const QString& passwordHash)
{
    // An invalid application date is refused as well, since sqrq is always written here.
    if (passwordHash.isEmpty() || !account.AppliedAt.isValid())
        return false;
    DbAssignments set;
    set.text("yhm", account.Name).text("mm", passwordHash);
    assignDetails(set, account).date("sqrq", account.AppliedAt, 12);
    return DbInsertRow(conn, "wlh_yhb", set);
}

bool UpdateAccount(DbConn* conn, const AccountRecord& account, const QString& newPasswordHash)
{
    const bool newPassword = !newPasswordHash.isEmpty();
    DbAssignments set;
    if (newPassword)
        set.text("mm", newPasswordHash);
    assignDetails(set, account);
    // The name is only the match condition and never an assignment, so an update cannot rename an
    // account.
    return DbUpdateRows(conn, "wlh_yhb", set, accountNamed(account.Name)) && updatedExisting(conn, account.Name);
}

bool SetAccountReviewed(DbConn* conn, const QString& name, const QString& flag)
{
    return DbUpdateRows(conn, "wlh_yhb", DbAssignments().text("sfsh", flag), accountNamed(name))
           && updatedExisting(conn, name);
}

bool DeleteAccount(DbConn* conn, const QString& name)
{
    // Unlike the updates, success here does not check that a row existed.
    return DbDeleteRows(conn, "wlh_yhb", accountNamed(name));
}
