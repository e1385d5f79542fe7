#include "scoring/score_upload.h"

#include "common/db/db.h"
#include "common/db/db_batch.h"
#include "common/db/db_insert_rows.h"
#include "common/db/db_retry.h"
#include "common/db/db_statement.h"
#include "common/export/job_slot.h"
#include "common/groups/groups.h"
#include "scoring/score_grid.h"
#include "common/ui/grid_cells.h"

#include <QSet>
#include <memory>
#include <QTableWidget>

QList<ScoreUploadRow> UploadableScoreRows(const QTableWidget* grid)
{
    QList<ScoreUploadRow> rows;
    const int s = ScoreGridScoreCount(grid);
    if (s == 0)
        return rows;
    const int account = ScoreGridAccountColumn(grid);
    for (int r = 0; r < grid->rowCount(); ++r) {
        ScoreUploadRow row;
        bool complete = true;
        for (int c = kScoreGridFirstScoreColumn; c < kScoreGridFirstScoreColumn + s; ++c) {
            const QString text = CellText(grid, r, c);
            // Blanks alone are a score not yet typed, not a 0.
            if (text.trimmed().isEmpty() || IsScoreCellLocked(grid, r, c)) {
                complete = false;
                break;
            }
            row.scores << text;
        }
        if (!complete)
            continue;
        row.athleteNumber = r + 1;
        row.sfzh = CellText(grid, r, 1);
        row.name = CellText(grid, r, 2);
        row.sex = CellText(grid, r, 3);
        row.groupName = CellText(grid, r, 5);
        row.account = CellText(grid, r, account);
        rows << row;
    }
    return rows;
}

namespace {

// Rows per insert statement: a grid of 1,000 scores goes in one statement
// (about 150 kB, far below the server's packet limit).
constexpr int kRowsPerStatement = 1000;

// The server compares account and number without regard to case.
QString entryKey(const QString& account, const QString& sfzh)
{
    return (account + QLatin1Char('\x1f') + sfzh).toCaseFolded();
}

// A locking read of the rows of `table` (wlh_xsbm or wlh_cjb, both keyed by
// account, category, number and event) for the entries of `rows` in the
// upload's event. Each entry is looked up on the primary key, one row at
// most each, so the read locks those rows (or the gap where a missing one
// would be) and nothing else, whatever the optimizer would make of a long
// "in" list on a small table (a scan that would lock every row it passes).
DbStatement entryRows(const DbIdentifier& table, const ScoreUploadInput& in, const QList<const ScoreUploadRow*>& rows)
{
    DbStatement keys;
    for (qsizetype i = 0; i < rows.size(); ++i)
        keys += i == 0 ? DbStatement("select ? as yhm,? as sfzh") : DbStatement(" union all select ?,?");
    DbStatement st = "select straight_join x.yhm,x.sfzh from (" + keys + ") v join " + table
                     + " x force index (primary) on x.yhm=v.yhm and x.lbdm=? and x.sfzh=v.sfzh and x.mxxm=? "
                       "lock in share mode";
    for (const ScoreUploadRow* row : rows)
        st.text(row->account).text(row->sfzh);
    st.text(in.categoryCode).text(in.eventCode);
    return st;
}

// The score rows the event already has for the numbers of `rows`: a plain
// read, which locks nothing, so the optimizer may take any way to them.
DbStatement scoredRows(const ScoreUploadInput& in, const QList<const ScoreUploadRow*>& rows)
{
    QStringList numbers;
    for (const ScoreUploadRow* row : rows)
        numbers << row->sfzh;
    numbers.removeDuplicates();
    DbStatement st = "select yhm,sfzh from wlh_cjb where lbdm=? and mxxm=? and sfzh in (" + DbMarks(int(numbers.size()))
                     + ")";
    st.text(in.categoryCode).text(in.eventCode);
    for (const QString& number : numbers)
        st.text(number);
    return st;
}

QSet<QString> keysOf(DbRows& rows)
{
    QSet<QString> keys;
    while (rows.next())
        keys.insert(entryKey(rows.textAt(0), rows.textAt(1)));
    return keys;
}

// "共n人：A、B、C、D、E等": a count and the first few labels, however many.
QString countedLabels(const QString& what, const QStringList& labels)
{
    constexpr int Shown = 5;
    QString line = what + QStringLiteral("的共%1人：").arg(labels.size())
                   + labels.mid(0, Shown).join(QStringLiteral("、"));
    if (labels.size() > Shown)
        line += QStringLiteral("等");
    return line;
}

// One run of the upload; *conflicted when the server ended its transaction
// for a lock conflict (nothing stored: every row is named as not uploaded).
// `fate` is the whole upload's, made before its first run.
ScoreUploadResult uploadOnce(DbConn* conn, const ScoreUploadInput& in, const DbWriteFate& fate, bool* conflicted)
{
    ScoreUploadResult result;
    if (!conn) {
        result.connected = false;
        return result;
    }
    // Without a server time (never read) the row's date is NULL.
    const DbStatement head = "insert into wlh_cjb (yhm,xsxm,xb,sfzh,zb,lbdm,mxxm," + ScoreColumnList(in.scoreCount)
                             + ",scrq,scyh,sfyx) values ";
    const int valueCount = 7 + in.scoreCount + 1 + 2;
    const DbStatement rowValues = DbValueGroups(valueCount, 1);
    // An entry whose group is none of the nine is written with group 0.
    const auto bindRow = [&in](DbStatement& st, const ScoreUploadRow& row) {
        st.text(row.account)
            .text(row.name)
            .text(row.sex)
            .text(row.sfzh)
            .text(QString::number(GroupCodeOf(row.groupName)))
            .text(in.categoryCode)
            .text(in.eventCode);
        for (const QString& typed : row.scores)
            st.number(typed);
        st.date(in.serverNow, 12);
        st.text(in.userName).text(QStringLiteral("Y"));
    };

    // Rows whose scores are all numbers; a score goes into the statement
    // without quotes, so anything else would become part of the SQL.
    struct Pending {
        const ScoreUploadRow* row;
        QString label;
    };
    QList<Pending> pending;
    QList<const ScoreUploadRow*> candidates;
    for (const ScoreUploadRow& row : in.rows) {
        const QString label = ScoreGridRowLabel(row.athleteNumber, row.sfzh, row.name);
        DbStatement values = rowValues;
        bindRow(values, row);
        // A score that is not a number refuses the row's values, and so does
        // a count of scores other than the event's.
        if (row.scores.size() != in.scoreCount || !values.ok()) {
            result.notNumbers << label;
            continue;
        }
        if (!DbFieldNotFittingGbk({{QStringLiteral("yhm"), row.account}, {QStringLiteral("xsxm"), row.name},
                                   {QStringLiteral("xb"), row.sex}, {QStringLiteral("sfzh"), row.sfzh}})
                 .isEmpty()) {
            result.failed << label;
            continue;
        }
        pending << Pending{&row, label};
        candidates << &row;
    }
    if (pending.isEmpty())
        return result;

    // One transaction: the rows are stored together or not at all, so a broken
    // link never leaves a part of them behind unreported. It begins with a
    // locking read of the entries the scores are for: an athlete's delete
    // locks the same entry rows before anything else, so either it has
    // committed and the entry is gone here, or it waits until this upload has
    // committed and then finds the score. The entries stored already (by
    // another user since the grid was filled) are read in the same round
    // trip. Every return before the commit rolls the transaction back.
    DbBatchTransaction transaction{conn};
    DbBatch begin = DbRunBatch(conn, {DbStatement("start transaction"), entryRows("wlh_xsbm", in, candidates),
                                      scoredRows(in, candidates)});
    transaction.begunBy(begin);
    if (!begin.allRan()) {
        if (begin.lost() || DbLinkTrouble(conn)) {
            result.interrupted = true;
        } else {
            // The entries' locking read waited too long, or met a deadlock.
            *conflicted = DbFailedOnLockConflict(conn);
            for (const Pending& p : pending)
                result.failed << p.label;
        }
        return result;
    }
    const QSet<QString> registered = keysOf(begin.rows(1));
    // An entry that stands twice in the rows is named, not sent: the table
    // holds one score row per entry.
    QSet<QString> stored = keysOf(begin.rows(2));
    QList<Pending> toInsert;
    for (const Pending& p : pending) {
        const QString key = entryKey(p.row->account, p.row->sfzh);
        if (!registered.contains(key)) {
            result.notRegistered << p.label;
            continue;
        }
        if (stored.contains(key)) {
            result.alreadyStored << p.label;
            continue;
        }
        stored.insert(key);
        toInsert << p;
    }
    if (toInsert.isEmpty())
        return result;

    // The entries among `which` that have a score row now, stored by another
    // upload since this one's read.
    const auto scoredNow = [&](const QList<int>& which, QList<int>* present) {
        QList<const ScoreUploadRow*> rows;
        for (const int i : which)
            rows << toInsert[i].row;
        DbRows r = DbSelect(conn, entryRows("wlh_cjb", in, rows));
        if (!r)
            return false;
        const QSet<QString> scored = keysOf(r);
        for (const int i : which)
            if (scored.contains(entryKey(toInsert[i].row->account, toInsert[i].row->sfzh)))
                *present << i;
        return true;
    };
    // A row the server refuses fails its whole statement: rows stored
    // meanwhile are left out and the others sent again; a row refused for
    // its own reasons is found by sending the statement's rows again in
    // halves (a refused statement leaves the transaction's earlier rows in place).
    DbInsertRows insert{head, valueCount, int(toInsert.size()),
                        [&toInsert, &bindRow](DbStatement& st, int i) { bindRow(st, *toInsert[i].row); },
                        kRowsPerStatement, true, scoredNow};
    // The server ended the transaction for a lock conflict: nothing is
    // stored, every row to insert is named until a run goes through.
    const auto conflict = [&] {
        *conflicted = true;
        for (const Pending& p : toInsert)
            result.failed << p.label;
        return result;
    };
    const DbInsertOutcome out = DbInsertInBatches(conn, insert, DbRefusedRow::Skip);
    if (out.linkBroken) {
        result.interrupted = true;
        return result;
    }
    if (out.lockConflict)
        return conflict();
    QStringList alreadyStored, failed;
    for (const int i : out.present)
        alreadyStored << toInsert[i].label;
    // A refused row may also be one stored meanwhile: one read tells them apart.
    QList<int> scored;
    DbWriteFailure why;
    if (!out.refused.isEmpty() && !scoredNow(out.refused, &scored) && DbFailedRead(conn, &why)) {
        if (why == DbWriteFailure::LockConflict)
            return conflict();
        result.interrupted = true;
        return result;
    }
    for (const int i : out.refused)
        (scored.contains(i) ? alreadyStored : failed) << toInsert[i].label;
    if (!DbCommit(conn)) {
        // A commit refused because a deadlock ended the transaction stored
        // nothing. When the link broke during the commit, the server may or
        // may not have stored the rows; nothing is reported as stored.
        switch (DbFailedCommit(conn, fate)) {
        case DbWriteFailure::LockConflict:
            return conflict();
        case DbWriteFailure::FateUnknown:
            result.fateUnknown = true;
            break;
        case DbWriteFailure::LinkBroken:
            result.interrupted = true;
            break;
        }
        return result;
    }
    transaction.open = false;
    result.stored = out.stored;
    result.alreadyStored << alreadyStored;
    result.failed << failed;
    return result;
}

}

ScoreUploadResult UploadScoresWorker(DbConn* conn, const ScoreUploadInput& in)
{
    // The upload's own messages say what became of the rows. Run again from
    // its start when its transaction deadlocks with another over the
    // entries' or the score rows' locks (an athlete's delete, another upload
    // into the event).
    return DbRetryReportedWrite<ScoreUploadResult>(
        conn, [&](const DbWriteFate& fate, bool* conflicted) { return uploadOnce(conn, in, fate, conflicted); });
}

QStringList ScoreUploadMessages(const ScoreUploadResult& result)
{
    QStringList out;
    if (!result.connected) {
        out << QStringLiteral("连接数据库失败，成绩未上传！");
        return out;
    }
    if (result.fateUnknown) {
        out << DbTroubleMessage(DbTrouble::Lost);
        return out;
    }
    if (result.interrupted) {
        out << QStringLiteral("与网站服务器的连接中断，成绩未上传，请重新上传。");
        return out;
    }
    QStringList lines;
    for (const QString& l : result.notNumbers)
        lines << l + QStringLiteral("：成绩不是数字");
    // Rows stored meanwhile by another user can be many (a second upload of
    // the same grid): one line with their count and the first few of them.
    if (!result.alreadyStored.isEmpty())
        lines << countedLabels(QStringLiteral("已有成绩记录、不能重复上传"), result.alreadyStored);
    if (!result.notRegistered.isEmpty())
        lines << countedLabels(QStringLiteral("已不在报名名单中（报名已被删除）"), result.notRegistered);
    for (const QString& l : result.failed)
        lines << l + QStringLiteral("：上传失败");
    // Athletes deleted since the grid was filled: the one message says how
    // many scores went in and whose did not.
    if (!result.notRegistered.isEmpty()) {
        out << (result.stored != 0 ? QStringLiteral("已上传%1条成绩，").arg(result.stored)
                                   : QStringLiteral("没有上传任何成绩，"))
                   + QStringLiteral("以下运动员的成绩未上传：\n") + lines.join(QLatin1Char('\n'));
        return out;
    }
    if (result.stored != 0)
        out << QStringLiteral("上传成功（%1)").arg(result.stored);
    if (!lines.isEmpty())
        out << QStringLiteral("以下运动员的成绩未上传：\n") + lines.join(QLatin1Char('\n'));
    return out;
}

bool StartScoreUpload(JobSlot& slot, ScoreUploadInput input,
                      std::function<void(const ScoreUploadResult&)> done)
{
    auto result = std::make_shared<ScoreUploadResult>();
    return slot.Start(
        [input = std::move(input), result](JobContext& job) { *result = UploadScoresWorker(job.Db(), input); },
        [result, done = std::move(done)] { done(*result); });
}
