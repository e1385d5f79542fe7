#include "common/db/db_insert_rows.h"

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
    else if (DbIsLockConflict(DbRecordedFailures(conn).lastError))
        out.lockConflict = true;
    return out.linkBroken || out.lockConflict;
}

// Rows [first, first + count) in one statement.
bool insertRange(DbConn* conn, const DbInsertRows& rows, int first, int count)
{
    DbStatement st(rows.head + DbValueGroups(rows.columns, count));
    for (int i = first; i < first + count; ++i)
        rows.bind(st, i);
    return DbRun(conn, st);
}

}

namespace {

// The rows [first, first + count) of a refused statement sent again; false
// when the insert ends here (the link broke, or a refused row with Stop).
bool sendAgain(DbConn* conn, const DbInsertRows& rows, int first, int count, DbRefusedRow whenRefused,
               DbInsertOutcome& out)
{
    if (!rows.resendInHalves) {
        for (int i = first; i < first + count; ++i) {
            if (insertRange(conn, rows, i, 1)) {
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
    if (count == 1) {
        out.refused << first;
        return whenRefused == DbRefusedRow::Skip;
    }
    const int half = count / 2;
    const int parts[2][2] = {{first, half}, {first + half, count - half}};
    for (const auto& part : parts) {
        if (insertRange(conn, rows, part[0], part[1])) {
            out.stored += part[1];
            continue;
        }
        if (insertEnded(conn, out))
            return false;
        if (!sendAgain(conn, rows, part[0], part[1], whenRefused, out))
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
        const int count = qMin(perStatement, rows.rowCount - first);
        if (insertRange(conn, rows, first, count)) {
            out.stored += count;
            continue;
        }
        if (insertEnded(conn, out))
            return out;
        // The refused statement stored nothing and left the transaction's
        // earlier rows in place: its rows go again.
        if (!sendAgain(conn, rows, first, count, whenRefused, out))
            return out;
    }
    return out;
}
