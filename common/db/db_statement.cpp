/*
 * Builds statements from literal text, checked names and administrator SQL, binds typed values to
 * `?` placeholders, and writes the final text only after scanning it again. Each bound value is
 * kept as text with a flag saying whether it is quoted, and the first reason for refusal sticks in
 * m_refused and blocks sending. Joining pieces appends their texts, values and placeholder counts,
 * while error() and sql() rescan the whole text. DbExecute, DbSelect and DbSelectBatch check ok()
 * before handing the written text to the text-level entry points.
 */
#include "common/db/db_statement.h"

#include "common/db/db_scan.h"
#include "common/db/db_sql_text.h"
#include "common/db/typed_text.h"

#include <algorithm>

namespace {
QList<qsizetype> placeholderPositions(const QString& sql) { return DbScanSql(sql).placeholders; }
}

// The unnamed int only sets this private constructor apart from the deleted QString one; the
// placeholder count comes from one scan of the text.
DbStatement::DbStatement(const QString& sql, int)
    : m_sql(sql), m_placeholders(int(placeholderPositions(sql).size()))
{
}

bool DbIdentifier::ok() const
{
    if (m_name.isEmpty())
        return false;
    for (QChar ch : m_name) {
        const char16_t u = ch.unicode();
        // Only ASCII letters, digits and '_' pass; any other character, a Chinese letter included,
        // makes the name fail, and so does an empty name.
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'))
            return false;
    }
    return true;
}

DbStatement::DbStatement(const DbIdentifier& name) : m_sql(name.name())
{
    // The bad name still becomes the statement's text; the refusal recorded here is what error()
    // returns first and what keeps sql() empty.
    if (!name.ok())
        m_refused = QStringLiteral("\"%1\" is no name a statement may hold").arg(name.name());
}

// An administrator's text ends its own line: a trailing line comment
// ("cj11 desc -- 总分优先") must not swallow what the statement goes on with.
DbStatement::DbStatement(const DbAdminSql& sql)
    : DbStatement(DbScanSql(sql.text()).endsInLineComment ? sql.text() + QLatin1Char('\n') : sql.text(), 0)
{
}

DbStatement& DbStatement::text(const QString& value)
{
    m_values.append({true, value});
    return *this;
}

DbStatement& DbStatement::integer(qint64 value)
{
    m_values.append({false, QString::number(value)});
    return *this;
}

DbStatement& DbStatement::real(double value)
{
    bool good = false;
    // Seventeen significant digits let the text read back as the same double; the value is
    // appended even when refused, so later values keep their 1-based numbers in messages.
    const QString t = DbNumberText(QString::number(value, 'g', 17), &good);
    // Only the first refusal is kept; the number is the value's 1-based position, so a bad third
    // value reads "value 3".
    if (!good && m_refused.isEmpty())
        m_refused = QStringLiteral("value %1 is not a number a real column can hold")
                       .arg(m_values.size() + 1);
    m_values.append({false, t});
    return *this;
}

DbStatement& DbStatement::number(const QString& typed, bool integerOnly)
{
    bool good = false;
    const QString t = DbNumberText(typed, &good, integerOnly);
    if (!good && m_refused.isEmpty())
        m_refused = QStringLiteral("value %1 (\"%2\") is not a number")
                       .arg(m_values.size() + 1)
                       .arg(typed);
    m_values.append({false, t});
    return *this;
}

DbStatement& DbStatement::amount(const QString& typed)
{
    bool good = false;
    const QString t = DbAmountText(typed, &good);
    if (!good && m_refused.isEmpty())
        m_refused = QStringLiteral("value %1 (\"%2\") is not an amount").arg(m_values.size() + 1).arg(typed);
    m_values.append({false, t});
    return *this;
}

DbStatement& DbStatement::date(const QDateTime& value, int code)
{
    // An invalid date binds an unquoted NULL in its placeholder's place, not a quoted empty text.
    if (!value.isValid())
        return null();
    m_values.append({true, DbDateText(value, code)});
    return *this;
}

DbStatement& DbStatement::null()
{
    m_values.append({false, QStringLiteral("NULL")});
    return *this;
}

DbStatement& DbStatement::operator+=(const DbStatement& piece)
{
    // The piece's values follow those already bound: a placeholder of this
    // statement still waiting for its value would take one of the piece's.
    if (m_refused.isEmpty() && !piece.m_values.isEmpty() && m_values.size() != m_placeholders)
        m_refused = QStringLiteral("a piece was joined while %1 of %2 placeholders had a value")
                       .arg(m_values.size())
                       .arg(m_placeholders);
    // A piece's own refusal is taken only when this statement has none yet, so the earliest reason
    // survives a chain of joins.
    if (m_refused.isEmpty())
        m_refused = piece.m_refused;
    m_sql += piece.m_sql;
    m_values += piece.m_values;
    // Counted piece by piece: a statement grown from many pieces is not read
    // again at each one. The whole text is read once more when it is written
    // out (error(), sql()), so a piece that opened a quote or a comment the
    // next one closes cannot misplace a value.
    m_placeholders += piece.m_placeholders;
    return *this;
}


// m_placeholders is left out because it follows from the text.
bool DbStatement::operator==(const DbStatement& other) const
{
    return m_sql == other.m_sql && m_values == other.m_values && m_refused == other.m_refused;
}

bool DbStatement::ok() const { return error().isEmpty(); }

QString DbStatement::error() const
{
    if (!m_refused.isEmpty())
        return m_refused;
    // The checks run in order: a stored refusal, then a `?` inside a comment, then the count of
    // values against the placeholders found by this fresh scan.
    const DbSqlScan scan = DbScanSql(m_sql);
    if (scan.placeholderInComment)
        return QStringLiteral("a placeholder inside a comment: not sent");
    const qsizetype placeholders = scan.placeholders.size();
    if (m_values.size() != placeholders)
        return QStringLiteral("%1 placeholders but %2 values").arg(placeholders).arg(m_values.size());
    return QString();
}

QString DbStatement::sql(DbConn* conn) const
{
    const DbSqlScan scan = DbScanSql(m_sql);
    const QList<qsizetype>& positions = scan.placeholders;
    // Any failure gives an empty string, so callers check ok() first rather than sending the empty
    // text.
    if (!m_refused.isEmpty() || scan.placeholderInComment || positions.size() != m_values.size())
        return QString();
    QString out;
    out.reserve(m_sql.size() + m_values.size() * 16);
    qsizetype from = 0;
    int n = 0;
    for (qsizetype at : positions) {
        out += QStringView(m_sql).mid(from, at - from);
        const Value& v = m_values[n++];
        if (v.quoted)
            out += QLatin1Char('\'') + DbQuote(v.text, conn) + QLatin1Char('\'');
        else
            out += v.text;
        // Each position is the index of a `?`, which the next copy skips; "a=? and b=?" bound with
        // text "x" and integer 5 becomes "a='x' and b=5".
        from = at + 1;
    }
    out += QStringView(m_sql).mid(from);
    return out;
}

// Applies the same checks as sql(), but quotes without any connection.
QString DbStatement::shown() const { return sql(nullptr); }

DbStatement operator+(DbStatement head, const DbStatement& piece) { return head += piece; }
DbStatement operator+(DbStatement head, const DbIdentifier& name) { return head += name; }

DbStatement DbJoin(const QList<DbStatement>& pieces, const DbStatement& separator)
{
    DbStatement out;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            out += separator;
        out += pieces[i];
    }
    return out;
}

DbStatement DbMarks(int count)
{
    DbStatement out;
    for (int i = 0; i < count; ++i)
        out += i == 0 ? DbStatement("?") : DbStatement(",?");
    return out;
}

DbStatement DbNameList(const QStringList& names)
{
    QList<DbStatement> pieces;
    for (const QString& name : names)
        pieces << DbStatement(DbIdentifier(name));
    // One bad name refuses the joined list, since each join carries the first refusal forward.
    return DbJoin(pieces, ",");
}

QString DbLikeContains(const QString& typed)
{
    QString escaped;
    escaped.reserve(typed.size() + 2);
    for (QChar ch : typed) {
        // DbLikeContains("50%") gives "%50!%%": the typed '%' is escaped, and the outer ones match
        // any text.
        if (ch == QLatin1Char('!') || ch == QLatin1Char('%') || ch == QLatin1Char('_'))
            escaped += QLatin1Char('!');
        escaped += ch;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

bool DbExecute(DbConn* conn, const DbStatement& statement)
{
    if (!conn || !statement.ok())
        return false;
    return DbExecuteSql(conn, statement.sql(conn));
}

DbRows DbSelect(DbConn* conn, const DbStatement& statement)
{
    if (!conn || !statement.ok())
        return DbRows();
    return DbRows(DbQuerySql(conn, statement.sql(conn)));
}

std::vector<DbRows> DbSelectBatch(DbConn* conn, const QList<DbStatement>& statements)
{
    std::vector<DbRows> out;
    out.reserve(size_t(statements.size()));
    QStringList texts;
    for (const DbStatement& st : statements)
        texts << st.sql(conn);
    const bool allOk = conn && std::all_of(statements.begin(), statements.end(),
                                           [](const DbStatement& st) { return st.ok(); });
    // With no connection or any refused statement nothing is sent, and each statement gets a
    // DbRows made from nullptr.
    const QList<DbRes*> results = allOk ? DbQueryBatch(conn, texts) : QList<DbRes*>(statements.size(), nullptr);
    for (DbRes* r : results)
        out.emplace_back(r);
    return out;
}
