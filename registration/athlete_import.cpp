#include "registration/athlete_import.h"

#include "common/db/db.h"
#include "common/db/db_batch.h"
#include "common/db/db_insert_rows.h"
#include "common/db/db_retry.h"
#include "common/db/db_statement.h"
#include "common/export/job_slot.h"
#include "common/export/sheet_import.h"
#include "registration/entry_save.h"
#include "registration/team_counts.h"

#include <QHash>
#include <QSet>

namespace {

// One record of the sheet as it will be stored.
struct Entry {
    QString number, name, sex, memberNumber, coach, event, remark, sameGroup;
};

// Reads every record; the first field that cannot be stored refuses the sheet.
bool readEntries(const SheetReader& sheet, QList<Entry>* entries, SheetRefusal* refusal)
{
    using Rule = SheetReader::FieldRule;
    for (int k = 0; k < sheet.RecordCount(); ++k) {
        auto field = [&](const char* heading, Rule rule) {
            return *refusal ? QString() : StoredField(sheet, k, QString::fromUtf8(heading), rule, refusal);
        };
        Entry e;
        e.number = field("参赛编号", Rule::Identifier);
        e.name = field("姓名", Rule::Text);
        e.sex = field("性别", Rule::Text);
        e.memberNumber = field("身份证号", Rule::Identifier);
        e.coach = field("辅导教师", Rule::Text);
        e.event = field("项目", Rule::Text);
        e.remark = field("频率", Rule::Text);
        e.sameGroup = field("同组备注", Rule::Text);
        if (*refusal)
            return false;
        *entries << e;
    }
    return true;
}

// Names and sexes compare as the server compares them.
bool samePerson(const QString& name, const QString& sex, const QString& otherName, const QString& otherSex)
{
    return name.trimmed().compare(otherName.trimmed(), Qt::CaseInsensitive) == 0
           && sex.trimmed().compare(otherSex.trimmed(), Qt::CaseInsensitive) == 0;
}
QString memberKey(const QString& hyh) { return hyh.trimmed().toUpper(); }

// "第n行（参赛编号 P1，王五，男）" of a record.
QString namedRecord(const SheetReader& sheet, const QList<Entry>& entries, int k)
{
    const Entry& e = entries[k];
    return QStringLiteral("第%1行（参赛编号 %2，%3，%4）").arg(sheet.SheetRow(k)).arg(e.number, e.name, e.sex);
}

// The records whose member number an earlier record of the sheet gives under
// another name or sex, each with the record it contradicts.
QStringList sheetMemberConflicts(const SheetReader& sheet, const QList<Entry>& entries)
{
    QStringList out;
    QHash<QString, int> first;
    for (int k = 0; k < entries.size(); ++k) {
        const Entry& e = entries[k];
        if (memberKey(e.memberNumber).isEmpty())
            continue;
        const int f = first.value(memberKey(e.memberNumber), -1);
        if (f < 0) {
            first.insert(memberKey(e.memberNumber), k);
        } else if (!samePerson(e.name, e.sex, entries[f].name, entries[f].sex)) {
            out << namedRecord(sheet, entries, k)
                       + QStringLiteral("：会员编号（身份证号）%1与第%2行的%3（%4）相同")
                             .arg(e.memberNumber)
                             .arg(sheet.SheetRow(f))
                             .arg(entries[f].name, entries[f].sex);
        }
    }
    return out;
}

// The sheet's member numbers (each once), and the locking reads of who holds
// them: the entries of every category and the member rows, as the entry
// dialog's save reads them under the category's lock.
QStringList sheetMemberNumbers(const QList<Entry>& entries)
{
    QStringList numbers;
    QSet<QString> seen;
    for (const Entry& e : entries)
        if (!memberKey(e.memberNumber).isEmpty() && !seen.contains(memberKey(e.memberNumber))) {
            seen.insert(memberKey(e.memberNumber));
            numbers << e.memberNumber;
        }
    return numbers;
}
QList<DbStatement> memberHolderReads(const QStringList& numbers)
{
    DbStatement entries = "select hyh,xsxm,xb,sfzh,lbdm from wlh_xsbm where hyh in (" + DbMarks(int(numbers.size()))
                          + ") and hyh<>'' order by lbdm,sfzh,yhm lock in share mode";
    DbStatement members = "select hyh,xm,xb from wlh_hyb where hyh in (" + DbMarks(int(numbers.size()))
                          + ") lock in share mode";
    for (const QString& n : numbers) {
        entries.text(n);
        members.text(n);
    }
    return {entries, members};
}

// The records whose member number the database holds under another name or
// sex: an entry of any category (named with its category and participant
// number) or the member row (a name or sex it leaves empty is not known).
QStringList databaseMemberConflicts(const SheetReader& sheet, const QList<Entry>& entries, DbRows& held,
                                    DbRows& members)
{
    struct Holder {
        QString name, sex, number, category;
    };
    QHash<QString, QList<Holder>> byNumber;
    while (held.next())
        byNumber[memberKey(held.text(QStringLiteral("hyh")))]
            << Holder{held.text(QStringLiteral("xsxm")), held.text(QStringLiteral("xb")),
                      held.text(QStringLiteral("sfzh")), held.text(QStringLiteral("lbdm"))};
    QHash<QString, Holder> memberRows;
    while (members.next())
        memberRows.insert(memberKey(members.text(QStringLiteral("hyh"))),
                          Holder{members.text(QStringLiteral("xm")).remove(QLatin1Char(' ')),
                                 members.text(QStringLiteral("xb")), {}, {}});
    QStringList out;
    for (int k = 0; k < entries.size(); ++k) {
        const Entry& e = entries[k];
        const QString key = memberKey(e.memberNumber);
        if (key.isEmpty())
            continue;
        QString why;
        for (const Holder& h : byNumber.value(key))
            if (!samePerson(e.name, e.sex, h.name, h.sex)) {
                why = QStringLiteral("：会员编号（身份证号）%1已被模型类别%2中参赛证号为%3的运动员%4（%5）使用")
                          .arg(e.memberNumber, h.category, h.number, h.name, h.sex);
                break;
            }
        if (why.isEmpty() && memberRows.contains(key)) {
            const Holder& m = memberRows.value(key);
            const QString name = QString(e.name).remove(QLatin1Char(' '));
            const bool otherName = !m.name.isEmpty() && m.name.compare(name, Qt::CaseInsensitive) != 0;
            const bool otherSex = !m.sex.isEmpty() && m.sex.compare(e.sex.trimmed(), Qt::CaseInsensitive) != 0;
            if (otherName || otherSex)
                why = QStringLiteral("：会员编号（身份证号）%1已登记为会员%2（%3）的会员编号")
                          .arg(e.memberNumber, m.name, m.sex);
        }
        if (!why.isEmpty())
            out << namedRecord(sheet, entries, k) + why;
    }
    return out;
}

}

const QStringList& AthleteImportHeadings()
{
    static const QStringList headings = {"参赛编号", "姓名", "性别", "身份证号",
                                         "辅导教师", "项目", "频率", "同组备注"};
    return headings;
}

AthleteImportResult ImportEntriesWorker(DbConn* conn, const AthleteImportInput& input, JobContext* job)
{
    using Outcome = AthleteImportResult::Outcome;
    AthleteImportResult result;
    SheetReader sheet;
    switch (OpenImportSheet(sheet, input.path, AthleteImportHeadings())) {
    case SheetOpen::CannotOpen:
        result.outcome = Outcome::CannotOpen;
        return result;
    case SheetOpen::NoSheet:
        result.outcome = Outcome::NoSheet;
        return result;
    case SheetOpen::Ok:
        break;
    }
    QList<Entry> entries;
    if (!readEntries(sheet, &entries, &result.refusal)) {
        result.outcome = Outcome::Refused;
        return result;
    }
    result.memberConflicts = sheetMemberConflicts(sheet, entries);
    if (!result.memberConflicts.isEmpty()) {
        result.outcome = Outcome::MemberConflict;
        return result;
    }
    if (!conn) {
        result.outcome = Outcome::NotImported;
        return result;
    }
    const QStringList memberNumbers = sheetMemberNumbers(entries);
    if (job)
        job->Report(QStringLiteral("正在导入%1条，请稍候……").arg(entries.size()));

    // The import tells the user itself what a broken link did to the rows.
    DbQuietTroubles quiet;
    // Made once for all the runs below: a commit whose answer any of them
    // lost leaves the import's fate unknown.
    const DbWriteFate fate;
    DbInsertOutcome out;
    bool committed = false;
    // Run again from its start when the transaction conflicts with another
    // over the category's or the entries' locks.
    DbRetryOnLockConflict(conn, [&] {
        // One round trip begins the transaction and takes the category's lock,
        // which queues the import with the dialog's saves and the team record's
        // delete; under it the unit's team record is read as committed: entries
        // without it would be lost to the page. The unit's highest sequence
        // number is read after the lock, by a statement of its own: the lock is
        // a locking read, which takes no snapshot, so this read's snapshot begins
        // once the lock is held and holds every save committed before it; the
        // saves that come later wait for this import's commit.
        // The holders of the sheet's member numbers are read in the same
        // round trip, under the lock, locked as the dialog's save reads them.
        DbBatchTransaction transaction{conn};
        QList<DbStatement> opening{DbStatement("start transaction"),
                                   LockCategoryForImport(input.categoryCode, input.userName),
                                   DbStatement("select max(user3) from wlh_xsbm where yhm=? and lbdm=?")
                                       .text(input.userName)
                                       .text(input.categoryCode)};
        if (!memberNumbers.isEmpty())
            opening << memberHolderReads(memberNumbers);
        DbBatch begin = DbRunBatch(conn, opening);
        transaction.begunBy(begin);
        if (!begin.allRan() || begin.rows(1).isEmpty()) {
            result.outcome = Outcome::NotImported;
            return false;
        }
        if (begin.rows(1).toInt(QStringLiteral("team")) == 0) {
            result.outcome = Outcome::NoTeamRecord;
            return true;
        }
        if (!memberNumbers.isEmpty()) {
            result.memberConflicts = databaseMemberConflicts(sheet, entries, begin.rows(3), begin.rows(4));
            if (!result.memberConflicts.isEmpty()) {
                result.outcome = Outcome::MemberConflict;
                return true;
            }
        }
        const int base = begin.rows(2).toInt(QStringLiteral("max(user3)"));

        DbInsertRows rows;
        rows.head = "insert into wlh_xsbm (yhm,xsxm,xb,sfzh,hyh,zb,lbdm,mxxm,xmpl,tzbz,fdy,user3) values ";
        rows.columns = 12;
        rows.rowCount = int(entries.size());
        // Every row its own number, counting up from the unit's highest; an
        // athlete with several events has several.
        rows.bind = [&](DbStatement& st, int k) {
            const Entry& e = entries[k];
            st.text(input.userName).text(e.name).text(e.sex).text(e.number).text(e.memberNumber)
                .integer(input.teamGroupCode).text(input.categoryCode).text(e.event).text(e.remark)
                .text(e.sameGroup).text(e.coach).integer(base + k + 1);
        };
        out = DbInsertInBatches(conn, rows, DbRefusedRow::Stop);
        if (out.linkBroken || out.lockConflict) {
            result.outcome = Outcome::NotImported;
            return false;
        }
        // The team's head counts change with its entries, in the same
        // transaction, and go with the commit: a link lost afterwards cannot
        // leave them behind the entries.
        DbBatch finish = DbRunBatch(conn, {TeamCountsUpdate(input.userName, input.categoryCode),
                                           DbStatement("select csrs,user6 from wlh_bmxxb where yhm=? and mxlb=?")
                                               .text(input.userName)
                                               .text(input.categoryCode),
                                           DbStatement("commit")});
        if (!finish.allRan()) {
            // Sent together, the commit may have run although its answer was lost.
            result.outcome = fate.unknown() ? Outcome::FateUnknown : Outcome::NotImported;
            return false;
        }
        transaction.open = false;
        committed = true;
        result.csrs = finish.rows(1).toInt(QStringLiteral("csrs"));
        result.user6 = finish.rows(1).toInt(QStringLiteral("user6"));
        return true;
    });
    if (!committed)
        return result;
    // The rows before a refused one stay, as they did when each row was its
    // own statement.
    result.inserted = out.stored;
    if (!out.refused.isEmpty()) {
        const int k = out.refused.first();
        result.outcome = Outcome::RowFailed;
        result.failedRecord = k;
        result.failedRow = sheet.SheetRow(k);
        result.failedNumber = entries[k].number;
        result.failedEvent = entries[k].event;
        return result;
    }
    result.outcome = Outcome::Imported;
    return result;
}
