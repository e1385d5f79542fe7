#include "common/db/db_insert_rows.h"

#include "common/db/db_retry.h"

#include <QSet>

QString DbValueGroups(int columns, int rows)
{
    const QString group = QLatin1Char('(') + QStringList(columns, QStringLiteral("?")).join(QLatin1Char(','))
                          + QLatin1Char(')');
    return QStringList(rows, group).join(QLatin1Char(','));
}

bool DbLinkTrouble(DbConn* conn)
{
    const DbTrouble t = DbLastTrouble(conn);
    return t == DbTrouble::Unreachable || t == DbTrouble::Lost;
}

namespace {

// After a statement the server refused: true when the insert ends there,
// because the link broke or because the server ended the statement (or the
// whole transaction) for a lock conflict, which sending its rows again would
// not mend: the caller's transaction is to be run again from its start.
bool insertEnded(DbConn* conn, DbInsertOutcome& out)
{
    if (DbLinkTrouble(conn))
        out.linkBroken = true;
    else if (DbFailedOnLockConflict(conn))
        out.lockConflict = true;
    return out.linkBroken || out.lockConflict;
}

// The rows `which` (in order) in one statement.
bool insertRows(DbConn* conn, const DbInsertRows& rows, const QList<int>& which)
{
    DbStatement st(rows.head + DbValueGroups(rows.columns, int(which.size())));
    for (const int i : which)
        rows.bind(st, i);
    return DbRun(conn, st);
}

// The rows `which` of a refused statement sent again; false when the insert
// ends here (the link broke, a lock conflict, or a refused row with Stop).
bool sendAgain(DbConn* conn, const DbInsertRows& rows, const QList<int>& which, DbRefusedRow whenRefused,
               DbInsertOutcome& out)
{
    if (!rows.resendInHalves) {
        for (const int i : which) {
            if (insertRows(conn, rows, {i})) {
                ++out.stored;
                continue;
            }
            if (insertEnded(conn, out))
                return false;
            out.refused << i;
            if (whenRefused == DbRefusedRow::Stop)
                return false;
        }
        return true;
    }
    if (which.size() == 1) {
        out.refused << which.first();
        return whenRefused == DbRefusedRow::Skip;
    }
    const qsizetype half = which.size() / 2;
    for (const QList<int>& part : {which.mid(0, half), which.mid(half)}) {
        if (insertRows(conn, rows, part)) {
            out.stored += int(part.size());
            continue;
        }
        if (insertEnded(conn, out))
            return false;
        if (!sendAgain(conn, rows, part, whenRefused, out))
            return false;
    }
    return true;
}

// A refused statement's rows without those another session stored
// meanwhile; the others go again together, as long as each refusal finds
// more of them stored. `which` keeps the rows still to send (none once they
// are stored); false when the insert ends here (the link broke, or the
// read or the statement met a lock conflict).
bool leaveOutPresent(DbConn* conn, const DbInsertRows& rows, QList<int>& which, DbInsertOutcome& out)
{
    if (!rows.presentNow)
        return true;
    while (!which.isEmpty()) {
        QList<int> present;
        if (!rows.presentNow(which, &present))
            return !insertEnded(conn, out);
        const QSet<int> found(present.begin(), present.end());
        QList<int> left;
        for (const int i : which)
            (found.contains(i) ? out.present : left) << i;
        if (left.size() == which.size())
            return true;   // refused for a reason of the rows' own
        which = left;
        if (which.isEmpty())
            return true;
        if (insertRows(conn, rows, which)) {
            out.stored += int(which.size());
            which.clear();
            return true;
        }
        if (insertEnded(conn, out))
            return false;
    }
    return true;
}

}

DbInsertOutcome DbInsertInBatches(DbConn* conn, const DbInsertRows& rows, DbRefusedRow whenRefused)
{
    DbInsertOutcome out;
    const int perStatement = qMax(1, rows.rowsPerStatement);
    for (int first = 0; first < rows.rowCount; first += perStatement) {
        QList<int> which;
        for (int i = first; i < qMin(first + perStatement, rows.rowCount); ++i)
            which << i;
        if (insertRows(conn, rows, which)) {
            out.stored += int(which.size());
            continue;
        }
        if (insertEnded(conn, out))
            return out;
        // The refused statement stored nothing and left the transaction's
        // earlier rows in place: its rows go again.
        if (!leaveOutPresent(conn, rows, which, out))
            return out;
        if (!which.isEmpty() && !sendAgain(conn, rows, which, whenRefused, out))
            return out;
    }
    return out;
}
