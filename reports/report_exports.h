#pragma once
// The four workbooks of the page 打印报表: the team registrations of the data
// statistics unit list, the athlete entries of its athlete query, the score
// record sheet grid and the roll-call grid. The workers take copies made on
// the user-interface thread (rows, codes, the query text) and the chosen
// file; they run on a job slot's thread with its own connection and touch no
// widget.

#include "common/db/db_statement.h"
#include "common/export/sheet_export.h"

#include <QList>
#include <QString>
#include <QStringList>

struct DbConn;
class JobContext;

// The 24 visible cells of each unit list item, top to bottom.
struct SchoolEntriesInput {
    QString path;
    QList<QStringList> rows;
};
ExportOutcome ExportSchoolEntriesWorker(const SchoolEntriesInput& input);

// The athlete query of the data statistics page as it stood when the export started.
struct StudentEntriesInput {
    QString path;
    DbStatement query;   // its values are bound on the worker's connection
};
// A failed query writes no row and gives RowRefused: the user is told the
// export failed.
ExportOutcome ExportStudentEntriesWorker(DbConn* conn, const StudentEntriesInput& input);

// Columns 0 to 5 of the record sheet grid (序号, 参赛编号, 姓名, 性别, 单位, 组别)
// and the codes of the event chosen in the lists.
struct ScoreRecordInput {
    QString path;
    QString categoryCode;
    QString eventCode;
    QList<QStringList> rows;
};
// Every row names the event (category code, code and name) as read on the
// worker's connection; empty names when it cannot be read.
ExportOutcome ExportScoreRecordWorker(DbConn* conn, const ScoreRecordInput& input);

// Columns 0 to 8 of the roll-call grid, the typed remarks and custom order included.
struct RollCallInput {
    QString path;
    QList<QStringList> rows;
};
// Reports "正在导入,请等待,已导出i条!" before row i and, once the file is
// written, "导出成功，已导出n条!".
ExportOutcome ExportRollCallWorker(const RollCallInput& input, JobContext* job = nullptr);
