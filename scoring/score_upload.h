#pragma once
// Storing the scores typed into the score grid as score rows of wlh_cjb. The
// rows, the codes, the server time and the user are taken from the page on
// the user-interface thread when the upload starts; the upload then runs on
// a job slot, on its own thread and connection, and never touches a widget.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct DbConn;
class JobSlot;
class QTableWidget;

struct ScoreUploadRow {
    int athleteNumber = 0;   // the row's 序号 (1-based)
    QString account;         // yhm
    QString name;            // xsxm
    QString sex;             // xb
    QString sfzh;
    QString groupName;       // as the grid shows it (小学, 初中, ...)
    QStringList scores;      // the S score cells, as typed
};

struct ScoreUploadInput {
    QList<ScoreUploadRow> rows;
    int scoreCount = 0;
    QString categoryCode;
    QString eventCode;
    QDateTime serverNow;
    QString userName;
};

struct ScoreUploadResult {
    bool connected = true;
    bool interrupted = false;    // the link broke before the commit: nothing was stored
    bool fateUnknown = false;    // the link broke during the commit: stored or not, unknown
    int stored = 0;
    QStringList notNumbers;      // row labels whose scores are not all numbers
    QStringList alreadyStored;   // row labels that already have a score row
    QStringList notRegistered;   // row labels whose athlete is no longer entered for the event
    QStringList failed;          // row labels the server refused otherwise
};

// The uploadable rows of the grid: every score cell filled and none locked.
QList<ScoreUploadRow> UploadableScoreRows(const QTableWidget* grid);
// Inserts one score row per uploadable row on `conn`, all in one transaction
// and in statements of many rows each, for the athletes still entered for
// the event when it commits; rows that cannot be stored are named and the
// others stored once.
ScoreUploadResult UploadScoresWorker(DbConn* conn, const ScoreUploadInput& input);
// The messages the user gets after an upload, in order (may be empty).
QStringList ScoreUploadMessages(const ScoreUploadResult& result);

// Runs UploadScoresWorker on `slot`'s thread and connection; `done` gets the
// result on the user-interface thread. False, and nothing started, while the
// slot runs a job.
bool StartScoreUpload(JobSlot& slot, ScoreUploadInput input,
                      std::function<void(const ScoreUploadResult&)> done);
