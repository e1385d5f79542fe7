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
    if (!conn) {
        result.outcome = Outcome::NotImported;
        return result;
    }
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
        DbBatchTransaction transaction{conn};
        DbBatch begin = DbRunBatch(conn, {DbStatement("start transaction"),
                                          LockCategoryForImport(input.categoryCode, input.userName),
                                          DbStatement("select max(user3) from wlh_xsbm where yhm=? and lbdm=?")
                                              .text(input.userName)
                                              .text(input.categoryCode)});
        transaction.begunBy(begin);
        if (!begin.allRan() || begin.rows(1).isEmpty()) {
            result.outcome = Outcome::NotImported;
            return false;
        }
        if (begin.rows(1).toInt(QStringLiteral("team")) == 0) {
            result.outcome = Outcome::NoTeamRecord;
            return true;
        }
        const int base = begin.rows(2).toInt(QStringLiteral("max(user3)"));

        DbInsertRows rows;
        rows.head =
            QStringLiteral("insert into wlh_xsbm (yhm,xsxm,xb,sfzh,hyh,zb,lbdm,mxxm,xmpl,tzbz,fdy,user3) values ");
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
