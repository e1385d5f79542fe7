#pragma once
// The statements of the members page: which accounts own members, the
// members of one account (or of all), a member's yearly dues and payments,
// adding a member and deleting one. Every typed value reaches SQL quoted.

#include "common/db/db.h"
#include <QDateTime>
#include <QList>
#include <QString>

// Who is looking. A unit account (and any account that is neither a
// referee nor a super user) sees only the members it owns.
struct MemberViewer {
    QString UserType;
    QString UserName;
    bool SeesAll() const
    {
        return UserType == QLatin1String("2") || UserType == QLatin1String("3");
    }
};

// An account that owns at least one member: its work unit gzdw and name yhm.
struct MemberUnit {
    QString Unit;
    QString Account;
};
// By work unit; a unit account gets at most its own. The item 全部 of a
// viewer that sees all is the page's, not a row of this list.
QList<MemberUnit> MemberUnits(DbConn* conn, const MemberViewer& viewer);

// Whose members the member grid lists: one account, or every member.
struct MemberUnitFilter {
    bool All = false;
    QString Account;
};

struct MemberRow {
    QString hyh, hyxz, xm, xb, jg, dw, lxdh, dzyj, qq, zfb;
    QString rhrq;   // yyyy-MM-dd hh:mm:ss, "" when unknown
};
// The members under the filter, ordered by owning account. A non-empty
// `search` keeps the member whose number is exactly it or whose name holds
// it. False when the statement fails.
bool ListMembers(DbConn* conn, const MemberUnitFilter& filter, const QString& search, QList<MemberRow>* rows);

struct MemberDuesRow {
    QString jfnd, hyh, xm, jfbz, jfcs, jfje;
};
// A member's dues rows, newest year first.
QList<MemberDuesRow> MemberDues(DbConn* conn, const QString& hyh);

struct MemberPaymentRow {
    QString jfnd, hyh, xm, jflb, jfxm, jfje;
    QString jfrq;   // yyyy-MM-dd hh:mm:ss
};
// Every payment of a member, all years, by kind and then newest first.
QList<MemberPaymentRow> MemberPayments(DbConn* conn, const QString& hyh);

// The fields of the window 添加会员.
struct NewMember {
    QString hyh, xm, xb, jg, dw, lxdh, dzyj, qq, zfb;
};
// The refusal of a new member in the order the window checks it, or "":
// the number (18 GBK bytes, age in `currentYear` from 1 to 100), a number
// already recorded, then the required name, unit, telephone and sex.
QString CheckNewMember(DbConn* conn, const NewMember& member, int currentYear);
// Records an individual member (个人会员) owned by `owner`, recorded at `now`.
bool InsertMember(DbConn* conn, const NewMember& member, const QDateTime& now, const QString& owner);

enum class MemberDeleteResult { Deleted, HasPayments, Failed };
// Removes the member and its dues rows together; refused while a payment of
// the member is recorded, also one another user's payment commits while the
// delete runs. A failure leaves both as they were.
MemberDeleteResult DeleteMemberRows(DbConn* conn, const QString& hyh);

// Members read from a workbook: records with an 18-byte number, a name and a
// sex are taken; a number already recorded (or taken earlier in the same
// sheet) is counted as present and never changed. Imported members belong to
// no account and have 会员性质 1. The new members go in a few multi-row
// inserts inside one transaction: a link that breaks before the commit
// stores none of them. Members recorded by another user while the import
// runs (the same sheet imported twice at once) are counted as present too,
// and the rest still go in batches.
struct MemberImportCount {
    int Imported = 0;
    int Present = 0;
    bool LinkBroken = false;    // nothing stored; the file can be imported again
    bool FateUnknown = false;   // the link broke during the commit
};
bool MemberRecordTaken(const NewMember& record);
MemberImportCount ImportMemberRecords(DbConn* conn, const QList<NewMember>& records);
// The closing message of an import.
QString MemberImportMessage(const MemberImportCount& count);
