#pragma once
// How the layer reads statement text, in one place: where quoted texts,
// quoted names and comments are, where the `?` placeholders stand, where the
// first statement ends and what it does, and whether an ORDER BY text names
// a column position. Binding values, holding a text to one statement,
// deciding whether a statement may be sent again after a broken link,
// ending an administrator's text on its own line and telling where the
// server can rank by an order all read a text through one reader
// (DbSqlReader), so they never disagree.
//
// The reader finds comments as MariaDB does. An executable comment (`/*!`,
// `/*M!`) may begin with a version of exactly five or six digits; whatever
// follows it (also digits: the text of `/*!4 asc*/` is `4 asc`, of
// `/*!1000004 asc*/` the version 100000 and `4 asc`) is statement text
// here, its `;` and its first word included, whatever the version (the
// server takes the text for a comment under a version above its own, and
// under `/*!` with MySQL's 50700 to 99999). `#`, and `--` followed by a
// blank, a control character (DEL too) or the end of the text, begin a
// comment to the end of the line; `/* ... */` is one too.
//
// A `?` inside a comment of any kind is no place for a value: a server that
// skips a version comment (`/*!99999 ... */`) ends it at the first `*/`,
// also one inside a quoted value bound there, and runs what follows it; a
// value in a line comment would end the comment at its line break. Such a
// text is marked (placeholderInComment) and a statement holding it is
// refused, never bound.

#include <QList>
#include <QString>
#include <QStringView>

// What a statement does, for the link: a read may be sent again on a new link
// after the old one broke, a change may not; the transaction statements move
// the connection's transaction state.
enum class DbSqlKind { Read, Begin, Commit, Rollback, Change };

struct DbSqlScan {
    // Positions of the `?` outside quoted texts and names and comments, in the
    // whole text.
    QList<qsizetype> placeholders;
    // A `?` stands inside a comment (also an executable one): not counted
    // above, and the text may take no value.
    bool placeholderInComment = false;
    // The length of the first statement: up to its ';' (not included), or the
    // whole text when it has none.
    qsizetype length = 0;
    // Something other than blanks and comments follows the first statement's
    // ';': a second statement, which the server would run too.
    bool more = false;
    // The first statement holds nothing but blanks and comments.
    bool empty = true;
    // The text ends inside a quoted text or name or a comment.
    bool unterminated = false;
    // The text ends inside a line comment (`#` or `-- ` with no line break
    // after it): text joined after it would belong to the comment.
    bool endsInLineComment = false;
    // The first statement's first word, lower case ("select", "with", ...).
    QString keyword;
    // What the first statement does, by its first word; for a `with` clause,
    // by the word of the statement that follows the clause (a `with ...
    // update` is a change).
    DbSqlKind kind = DbSqlKind::Change;
};

DbSqlScan DbScanSql(QStringView sql);

// One piece of a statement text, at [at, at + length) of the text.
struct DbSqlPiece {
    enum Kind {
        Word,           // letters, digits, `_`, `$`: a keyword, a name or a number
        Quoted,         // a quoted text or name, quotes included
        Symbol,         // any other character, one at a time: ( ) , ; ? . + - ...
        LineComment,    // `#` or `--` to its line break, the break included
        BlockComment,   // `/* ... */`
        ExecutableMark, // the opening of an executable comment with its version, or its closing `*/`
    };
    Kind kind = Symbol;
    qsizetype at = 0;
    qsizetype length = 0;
    // Statement text inside an executable comment.
    bool executable = false;
    // The text ends inside this piece: a quoted text or name, or a comment
    // (a line comment without its line break) not closed.
    bool open = false;
};

// Reads a statement text piece by piece, blanks passed over:
//
//     DbSqlReader reader(sql);
//     DbSqlPiece piece;
//     while (reader.next(&piece)) ...
class DbSqlReader {
public:
    explicit DbSqlReader(QStringView sql) : m_sql(sql) {}
    // The next piece; false at the end of the text.
    bool next(DbSqlPiece* piece);
    // The text read so far ends inside an executable comment.
    bool inExecutable() const { return m_inExecutable; }

private:
    QStringView m_sql;
    qsizetype m_at = 0;
    bool m_inExecutable = false;
};

// True when an item of the ORDER BY text is a column position ("3 desc",
// "(3)", "+3", also one that stands in an executable comment): a position
// in a plain read, but a constant inside a window's ORDER BY. A quoted text,
// a name or a second number makes an item something else.
bool DbOrderNamesColumnPosition(QStringView orderBy);
