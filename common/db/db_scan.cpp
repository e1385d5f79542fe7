/*
 * Splits statement text into pieces (quoted, comments, executable-comment marks, words and single
 * symbols) with one stateful reader, and builds two judgements on it. DbSqlReader keeps its
 * position between calls, and whether it stands inside an executable comment, so pieces must be
 * read in order from the start. DbScanSql walks the pieces once, tracking parenthesis depth and
 * the `with` clause to fix the statement kind. DbOrderNamesColumnPosition collects the words of
 * each top-level comma-separated item and judges the item when it ends.
 */
#include "common/db/db_scan.h"

#include <QStringList>

namespace {

// Only the ten ASCII digits count, not other Unicode digits.
bool isAsciiDigit(QChar ch) { return ch >= QLatin1Char('0') && ch <= QLatin1Char('9'); }

bool isWordChar(QChar ch)
{
    // isLetterOrNumber takes any Unicode letter or digit, so a non-ASCII name is one Word.
    return ch.isLetterOrNumber() || ch == QLatin1Char('_') || ch == QLatin1Char('$');
}

// What makes `--` a comment when it follows: a blank or any control character
// (DEL included).
bool endsDashes(QChar ch) { return ch.unicode() <= ' ' || ch.unicode() == 0x7F; }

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
    // Any other word at the clause's depth (a CTE name, `as`, `recursive`) leaves it undecided,
    // and the caller keeps looking.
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
    // Anything not named here or above counts as a change, so an unknown first word is never sent
    // twice.
    static const char* const reads[] = {"select", "show", "set", "desc", "describe", "explain", "values", "table"};
    for (const char* r : reads)
        if (first == QLatin1String(r))
            return DbSqlKind::Read;
    return DbSqlKind::Change;
}

}

bool DbSqlReader::next(DbSqlPiece* piece)
{
    const QStringView s = m_sql;
    const qsizetype n = s.size();
    // Blanks between pieces are skipped, so piece.at is always a non-blank character.
    while (m_at < n && s[m_at].isSpace())
        ++m_at;
    if (m_at >= n)
        return false;
    const qsizetype i = m_at;
    const QChar ch = s[i];
    // A null QChar at the end, so the two-character openers below need no bounds check of their
    // own.
    const QChar next = i + 1 < n ? s[i + 1] : QChar();
    *piece = DbSqlPiece{};
    piece->at = i;
    piece->executable = m_inExecutable;
    qsizetype end = i + 1;
    if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('`')) {
        // To the closing quote; in texts a backslash takes the next character.
        piece->kind = DbSqlPiece::Quoted;
        qsizetype j = i + 1;
        // A backslash skips the character after it, so `'a\'b'` is one piece; in a backtick name
        // it does not, and `'it''s'` is read as two adjacent pieces.
        for (; j < n && s[j] != ch; ++j)
            if (s[j] == QLatin1Char('\\') && ch != QLatin1Char('`'))
                ++j;
        // Unclosed: the piece runs to the end of the text.
        piece->open = j >= n;
        end = piece->open ? n : j + 1;
    } else if (ch == QLatin1Char('#')
               || (ch == QLatin1Char('-') && next == QLatin1Char('-') && (i + 2 >= n || endsDashes(s[i + 2])))) {
        piece->kind = DbSqlPiece::LineComment;
        const qsizetype nl = s.indexOf(QLatin1Char('\n'), i);
        piece->open = nl < 0;
        // The line break belongs to the comment, so the next piece starts on the following line.
        end = piece->open ? n : nl + 1;
    } else if (ch == QLatin1Char('/') && next == QLatin1Char('*')) {
        const QStringView after = s.mid(i + 2);
        const bool maria = after.startsWith(QLatin1String("M!"));
        if (maria || after.startsWith(QLatin1Char('!'))) {
            // The opener and a version of exactly five or six digits; fewer
            // digits are statement text, and so is a seventh.
            piece->kind = DbSqlPiece::ExecutableMark;
            end = i + (maria ? 4 : 3);
            qsizetype digits = 0;
            while (digits < 6 && end + digits < n && isAsciiDigit(s[end + digits]))
                ++digits;
            if (digits >= 5)
                end += digits;
            // The mark is never `open`; an executable comment left unclosed shows in
            // inExecutable() after the last piece.
            m_inExecutable = true;
        } else {
            piece->kind = DbSqlPiece::BlockComment;
            const qsizetype close = s.indexOf(QLatin1String("*/"), i + 2);
            piece->open = close < 0;
            end = piece->open ? n : close + 2;
        }
    } else if (m_inExecutable && ch == QLatin1Char('*') && next == QLatin1Char('/')) {
        piece->kind = DbSqlPiece::ExecutableMark;
        end = i + 2;
        m_inExecutable = false;
    } else if (isWordChar(ch)) {
        piece->kind = DbSqlPiece::Word;
        while (end < n && isWordChar(s[end]))
            ++end;
    } else {
        // A multi-character operator such as `<=` comes as two pieces.
        piece->kind = DbSqlPiece::Symbol;
    }
    piece->length = end - i;
    m_at = end;
    return true;
}

DbSqlScan DbScanSql(QStringView s)
{
    DbSqlScan out;
    out.length = s.size();
    bool afterFirst = false;      // past the first statement's ';'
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

    DbSqlReader reader(s);
    DbSqlPiece p;
    while (reader.next(&p)) {
        const QStringView text = s.mid(p.at, p.length);
        switch (p.kind) {
        case DbSqlPiece::Quoted:
            significant();
            out.unterminated = out.unterminated || p.open;
            break;
        case DbSqlPiece::LineComment:
        case DbSqlPiece::BlockComment:
            // Checked in every comment of the text, also in ones after the first statement's `;`.
            if (text.contains(QLatin1Char('?')))
                out.placeholderInComment = true;
            if (p.open && p.kind == DbSqlPiece::LineComment)
                out.endsInLineComment = true;
            else if (p.open)
                out.unterminated = true;
            break;
        case DbSqlPiece::ExecutableMark:
            break;
        case DbSqlPiece::Word: {
            significant();
            // Only the first two words, and words at the `with` clause's own depth until one
            // decides it, are lowered and looked at.
            const bool wanted = out.keyword.isEmpty() || second.isEmpty()
                                || (withDepth >= 0 && !withDecided && depth == withDepth);
            if (!afterFirst && wanted) {
                const QString word = text.toString().toLower();
                if (out.keyword.isEmpty()) {
                    out.keyword = word;
                    if (word == QLatin1String("with"))
                        withDepth = depth;
                } else if (second.isEmpty()) {
                    second = word;
                }
                // e.g. `with t as (select 1) update t ...`: `t` and `as` leave it open, the
                // `select` at depth 1 is not looked at, and `update` at depth 0 makes it a change.
                if (withDepth >= 0 && !withDecided && depth == withDepth && word != QLatin1String("with"))
                    withDecided = decidesWith(word, &out.kind);
            }
            break;
        }
        case DbSqlPiece::Symbol: {
            const QChar ch = text.front();
            if (ch == QLatin1Char(';')) {
                if (!afterFirst) {
                    afterFirst = true;
                    // The first statement ends before its `;`; words after it no longer set
                    // keyword or kind.
                    out.length = p.at;
                } else {
                    // A second `;` counts as more even with nothing between, as in `select 1;;`.
                    out.more = true;
                }
                break;
            }
            significant();
            // A `?` in executable-comment text is counted as one in a comment, not as a
            // placeholder.
            if (ch == QLatin1Char('?') && p.executable)
                out.placeholderInComment = true;
            else if (ch == QLatin1Char('?'))
                out.placeholders.append(p.at);
            else if (ch == QLatin1Char('('))
                ++depth;
            else if (ch == QLatin1Char(')'))
                --depth;
            break;
        }
        }
    }
    if (reader.inExecutable())
        out.unterminated = true;
    // A `with` clause takes the kind of the statement after it; one that ends
    // in nothing known is taken for a change, which is never sent twice.
    if (withDepth < 0)
        out.kind = kindOfWords(out.keyword, second);
    else if (!withDecided)
        out.kind = DbSqlKind::Change;
    return out;
}

bool DbOrderNamesColumnPosition(QStringView orderBy)
{
    // Parenthesis depth, so a comma inside a function call does not end an item.
    int depth = 0;
    QStringList words;   // the item's words, numbers and signs
    // A trailing asc or desc is dropped and parentheses and signs are passed over; exactly one
    // all-digit word must be left. `-(3) desc` is a position; `3 + 1`, `a`, `'3'` and `3.5` are
    // not.
    auto isPosition = [&words] {
        if (!words.isEmpty()
            && (words.last().compare(QLatin1String("asc"), Qt::CaseInsensitive) == 0
                || words.last().compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0))
            words.removeLast();
        int numbers = 0;
        for (const QString& w : words) {
            if (w == QLatin1String("(") || w == QLatin1String(")") || w == QLatin1String("+") || w == QLatin1String("-"))
                continue;
            for (QChar ch : w)
                if (!isAsciiDigit(ch))
                    return false;
            ++numbers;
        }
        return numbers == 1;
    };
    DbSqlReader reader(orderBy);
    DbSqlPiece p;
    while (reader.next(&p)) {
        const QString text = orderBy.mid(p.at, p.length).toString();
        if (p.kind == DbSqlPiece::Quoted) {
            // A quoted piece stands in as a word with letters, so it fails the digit test.
            words << QStringLiteral("quoted");
        } else if (p.kind == DbSqlPiece::Word) {
            words << text;
        } else if (p.kind == DbSqlPiece::Symbol && text == QLatin1String(",") && depth == 0) {
            if (isPosition())
                return true;
            words.clear();
        } else if (p.kind == DbSqlPiece::Symbol) {
            // Symbols stay in the item, so `.` or `*` makes it fail the digit test.
            depth += text == QLatin1String("(") ? 1 : text == QLatin1String(")") ? -1 : 0;
            words << text;
        }
    }
    // The last item has no comma after it; an empty text gives false, since it holds no number.
    return isPosition();
}
