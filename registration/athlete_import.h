#pragma once
// Importing athletes from a filled AthleteImportTemplate: every record of the
// sheet becomes one entry row of wlh_xsbm for the account, the category and
// the team's group, numbered on from the account's highest sequence number.
// The rows are written as they stand (no date, limit or eligibility check);
// the first row the server refuses ends the import, the rows before it stay.

#include <QString>
#include <QStringList>

struct DbConn;
class JobContext;

struct AthleteImportInput {
    QString userName;       // CurrentUserName
    QString categoryCode;   // SelectedCategoryCode
    int teamGroupCode = 0;  // TeamGroupCode of the registration loaded on the page
    QString path;           // the chosen workbook
};

struct AthleteImportResult {
    enum class Outcome {
        Imported,        // every record written: "导入成功"
        CannotOpen,      // not a readable workbook (or no database): "数据库连接失败！"
        NoSheet,         // no Sheet1, or Sheet1 lacks a heading the import reads: "查询失败!"
        RowFailed,       // a record was refused: "导入失败"
    };
    Outcome outcome = Outcome::CannotOpen;
    int inserted = 0;          // rows written (also before a refused one)
    int failedRecord = -1;     // 0-based record that was refused
    QStringList missingHeadings;
};

// The headings the import reads.
const QStringList& AthleteImportHeadings();

// The whole import on the worker's connection `conn`.
AthleteImportResult ImportEntriesWorker(DbConn* conn, const AthleteImportInput& input,
                                        JobContext* job = nullptr);
