#include "scoring/score_upload.h"

#include "common/db/db.h"
#include "common/groups/groups.h"
#include "scoring/score_grid.h"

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
            const QString text = GridCellText(grid, r, c);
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
        row.sfzh = GridCellText(grid, r, 1);
        row.name = GridCellText(grid, r, 2);
        row.sex = GridCellText(grid, r, 3);
        row.groupName = GridCellText(grid, r, 5);
        row.account = GridCellText(grid, r, account);
        rows << row;
    }
    return rows;
}

namespace {
bool scoreRowExists(DbConn* conn, const ScoreUploadInput& in, const ScoreUploadRow& row)
{
    DbRes* r = DbQuery(conn, QStringLiteral("select count(*) from wlh_cjb where yhm='%1' and lbdm='%2' "
                                            "and mxxm='%3' and sfzh='%4'")
                                 .arg(DbQuote(row.account, conn), DbQuote(in.categoryCode, conn),
                                      DbQuote(in.eventCode, conn), DbQuote(row.sfzh, conn)));
    const bool exists = DbInt(r, QStringLiteral("count(*)")) > 0;
    DbFreeResult(r);
    return exists;
}
}

ScoreUploadResult UploadScores(DbConn* conn, const ScoreUploadInput& in)
{
    ScoreUploadResult result;
    if (!conn) {
        result.connected = false;
        return result;
    }
    const QString columns = ScoreColumnList(in.scoreCount);
    // Without a server time (never read) the row is written without a date
    // rather than refused by the datetime column.
    const QString stamp = DbDateText(in.serverNow, 12);
    const QString when = stamp.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + stamp + QLatin1Char('\'');
    for (const ScoreUploadRow& row : in.rows) {
        const QString label = ScoreGridRowLabel(row.athleteNumber, row.sfzh, row.name);
        // A score goes into the statement without quotes, so it must be a
        // number; anything else would become part of the SQL.
        QStringList numbers;
        bool allNumbers = row.scores.size() == in.scoreCount;
        for (const QString& typed : row.scores) {
            bool ok = false;
            const QString n = DbNumberText(typed, &ok);
            if (!ok) {
                allNumbers = false;
                break;
            }
            numbers << n;
        }
        if (!allNumbers) {
            result.notNumbers << label;
            continue;
        }
        // An entry whose group is none of the nine is written with group 0.
        const int group = GroupCodeOf(row.groupName);
        const QString sql =
            QStringLiteral("insert into wlh_cjb (yhm,xsxm,xb,sfzh,zb,lbdm,mxxm,") + columns
            + QStringLiteral(",scrq,scyh,sfyx) values ('") + DbQuote(row.account, conn)
            + QStringLiteral("','") + DbQuote(row.name, conn) + QStringLiteral("','")
            + DbQuote(row.sex, conn) + QStringLiteral("','") + DbQuote(row.sfzh, conn)
            + QStringLiteral("','") + QString::number(group) + QStringLiteral("','")
            + DbQuote(in.categoryCode, conn) + QStringLiteral("','") + DbQuote(in.eventCode, conn)
            + QStringLiteral("',") + numbers.join(QLatin1Char(',')) + QLatin1Char(',') + when
            + QStringLiteral(",'") + DbQuote(in.userName, conn) + QStringLiteral("','Y')");
        if (DbExecute(conn, sql))
            ++result.stored;
        else if (scoreRowExists(conn, in, row))
            result.alreadyStored << label;
        else
            result.failed << label;
    }
    return result;
}

QStringList ScoreUploadMessages(const ScoreUploadResult& result)
{
    QStringList out;
    if (!result.connected) {
        out << QStringLiteral("连接数据库失败，成绩未上传！");
        return out;
    }
    if (result.stored != 0)
        out << QStringLiteral("上传成功（%1)").arg(result.stored);
    QStringList lines;
    for (const QString& l : result.notNumbers)
        lines << l + QStringLiteral("：成绩不是数字");
    for (const QString& l : result.alreadyStored)
        lines << l + QStringLiteral("：已有成绩记录，不能重复上传");
    for (const QString& l : result.failed)
        lines << l + QStringLiteral("：上传失败");
    if (!lines.isEmpty())
        out << QStringLiteral("以下运动员的成绩未上传：\n") + lines.join(QLatin1Char('\n'));
    return out;
}

void UploadScoresWorker::Run()
{
    DbConn* conn = DbConnectFromSettings();
    const ScoreUploadResult result = UploadScores(conn, m_input);
    DbDisconnect(conn);
    emit Finished(result);
}
