#pragma once
// How the layer reads statement text, in one place: where quoted texts,
// quoted names and comments are, where the `?` placeholders stand, where the
// first statement ends and what it does. Binding values, holding a text to
// one statement and deciding whether a statement may be sent again after a
// broken link all read a text through this scanner, so they never disagree.
//
// The server runs what stands in an executable comment (`/*! ... */`,
// `/*!50100 ... */`, `/*M! ... */`): its text counts as statement text here
// too, its `;` and its first word included. Other comments (`#` and `-- ` to
// the end of the line, `/* ... */`) are passed over.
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
