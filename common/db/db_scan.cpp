#include "common/db/db_scan.h"

namespace {

bool isWordChar(QChar ch)
{
    return ch.isLetterOrNumber() || ch == QLatin1Char('_') || ch == QLatin1Char('$');
}

// The statement words that end a `with` clause, and what they make of it.
bool decidesWith(const QString& word, DbSqlKind* kind)
{
    if (word == QLatin1String("select") || word == QLatin1String("table") || word == QLatin1String("values")) {
        *kind = DbSqlKind::Read;
        return true;
    }
    if (word == QLatin1String("insert") || word == QLatin1String("update") || word == QLatin1String("delete")
        || word == QLatin1String("replace")) {
        *kind = DbSqlKind::Change;
        return true;
    }
    return false;
}

DbSqlKind kindOfWords(const QString& first, const QString& second)
{
    if ((first == QLatin1String("start") && second == QLatin1String("transaction")) || first == QLatin1String("begin"))
        return DbSqlKind::Begin;
    if (first == QLatin1String("commit"))
        return DbSqlKind::Commit;
    if (first == QLatin1String("rollback"))
        return DbSqlKind::Rollback;
    static const char* const reads[] = {"select", "show", "set", "desc", "describe", "explain", "values", "table"};
    for (const char* r : reads)
        if (first == QLatin1String(r))
            return DbSqlKind::Read;
    return DbSqlKind::Change;
}

}

DbSqlScan DbScanSql(QStringView s)
{
    DbSqlScan out;
    const qsizetype n = s.size();
    out.length = n;
    bool afterFirst = false;      // past the first statement's ';'
    bool inExecutable = false;    // inside /*! ... */, whose text the server runs
    int depth = 0;                // parentheses open
    int withDepth = -1;           // the depth of the `with` the statement starts with
    bool withDecided = false;
    QString second;               // the word after the first

    // Something that is neither a blank nor a comment stands here.
    auto significant = [&] {
        if (afterFirst)
            out.more = true;
        else
            out.empty = false;
    };

    for (qsizetype i = 0; i < n;) {
        const QChar ch = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('`')) {
            significant();
            // To the closing quote; in texts a backslash takes the next character.
            qsizetype j = i + 1;
            for (; j < n && s[j] != ch; ++j)
                if (s[j] == QLatin1Char('\\') && ch != QLatin1Char('`'))
                    ++j;
            if (j >= n) {
                out.unterminated = true;
                break;
            }
            i = j + 1;
        } else if (ch == QLatin1Char('#')
                   || (ch == QLatin1Char('-') && next == QLatin1Char('-') && (i + 2 >= n || s[i + 2].unicode() <= ' '))) {
            const qsizetype nl = s.indexOf(QLatin1Char('\n'), i);
            const qsizetype end = nl < 0 ? n : nl + 1;
            if (nl < 0)
                out.endsInLineComment = true;
            if (s.mid(i, end - i).contains(QLatin1Char('?')))
                out.placeholderInComment = true;
            i = end;
        } else if (ch == QLatin1Char('/') && next == QLatin1Char('*')) {
            const QStringView after = s.mid(i + 2);
            if (after.startsWith(QLatin1Char('!')) || after.startsWith(QLatin1String("M!"))) {
                // The opener and its version number; the text inside is statement text.
                i += after.startsWith(QLatin1Char('!')) ? 3 : 4;
                while (i < n && s[i].isDigit())
                    ++i;
                inExecutable = true;
                continue;
            }
            const qsizetype close = s.indexOf(QLatin1String("*/"), i + 2);
            if (close < 0) {
                out.unterminated = true;
                if (s.mid(i).contains(QLatin1Char('?')))
                    out.placeholderInComment = true;
                break;
            }
            if (s.mid(i, close - i).contains(QLatin1Char('?')))
                out.placeholderInComment = true;
            i = close + 2;
        } else if (inExecutable && ch == QLatin1Char('*') && next == QLatin1Char('/')) {
            inExecutable = false;
            i += 2;
        } else if (ch == QLatin1Char(';')) {
            if (!afterFirst) {
                afterFirst = true;
                out.length = i;
            } else {
                out.more = true;
            }
            ++i;
        } else if (ch.isSpace()) {
            ++i;
        } else if (isWordChar(ch)) {
            significant();
            qsizetype j = i;
            while (j < n && isWordChar(s[j]))
                ++j;
            const bool wanted = out.keyword.isEmpty() || second.isEmpty()
                                || (withDepth >= 0 && !withDecided && depth == withDepth);
            if (!afterFirst && wanted) {
                const QString word = s.mid(i, j - i).toString().toLower();
                if (out.keyword.isEmpty()) {
                    out.keyword = word;
                    if (word == QLatin1String("with"))
                        withDepth = depth;
                } else if (second.isEmpty()) {
                    second = word;
                }
                if (withDepth >= 0 && !withDecided && depth == withDepth && word != QLatin1String("with"))
                    withDecided = decidesWith(word, &out.kind);
            }
            i = j;
        } else {
            significant();
            if (ch == QLatin1Char('?') && inExecutable)
                out.placeholderInComment = true;
            else if (ch == QLatin1Char('?'))
                out.placeholders.append(i);
            else if (ch == QLatin1Char('('))
                ++depth;
            else if (ch == QLatin1Char(')'))
                --depth;
            ++i;
        }
    }
    if (inExecutable)
        out.unterminated = true;
    // A `with` clause takes the kind of the statement after it; one that ends
    // in nothing known is taken for a change, which is never sent twice.
    if (withDepth < 0)
        out.kind = kindOfWords(out.keyword, second);
    else if (!withDecided)
        out.kind = DbSqlKind::Change;
    return out;
}
