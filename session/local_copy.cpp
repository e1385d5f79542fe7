/*
 * Writes a new keyed SQLite file that holds the accounts and the enabled-category tables copied
 * from the central database. A static table list gives each local table, the server SELECT that
 * fills it and its typed columns. createTables builds the schema from that list, and copyTable
 * inserts each source row through one prepared statement with bound values. For the account table,
 * clear passwords are first hashed in a batch, written back to the server and substituted row by
 * row. WriteLocalCopy runs every copy in one transaction and records the inserted count per table
 * in list order.
 */
#include "session/local_copy.h"

#include "common/db/db_rows.h"
#include "common/db/db_statement.h"
#include "common/db/passwords.h"
#include "session/login_queries.h"

#include <QFile>
#include <QHash>
#include <sqlite3.h>

namespace {
enum class Kind { Text, Number, Real, Date };
struct Column {
    const char* name;
    Kind kind;
};
struct LocalTable {
    const char* name;
    DbStatement source;
    QList<Column> columns;
};

// Short aliases that keep the column lists below readable.
constexpr Kind T = Kind::Text, N = Kind::Number, R = Kind::Real, D = Kind::Date;

// The order of this list is the order of LocalCopyResult::Rows. Index 0 must stay the accounts,
// because WriteLocalCopy gives up only when that table fails. Every column listed is read by name
// from the source rows.
const QList<LocalTable>& localTables()
{
    static const QList<LocalTable> tables{
        {"bd_yhb", "select * from wlh_yhb where yhm<>'admin'",
         {{"yhm", T}, {"mm", T}, {"yhlx", T}, {"xm", T}, {"xb", T}, {"lxdh", T}, {"gzdw", T},
          {"dwdz", T}, {"dwdh", T}, {"dzyj", T}, {"qq", T}, {"sfsh", T}, {"sqrq", D}, {"dlrq", D},
          {"bz", T}}},
        {"bd_mxlb", "select * from wlh_mxlb where sfqy='Y' order by scrq,lbdm",
         {{"lbdm", T}, {"lbmc", T}, {"sfqy", T}, {"qsrq", D}, {"jsrq", D}, {"zdxzxm", N}}},
        {"bd_mxxm",
         "select wlh_mxxm.* from wlh_mxlb,wlh_mxxm where wlh_mxlb.lbdm=wlh_mxxm.lbdm and sfqy='Y'",
         {{"lbdm", T},   {"lbmc", T},  {"mxxm", T},   {"xmmc", T},   {"xmpl", T},   {"tzbz", T},
          {"xmdyzb", N}, {"bz", T},    {"cjs", N},    {"lc", N},     {"lrfs", N},   {"cjbt", T},
          {"cjgs", T},   {"pmfs", T},  {"jjbl1", R},  {"jjbl2", R},  {"jjbl3", R},  {"sftt", T},
          {"hhtt", N},   {"boytt", N}, {"girltt", N}, {"ljxzxm", T}, {"user1", T},  {"user2", T}}},
        {"bd_bmxxb",
         "select wlh_bmxxb.* from wlh_mxlb,wlh_bmxxb where wlh_mxlb.lbdm=wlh_bmxxb.mxlb and sfqy='Y'",
         {{"yhm", T},     {"xx", T},      {"xxdz", T},    {"yb", T},      {"lxdh", T},
          {"mxlb", T},    {"zb", N},      {"yjcsrs", N},  {"csrs", N},    {"ldxm", T},
          {"lddh", T},    {"jlxm", T},    {"jldh", T},    {"ldbzsrs", N}, {"ldbzsts", N},
          {"ldgzsrs", N}, {"ldgzsts", N}, {"xsbzsrs", N}, {"xsbzsts", N}, {"xsgzsrs", N},
          {"xsgzsts", N}, {"dddw", T},    {"user1", T},   {"user2", T},   {"user3", N},
          {"user4", T},   {"user5", T},   {"user6", N}}},
        {"bd_xsbm",
         "select wlh_xsbm.* from wlh_mxlb,wlh_xsbm where wlh_mxlb.lbdm=wlh_xsbm.lbdm and sfqy='Y'",
         {{"yhm", T}, {"xsxm", T}, {"xb", T}, {"sfzh", T}, {"zb", N}, {"lbdm", T}, {"mxxm", T},
          {"xmpl", T}, {"tzbz", T}, {"fdy", T}, {"user1", T}, {"user2", T}, {"user3", N},
          {"user4", N}}},
    };
    return tables;
}

// Date columns fall to the default and are stored as TEXT, written by LocalCopyDateText.
const char* sqlType(Kind kind)
{
    switch (kind) {
    case Kind::Number: return "INTEGER";
    case Kind::Real: return "REAL";
    default: return "TEXT";
    }
}

bool exec(sqlite3* db, const QString& sql)
{
    // No error message is collected; callers see only true or false.
    return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool createTables(sqlite3* db)
{
    for (const LocalTable& t : localTables()) {
        QStringList columns;
        for (const Column& c : t.columns)
            columns << QLatin1String(c.name) + QLatin1Char(' ') + QLatin1String(sqlType(c.kind));
        // A failed create stops at once with false, and the tables made before it stay in the
        // file.
        if (!exec(db, QStringLiteral("create table ") + QLatin1String(t.name) + QLatin1Char('(')
                          + columns.join(QLatin1Char(',')) + QLatin1Char(')')))
            return false;
    }
    return true;
}

// The clear passwords of the account rows, hashed, by row number. A row
// whose password cannot be hashed is missing (it is not copied). The hashes
// are kept on the server too, where the row still holds that clear text.
QHash<qint64, QString> hashClearPasswords(DbConn* conn, DbRows& accounts,
                                          const std::function<void(int, int)>& hashed)
{
    QList<qint64> rows;
    QList<ClearPasswordHash> clear;
    // Rows are reached by position through seek, so the keys of the returned hash are the same row
    // numbers that copyTable seeks to later. Empty passwords and passwords that are already hashes
    // are skipped.
    for (qint64 i = 0; i < accounts.count(); ++i) {
        accounts.seek(i);
        const QString mm = accounts.text(QStringLiteral("mm"));
        if (mm.isEmpty() || IsPasswordHash(mm))
            continue;
        rows << i;
        clear << ClearPasswordHash{accounts.text(QStringLiteral("yhm")), accounts.text(QStringLiteral("yhlx")), mm, {}};
    }
    QHash<qint64, QString> out;
    if (clear.isEmpty())
        return out;
    QStringList plains;
    for (const ClearPasswordHash& c : clear)
        plains << c.clear;
    // hashed is called once with 0 before any work, so a progress display learns the total, and
    // then from the PasswordHashes callback. Example: 3 clear passwords give (0,3), then counts as
    // they are reported, up to 3 of 3.
    const int total = int(plains.size());
    if (hashed)
        hashed(0, total);
    const QStringList hashes = PasswordHashes(plains, [&](int done) {
        if (hashed)
            hashed(done, total);
    });
    QList<ClearPasswordHash> made;
    for (qsizetype i = 0; i < clear.size(); ++i) {
        // An empty hash leaves that row out of the result, so bindRow later refuses the row and it
        // is not copied.
        if (hashes.at(i).isEmpty())
            continue;
        out.insert(rows.at(i), hashes.at(i));
        made << clear.at(i);
        made.last().hash = hashes.at(i);
    }
    // A failure here only means the next copy hashes them again.
    ReplaceClearPasswords(conn, made);
    return out;
}

void bindText(sqlite3_stmt* st, int index, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the QByteArray is
    // destroyed when bindText returns.
    sqlite3_bind_text(st, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
}

// Binds the current row's value of every column (`password` in place of a
// clear mm); false when the row must be skipped.
bool bindRow(sqlite3_stmt* st, const LocalTable& t, const DbRows& r, const QString* password)
{
    // Parameters are numbered from 1 in column order, matching the insert that copyTable builds.
    for (int i = 0; i < t.columns.size(); ++i) {
        const Column& c = t.columns[i];
        const QString name = QLatin1String(c.name);
        switch (c.kind) {
        case Kind::Text: {
            QString value = r.text(name);
            // Only a non-empty mm that is not a hash is replaced; empty values and hashes are
            // copied as they are.
            if (name == QLatin1String("mm") && !value.isEmpty() && !IsPasswordHash(value)) {
                if (!password)
                    return false;   // no hash could be made: never copied in clear
                value = *password;
            }
            bindText(st, i + 1, value);
            break;
        }
        case Kind::Number:
            sqlite3_bind_int64(st, i + 1, r.toInt64(name));
            break;
        case Kind::Real:
            sqlite3_bind_double(st, i + 1, double(r.toFloat(name)));
            break;
        case Kind::Date: {
            // An invalid date, such as a dlrq that was never set, is stored as NULL rather than as
            // text.
            const QDateTime value = r.toDateTime(name);
            if (value.isValid())
                bindText(st, i + 1, LocalCopyDateText(value));
            else
                sqlite3_bind_null(st, i + 1);
            break;
        }
        }
    }
    return true;
}

// Copies the rows of one table (`passwords` by row number for the accounts);
// -1 when its source statement fails.
int copyTable(sqlite3* db, DbConn* conn, const LocalTable& t, const std::function<void(int, int)>& hashed)
{
    DbRows r = DbSelect(conn, t.source);
    // Only a failed source read gives -1; a table that reads but inserts nothing gives 0.
    if (!r)
        return -1;
    const QHash<qint64, QString> passwords =
        QLatin1String(t.name) == QLatin1String("bd_yhb") ? hashClearPasswords(conn, r, hashed) : QHash<qint64, QString>();
    QStringList names, marks;
    for (const Column& c : t.columns) {
        names << QLatin1String(c.name);
        marks << QStringLiteral("?");
    }
    const QByteArray sql = (QStringLiteral("insert into ") + QLatin1String(t.name) + QLatin1Char('(')
                            + names.join(QLatin1Char(',')) + ") values ("
                            + marks.join(QLatin1Char(',')) + QLatin1Char(')'))
                               .toUtf8();
    sqlite3_stmt* st = nullptr;
    int inserted = 0;
    // If prepare fails, inserted stays 0 and the table is reported with no rows.
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
        for (qint64 i = 0; i < r.count(); ++i) {
            r.seek(i);
            // reset and clear_bindings prepare the single statement for the next row, so no value
            // from the previous row stays bound.
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            const auto password = passwords.constFind(i);
            // A refused row or a failed step is simply not counted, and the loop goes on with the
            // next row.
            if (bindRow(st, t, r, password == passwords.constEnd() ? nullptr : &*password)
                && sqlite3_step(st) == SQLITE_DONE)
                ++inserted;
        }
        sqlite3_finalize(st);
    }
    return inserted;
}
}

bool LocalCopyResult::Complete() const
{
    // Every table counts, so one empty table makes the copy incomplete even when Written is true.
    for (int n : Rows)
        if (n <= 0)
            return false;
    return true;
}

QString LocalCopyDateText(const QDateTime& value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    // The date and time are taken in the value's own time spec, and no zone is written.
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(d.year())
        .arg(d.month())
        .arg(d.day())
        .arg(t.hour())
        .arg(t.minute())
        .arg(t.second());
}

LocalCopyResult WriteLocalCopy(DbConn* conn, const QString& path, const QString& key,
                               const std::function<void(int hashed, int toHash)>& hashed)
{
    LocalCopyResult result;
    // Each early return leaves Written false and every Rows entry zero.
    if (!conn || path.isEmpty() || key.isEmpty())
        return result;
    // A new file every time: an earlier copy is replaced, never added to.
    if (QFile::exists(path) && !QFile::remove(path))
        return result;
    // The copy holds every account: it is made readable by its owner only
    // before anything is written into it (the engine's journal takes the
    // file's mode). A file that appears at the path meanwhile is not used.
    {
        QFile created(path);
        // NewOnly fails if a file appeared after the remove, so such a file is never opened.
        if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return result;
    }

    sqlite3* db = nullptr;
    const QByteArray file = QFile::encodeName(path);
    // SQLITE_OPEN_READWRITE without SQLITE_OPEN_CREATE opens only the file just made.
    // sqlite3_close is still called, because a failed open can still return a handle.
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return result;
    }
    const QByteArray k = key.toUtf8();
    // The key is set before any table is created, so the schema and the rows are written under it.
    if (sqlite3_key(db, k.constData(), k.size()) != SQLITE_OK || !createTables(db)) {
        sqlite3_close(db);
        return result;
    }

    // All tables are copied inside one transaction, committed once at the end.
    exec(db, QStringLiteral("begin"));
    const QList<LocalTable>& tables = localTables();
    for (int i = 0; i < tables.size(); ++i) {
        const int n = copyTable(db, conn, tables[i], hashed);
        // A failure reading any later table only records 0 rows for it. A failure on the accounts
        // ends the copy with Written false, after the empty tables have been committed.
        if (n < 0 && i == 0) {
            // Without the accounts nothing is reported; the file keeps its empty tables.
            exec(db, QStringLiteral("commit"));
            sqlite3_close(db);
            return result;
        }
        result.Rows[i] = qMax(n, 0);
    }
    // Written reports only whether the final commit succeeded.
    result.Written = exec(db, QStringLiteral("commit"));
    sqlite3_close(db);
    return result;
}
