#pragma once
// Importing athletes from a filled AthleteImportTemplate: every record of the
// sheet becomes one entry row of wlh_xsbm for the account, the category and
// the team's group, numbered on from the account's highest sequence number.
// The rows are written as they stand (no date, limit or eligibility check).
//
// The whole sheet is read and checked first; a field that cannot be stored
// as the user sees it (an unreadable cell, a number that lost digits, text
// GBK cannot hold) refuses the file before anything is written. A member
// number is one person, as the entry dialog's save holds it: a sheet whose
// rows give one member number under two names or sexes, or a number that
// an entry of any category or the member row holds under another name or
// sex (read under the category's lock, locked as the save reads them), is
// refused with those rows named, before anything is written. The rows
// then go in a few multi-row inserts inside one transaction that holds the
// category's lock, as the entry dialog's save does, so the sequence numbers
// never meet a save's, and that finds the unit's team record still there
// (else nothing is written). The team's head counts are recounted in the
// same transaction. The first row the server refuses ends the import; the
// rows before it stay. A link that breaks before the commit leaves nothing.

#include "common/export/sheet_reader.h"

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
        CannotOpen,      // not a readable workbook: "数据库连接失败！"
        NoSheet,         // no Sheet1, or Sheet1 lacks a heading the import reads: "查询失败!"
        Refused,         // a field cannot be stored as it stands: nothing written
        NoTeamRecord,    // the unit's team record is gone (deleted meanwhile): nothing written
        MemberConflict,  // a member number stands for two people: nothing written, memberConflicts names the rows
        RowFailed,       // the server refused a record: "导入失败", the rows before it stay
        NotImported,     // the link broke (or never came) before the commit: nothing stored
        FateUnknown,     // the link broke during the commit: stored or not, nobody can tell
    };
    Outcome outcome = Outcome::NotImported;
    int inserted = 0;          // rows stored (also before a refused one)
    int failedRecord = -1;     // 0-based record that the server refused
    int failedRow = 0;         // its row number in the sheet
    QString failedNumber;      // its 参赛编号 and 项目
    QString failedEvent;
    SheetRefusal refusal;      // Refused: which field and why
    QStringList memberConflicts;  // MemberConflict: one line per sheet row refused, in sheet order
    int csrs = 0, user6 = 0;   // Imported, RowFailed: the team's counts as committed with the rows
};

// The headings the import reads.
const QStringList& AthleteImportHeadings();

// The whole import on the worker's connection `conn`.
AthleteImportResult ImportEntriesWorker(DbConn* conn, const AthleteImportInput& input,
                                        JobContext* job = nullptr);
