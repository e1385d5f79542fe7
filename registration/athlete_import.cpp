#include "registration/athlete_import.h"

#include "common/db/db.h"
#include "common/db/db_insert_rows.h"
#include "common/db/db_retry.h"
#include "common/db/db_statement.h"
#include "common/db/db_transaction.h"
#include "common/export/job_slot.h"
#include "common/export/sheet_import.h"
#include "registration/entry_save.h"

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
    DbInsertOutcome out;
    // Run again from its start when the transaction conflicts with another
    // over the category's or the entries' locks.
    const bool committed = DbRetryOnLockConflict(conn, [&] {
        DbTransaction transaction(conn);
        // The category's lock queues the import with the dialog's saves. The
        // unit's highest sequence number is read after it: the lock is a locking
        // read, which takes no snapshot, so this read's snapshot begins once the
        // lock is held and holds every save committed before it; the saves that
        // come later wait for this import's commit.
        if (!transaction.begun() || !LockCategoryEntries(conn, input.categoryCode)) {
            result.outcome = Outcome::NotImported;
            return false;
        }
        DbRows highest = DbSelect(conn, DbStatement("select max(user3) from wlh_xsbm where yhm=? and lbdm=?")
                                            .text(input.userName)
                                            .text(input.categoryCode));
        if (!highest) {
            result.outcome = Outcome::NotImported;
            return false;
        }
        const int base = highest.toInt(QStringLiteral("max(user3)"));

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
        // The rows before a refused one stay, as they did when each row was its
        // own statement.
        if (!transaction.commit()) {
            result.outcome = DbLastTrouble(conn) == DbTrouble::Lost ? Outcome::FateUnknown : Outcome::NotImported;
            return false;
        }
        return true;
    });
    if (!committed)
        return result;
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
