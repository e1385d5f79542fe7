#pragma once
// What a text typed by a user must be before it is written: free of control
// characters (line breaks only where the box has several lines), made of
// characters the GBK database can hold, and no longer than its column. Pages
// check every box they save in one call and show the message, which names
// the box by the caption the user sees beside it.

#include "common/db/db.h"

#include <QList>
#include <QString>

// How much a text column holds. A varchar counts characters, a text column
// GBK bytes (a Chinese character taking two). Max 0: not a text column, or
// the width could not be read.
struct DbColumnWidth {
    int Max = 0;
    bool Bytes = false;
};
// The width of "table.column" in the connected database. The widths of all
// columns are read from the server's information_schema at the first call
// and kept for the run; a failed read is tried again at the next call.
DbColumnWidth DbColumnWidthOf(DbConn* conn, const QString& tableDotColumn);

struct TypedText {
    QString Caption;          // the box as the user knows it: "联系电话"
    QString Text;             // as typed
    QString Column;           // "table.column" it is written to; "" for none
    bool MultiLine = false;   // a box of several lines may hold line breaks
};

// The message for the first text that cannot be written as typed, "" when
// every one can; texts are taken in the order given. Refused are control
// characters (NUL, the other C0 controls, DEL; a multi-line text may hold
// line breaks and tabs), characters GBK cannot hold, and a text longer than
// its column.
QString TypedTextRefusal(DbConn* conn, const QList<TypedText>& texts);

// An amount of money typed by a user, as it is written without quotes: empty
// gives "0"; otherwise a plain decimal number, zero or more, of at most 2
// digits after the point (yuan and fen) and 6 significant digits in all (what
// a real column gives back unchanged), with an optional sign ("-0" is 0) and
// nothing else. ok=false for anything else, a negative amount too.
QString DbAmountText(const QString& typed, bool* ok);
// The limit in words, for the pages' amount messages.
QString AmountLimitText();
