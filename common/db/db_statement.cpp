#include "common/db/db_statement.h"

#include "common/db/db_scan.h"
#include "common/db/db_sql_text.h"
#include "common/db/typed_text.h"

#include <algorithm>

namespace {
QList<qsizetype> placeholderPositions(const QString& sql) { return DbScanSql(sql).placeholders; }
}

DbStatement::DbStatement(const QString& sql, int)
    : sql_(sql), placeholders_(int(placeholderPositions(sql).size()))
{
}

bool DbIdentifier::ok() const
{
    if (name_.isEmpty())
        return false;
    for (QChar ch : name_) {
        const char16_t u = ch.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'))
            return false;
    }
    return true;
}

DbStatement::DbStatement(const DbIdentifier& name) : sql_(name.name())
{
    if (!name.ok())
        refused_ = QStringLiteral("\"%1\" is no name a statement may hold").arg(name.name());
}

DbStatement::DbStatement(const DbAdminSql& sql) : DbStatement(sql.text(), 0) {}

DbStatement& DbStatement::text(const QString& value)
{
    values_.append({true, value});
    return *this;
}

DbStatement& DbStatement::integer(qint64 value)
{
    values_.append({false, QString::number(value)});
    return *this;
}

DbStatement& DbStatement::real(double value)
{
    bool good = false;
    const QString t = DbNumberText(QString::number(value, 'g', 17), &good);
    if (!good && refused_.isEmpty())
        refused_ = QStringLiteral("value %1 is not a number a real column can hold")
                       .arg(values_.size() + 1);
    values_.append({false, t});
    return *this;
}

DbStatement& DbStatement::number(const QString& typed, bool integerOnly)
{
    bool good = false;
    const QString t = DbNumberText(typed, &good, integerOnly);
    if (!good && refused_.isEmpty())
        refused_ = QStringLiteral("value %1 (\"%2\") is not a number")
                       .arg(values_.size() + 1)
                       .arg(typed);
    values_.append({false, t});
    return *this;
}

DbStatement& DbStatement::amount(const QString& typed)
{
    bool good = false;
    const QString t = DbAmountText(typed, &good);
    if (!good && refused_.isEmpty())
        refused_ = QStringLiteral("value %1 (\"%2\") is not an amount").arg(values_.size() + 1).arg(typed);
    values_.append({false, t});
    return *this;
}

DbStatement& DbStatement::date(const QDateTime& value, int code)
{
    if (!value.isValid())
        return null();
    values_.append({true, DbDateText(value, code)});
    return *this;
}

DbStatement& DbStatement::null()
{
    values_.append({false, QStringLiteral("NULL")});
    return *this;
}

DbStatement& DbStatement::operator+=(const DbStatement& piece)
{
    // The piece's values follow those already bound: a placeholder of this
    // statement still waiting for its value would take one of the piece's.
    if (refused_.isEmpty() && !piece.values_.isEmpty() && values_.size() != placeholders_)
        refused_ = QStringLiteral("a piece was joined while %1 of %2 placeholders had a value")
                       .arg(values_.size())
                       .arg(placeholders_);
    if (refused_.isEmpty())
        refused_ = piece.refused_;
    sql_ += piece.sql_;
    values_ += piece.values_;
    // Counted piece by piece: a statement grown from many pieces is not read
    // again at each one. The whole text is read once more when it is written
    // out (error(), sql()), so a piece that opened a quote or a comment the
    // next one closes cannot misplace a value.
    placeholders_ += piece.placeholders_;
    return *this;
}


bool DbStatement::operator==(const DbStatement& other) const
{
    return sql_ == other.sql_ && values_ == other.values_ && refused_ == other.refused_;
}

bool DbStatement::ok() const { return error().isEmpty(); }

QString DbStatement::error() const
{
    if (!refused_.isEmpty())
        return refused_;
    const qsizetype placeholders = placeholderPositions(sql_).size();
    if (values_.size() != placeholders)
        return QStringLiteral("%1 placeholders but %2 values").arg(placeholders).arg(values_.size());
    return QString();
}

QString DbStatement::sql(DbConn* conn) const
{
    const QList<qsizetype> positions = placeholderPositions(sql_);
    if (!refused_.isEmpty() || positions.size() != values_.size())
        return QString();
    QString out;
    out.reserve(sql_.size() + values_.size() * 16);
    qsizetype from = 0;
    int n = 0;
    for (qsizetype at : positions) {
        out += QStringView(sql_).mid(from, at - from);
        const Value& v = values_[n++];
        if (v.quoted)
            out += QLatin1Char('\'') + DbQuote(v.text, conn) + QLatin1Char('\'');
        else
            out += v.text;
        from = at + 1;
    }
    out += QStringView(sql_).mid(from);
    return out;
}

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
    return DbJoin(pieces, ",");
}

QString DbLikeContains(const QString& typed)
{
    QString escaped;
    escaped.reserve(typed.size() + 2);
    for (QChar ch : typed) {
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
    const QList<DbRes*> results = allOk ? DbQueryBatch(conn, texts) : QList<DbRes*>(statements.size(), nullptr);
    for (DbRes* r : results)
        out.emplace_back(r);
    return out;
}
