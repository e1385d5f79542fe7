#pragma once
// Connections of the workers (exports, imports, the score upload, the order
// book, the local copy): each job runs on a connection of its own, and
// opening one costs the handshake's round trips, which a far unit waits for
// at every job. A job takes an idle connection opened earlier for another one
// and hands it back when it ends.
//
//   - One job at a time uses a connection: taking removes it from the idle ones.
//   - A connection handed back inside a transaction (or one that lost it) is
//     closed, so the server rolls back what it left; so is one opened with
//     settings no longer in force (another server, account, database, timeouts)
//     and one that stayed idle longer than kWorkerIdleSeconds.
//   - A connection handed back is reset (DbResetSession) before the next job
//     takes it, so that nothing one job left in its session (user variables,
//     session settings, temporary tables) reaches the next. The reset runs on
//     a thread of its own once the job has ended, so no job waits for its
//     round trip; a job that finds no idle connection while one is being
//     reset waits for that reset rather than open a new connection.
//   - One the server closed while idle is opened again by its next statement,
//     as every connection is; one that stayed quiet long is checked with a
//     short ping before the job's first statement goes out on it
//     (db/idle_check, db/ping_timeout, see DbExecute).
//   - At most kWorkerIdleConnections are kept; the rest are closed. All are
//     closed when the application object ends (or DbCloseWorkerConnections).

#include "common/db/db.h"

constexpr int kWorkerIdleConnections = 4;
constexpr int kWorkerIdleSeconds = 300;

// An idle connection opened with the settings in force, else a new one
// (DbConnectFromSettings; nullptr when it cannot be opened, DbConnectTrouble
// says why).
DbConn* DbTakeWorkerConnection();
// Hands the job's connection back (or closes it, see above); conn becomes nullptr.
void DbGiveBackWorkerConnection(DbConn*& conn);
// Closes every idle connection, once the resets under way have ended.
void DbCloseWorkerConnections();
// How many are kept for the next jobs now (idle, or being reset).
int DbIdleWorkerConnectionCount();
