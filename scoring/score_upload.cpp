#include "scoring/score_upload.h"

#include "common/db/db.h"
#include "common/db/db_insert_rows.h"
#include "common/db/db_retry.h"
#include "common/db/db_statement.h"
#include "common/db/db_transaction.h"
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

QString entryKey(const QString& account, const QString& sfzh)
{
    return account + QLatin1Char('\x1f') + sfzh;
}

// The entries of the event among `rows` that already have a score row, in
// one query.
bool storedEntries(DbConn* conn, const ScoreUploadInput& in, const QList<const ScoreUploadRow*>& rows,
                   QSet<QString>* stored)
{
    if (rows.isEmpty())
        return true;
    QStringList numbers;
    for (const ScoreUploadRow* row : rows)
        numbers << row->sfzh;
    numbers.removeDuplicates();
    QStringList marks;
    marks.fill(QStringLiteral("?"), numbers.size());
    DbStatement query(QStringLiteral("select yhm,sfzh from wlh_cjb where lbdm=? and mxxm=? and sfzh in (")
                      + marks.join(QLatin1Char(',')) + QLatin1Char(')'));
    query.text(in.categoryCode).text(in.eventCode);
    for (const QString& number : numbers)
        query.text(number);
    DbRows r = DbSelect(conn, query);
    if (!r)
        return false;
    while (r.next())
        stored->insert(entryKey(r.textAt(0), r.textAt(1)));
    return true;
}

bool scoreRowExists(DbConn* conn, const ScoreUploadInput& in, const ScoreUploadRow& row)
{
    QSet<QString> stored;
    return storedEntries(conn, in, {&row}, &stored) && stored.contains(entryKey(row.account, row.sfzh));
}

// A link trouble ends the upload; an SQL error only concerns the rows of the statement.
bool linkTrouble(DbConn* conn)
{
    const DbTrouble t = DbLastTrouble(conn);
    return t == DbTrouble::Unreachable || t == DbTrouble::Lost;
}

// One run of the upload; *conflicted when the server ended its transaction
// for a lock conflict (nothing stored: every row is named as not uploaded).
ScoreUploadResult uploadOnce(DbConn* conn, const ScoreUploadInput& in, bool* conflicted)
{
    ScoreUploadResult result;
    if (!conn) {
        result.connected = false;
        return result;
    }
    const QString columns = ScoreColumnList(in.scoreCount);
    // Without a server time (never read) the row is written without a date
    // rather than refused by the datetime column.
    const bool dated = !DbDateText(in.serverNow, 12).isEmpty();
    const QString head = QStringLiteral("insert into wlh_cjb (yhm,xsxm,xb,sfzh,zb,lbdm,mxxm,") + columns
                         + (dated ? QStringLiteral(",scrq") : QString()) + QStringLiteral(",scyh,sfyx) values ");
    const int valueCount = 7 + in.scoreCount + (dated ? 1 : 0) + 2;
    const QString rowValues = DbValueGroups(valueCount, 1);
    // An entry whose group is none of the nine is written with group 0.
    const auto bindRow = [&in, dated](DbStatement& st, const ScoreUploadRow& row) {
        st.text(row.account)
            .text(row.name)
            .text(row.sex)
            .text(row.sfzh)
            .text(QString::number(GroupCodeOf(row.groupName)))
            .text(in.categoryCode)
            .text(in.eventCode);
        for (const QString& typed : row.scores)
            st.number(typed);
        if (dated)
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
        DbStatement values(rowValues);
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

    // Entries stored already (by another user since the grid was filled) and
    // an entry that stands twice in the rows are named, not sent: the table
    // holds one score row per entry.
    QSet<QString> stored;
    if (!storedEntries(conn, in, candidates, &stored)) {
        if (linkTrouble(conn)) {
            result.interrupted = true;
        } else {
            for (const Pending& p : pending)
                result.failed << p.label;
        }
        return result;
    }
    QList<Pending> toInsert;
    for (const Pending& p : pending) {
        const QString key = entryKey(p.row->account, p.row->sfzh);
        if (stored.contains(key)) {
            result.alreadyStored << p.label;
            continue;
        }
        stored.insert(key);
        toInsert << p;
    }

    if (toInsert.isEmpty())
        return result;

    // One transaction: the rows are stored together or not at all, so a broken
    // link never leaves a part of them behind unreported. Every return before
    // the commit rolls it back.
    DbTransaction transaction(conn);
    if (!transaction.begun()) {
        if (linkTrouble(conn)) {
            result.interrupted = true;
        } else {
            for (const Pending& p : toInsert)
                result.failed << p.label;
        }
        return result;
    }
    // A row the server refuses fails its whole statement: the statement's rows
    // are sent again in halves, so each refused row is named and the others
    // stored (a refused statement leaves the transaction's earlier rows in place).
    DbInsertRows insert{head, valueCount, int(toInsert.size()),
                        [&toInsert, &bindRow](DbStatement& st, int i) { bindRow(st, *toInsert[i].row); },
                        kRowsPerStatement, true};
    const DbInsertOutcome out = DbInsertInBatches(conn, insert, DbRefusedRow::Skip);
    if (out.linkBroken) {
        result.interrupted = true;
        return result;
    }
    if (out.lockConflict) {
        *conflicted = true;
        for (const Pending& p : toInsert)
            result.failed << p.label;
        return result;
    }
    QStringList alreadyStored, failed;
    for (const int i : out.refused) {
        const Pending& p = toInsert[i];
        if (scoreRowExists(conn, in, *p.row))
            alreadyStored << p.label;
        else if (linkTrouble(conn)) {
            result.interrupted = true;
            return result;
        } else {
            failed << p.label;
        }
    }
    if (!transaction.commit()) {
        // The link broke during the commit: the server may or may not have
        // stored the rows; nothing is reported as stored.
        if (DbLastTrouble(conn) == DbTrouble::Lost)
            result.fateUnknown = true;
        else
            result.interrupted = true;
        return result;
    }
    result.stored = out.stored;
    result.alreadyStored << alreadyStored;
    result.failed << failed;
    return result;
}

}

ScoreUploadResult UploadScores(DbConn* conn, const ScoreUploadInput& in)
{
    // The upload's own messages say what became of the rows.
    DbQuietTroubles quiet;
    ScoreUploadResult result;
    // Run again from its start when its transaction conflicts with another
    // over the score rows' locks (another upload into the event).
    DbRetryOnLockConflict(conn, [&] {
        bool conflicted = false;
        result = uploadOnce(conn, in, &conflicted);
        return !conflicted;
    });
    return result;
}

QStringList ScoreUploadMessages(const ScoreUploadResult& result)
{
    QStringList out;
    if (!result.connected) {
        out << QStringLiteral("连接数据库失败，成绩未上传！");
        return out;
    }
    if (result.fateUnknown) {
        out << QStringLiteral("与网站服务器的连接中断，不能确认成绩是否已上传，请刷新后查看。");
        return out;
    }
    if (result.interrupted) {
        out << QStringLiteral("与网站服务器的连接中断，成绩未上传，请重新上传。");
        return out;
    }
    if (result.stored != 0)
        out << QStringLiteral("上传成功（%1)").arg(result.stored);
    QStringList lines;
    for (const QString& l : result.notNumbers)
        lines << l + QStringLiteral("：成绩不是数字");
    // Rows stored meanwhile by another user can be many (a second upload of
    // the same grid): one line with their count and the first few of them.
    if (!result.alreadyStored.isEmpty()) {
        constexpr int Shown = 5;
        QString line = QStringLiteral("已有成绩记录、不能重复上传的共%1人：").arg(result.alreadyStored.size())
                       + result.alreadyStored.mid(0, Shown).join(QStringLiteral("、"));
        if (result.alreadyStored.size() > Shown)
            line += QStringLiteral("等");
        lines << line;
    }
    for (const QString& l : result.failed)
        lines << l + QStringLiteral("：上传失败");
    if (!lines.isEmpty())
        out << QStringLiteral("以下运动员的成绩未上传：\n") + lines.join(QLatin1Char('\n'));
    return out;
}

bool StartScoreUpload(JobSlot& slot, ScoreUploadInput input,
                      std::function<void(const ScoreUploadResult&)> done)
{
    auto result = std::make_shared<ScoreUploadResult>();
    return slot.Start([input = std::move(input), result](JobContext& job) { *result = UploadScores(job.Db(), input); },
                      [result, done = std::move(done)] { done(*result); });
}
