/*
 * Reads and writes hand corrections of one score row or of one unit team's rows. The Load
 * functions fetch what the correction window shows. The Check functions turn typed texts into bare
 * numbers through DbNumberText and refuse the whole correction at the first bad field. The Save
 * functions run the check, then send one UPDATE through RunScoreStatement, and fill *saved only
 * once that statement succeeded.
 */
#include "ranking/score_corrections.h"

#include "common/competition/event_definition.h"
#include "common/db/db.h"
#include "common/db/db_statement.h"
#include "common/db/db_table_rows.h"
#include "common/db/session.h"
#include "ranking/ranking_writes.h"
#include "ranking/results_grid.h"

#include <QPair>

namespace {

// A typed number as it is written bare; an empty cell is not a number here.
bool checkedNumber(const QString& typed, bool integerOnly, QString* out)
{
    // The text is trimmed first, so a cell of spaces counts as empty; DbNumberText is not called
    // then, and *out is left untouched.
    if (typed.trimmed().isEmpty())
        return false;
    bool ok = false;
    *out = DbNumberText(typed, &ok, integerOnly);
    return ok;
}

}

ScoreEditEvent ReadScoreEditEvent(const QString& categoryCode, const QString& eventCode)
{
    // Only the raw count and the raw titles are kept; the composite titles are dropped.
    const EventDefinition d = ReadEventDefinition(Session::DbConnection, categoryCode, eventCode);
    ScoreEditEvent e;
    e.scoreCount = d.rawScoreCount;
    e.rawTitles = SplitScoreTitles(d.scoreTitles).raw;
    return e;
}

ScoreEditRow LoadScoreEditRow(const ScoreEditKey& key, int scoreCount)
{
    ScoreEditRow row;
    // A composite count of 0 asks for cj1..cjS only. An S outside 1..10 gives an empty list, so
    // the function returns with found false and no query is sent.
    const DbStatement columns = ResultsScoreColumnList(scoreCount, 0);
    if (columns.isEmpty())
        return row;
    // The joins are the results grid's, narrowed by the four key values, which are bound in the
    // order of the placeholders: category, event, account, number. Only the first row is read.
    DbRows r = DbSelect(
        Session::DbConnection,
        DbStatement(
            "select wlh_xsbm.sfzh sfzh,wlh_xsbm.xsxm xsxm,wlh_xsbm.xb xb,wlh_bmxxb.xx xx,wlh_xsbm.zb zb,"
            + columns
            + ",pm,jjm,jjh,wlh_cjb.sfyx,wlh_xsbm.yhm yhm from wlh_mxxm,wlh_bmxxb,wlh_xsbm left join "
                             "wlh_cjb on wlh_xsbm.yhm=wlh_cjb.yhm and wlh_xsbm.sfzh=wlh_cjb.sfzh and "
                             "wlh_xsbm.lbdm=wlh_cjb.lbdm and wlh_xsbm.mxxm=wlh_cjb.mxxm where "
                             "wlh_bmxxb.yhm=wlh_xsbm.yhm and wlh_mxxm.lbdm=wlh_bmxxb.mxlb and "
                             "wlh_bmxxb.mxlb=wlh_xsbm.lbdm and wlh_xsbm.mxxm=wlh_mxxm.mxxm and "
                             "wlh_cjb.sfyx='Y' and wlh_cjb.lbdm=? and wlh_cjb.mxxm=? and wlh_cjb.yhm=? "
                             "and wlh_cjb.sfzh=? order by pm")
            .text(key.categoryCode)
            .text(key.eventCode)
            .text(key.unitAccount)
            .text(key.athleteKey));
    if (!r.next())
        return row;
    row.found = true;
    row.entryNumber = r.text(QStringLiteral("sfzh"));
    row.name = r.text(QStringLiteral("xsxm"));
    row.sex = r.text(QStringLiteral("xb"));
    row.school = r.text(QStringLiteral("xx"));
    row.group = r.toInt(QStringLiteral("zb"));
    for (int k = 1; k <= scoreCount; ++k) {
        // An empty score stays "" instead of becoming "0".
        const QString raw = r.text(QStringLiteral("cj%1").arg(k));
        row.scores << (raw.isEmpty() ? QString() : DbShowReal(raw.toFloat()));
    }
    row.place = r.toInt(QStringLiteral("pm"));
    row.awardName = r.text(QStringLiteral("jjm"));
    row.awardNumber = r.toInt(QStringLiteral("jjh"));
    return row;
}

bool CheckScoreCorrection(const ScoreCorrection& typed, ScoreCorrection* checked)
{
    ScoreCorrection out;
    // A correction holds one to ten scores, matching cj1 to cj10.
    if (typed.scores.isEmpty() || typed.scores.size() > 10)
        return false;
    for (const QString& score : typed.scores) {
        QString n;
        if (!checkedNumber(score, false, &n))
            return false;
        out.scores << n;
    }
    if (!checkedNumber(typed.place, true, &out.place) || !checkedNumber(typed.awardNumber, true, &out.awardNumber))
        return false;
    if (!DbFitsGbk(typed.awardName))
        return false;
    out.awardName = typed.awardName;
    *checked = out;
    return true;
}

DbStatement ScoreCorrectionAssignments(const ScoreCorrection& c)
{
    DbAssignments set;
    for (int k = 0; k < c.scores.size(); ++k)
        set.number(DbIdentifier(QStringLiteral("cj%1").arg(k + 1)), c.scores[k]);
    set.number("pm", c.place, true).text("jjm", c.awardName).number("jjh", c.awardNumber, true);
    return set.statement();
}

bool SaveScoreCorrection(const ScoreEditKey& key, const ScoreCorrection& typed, ScoreCorrection* saved,
                         QString* error)
{
    ScoreCorrection checked;
    if (!CheckScoreCorrection(typed, &checked)) {
        if (error)
            *error = QStringLiteral("a score, the place or the award number is not a number");
        return false;
    }
    DbStatement update = "update wlh_cjb set " + ScoreCorrectionAssignments(checked)
                         + " where lbdm=? and mxxm=? and yhm=? and sfzh=?";
    update.text(key.categoryCode).text(key.eventCode).text(key.unitAccount).text(key.athleteKey);
    if (!RunScoreStatement(update, error))
        return false;
    // *saved is filled only after the statement ran, so a failed write leaves it unchanged.
    if (saved)
        *saved = checked;
    return true;
}

TeamEditRow LoadTeamEditRow(const TeamEditKey& key)
{
    TeamEditRow row;
    // Only rows with a nonzero sum of places are read, and only the first of them is used.
    DbRows r = DbSelect(Session::DbConnection,
                        DbStatement("select distinct xx,wlh_cjb.zb,ttmch,ttmc,ttjj,wlh_cjb.yhm from "
                                                   "wlh_cjb,wlh_bmxxb where wlh_bmxxb.yhm=wlh_cjb.yhm and "
                                                   "wlh_bmxxb.mxlb=wlh_cjb.lbdm and wlh_cjb.lbdm=? and "
                                                   "wlh_cjb.mxxm=? and wlh_cjb.yhm=? and ttmch<>0")
                            .text(key.categoryCode)
                            .text(key.eventCode)
                            .text(key.unitAccount));
    if (!r.next())
        return row;
    row.found = true;
    row.school = r.textAt(0);
    row.group = r.textAt(1).toInt();
    row.sumOfPlaces = r.textAt(2).toInt();
    row.teamPlace = r.textAt(3).toInt();
    row.teamAward = r.textAt(4);
    row.unitAccount = r.textAt(5);
    return row;
}

QString TeamCorrectionRefusal(const TeamCorrection& typed)
{
    const QList<QPair<QString, QString>> fields{{QStringLiteral("名次和"), typed.sumOfPlaces},
                                               {QStringLiteral("团体名次"), typed.teamPlace}};
    // The sum is checked first, so when both fields are bad the box names the sum.
    for (const auto& [caption, text] : fields) {
        QString number;
        if (!checkedNumber(text, true, &number))
            return caption + QStringLiteral("只能填写整数！");
    }
    return {};
}

bool CheckTeamCorrection(const TeamCorrection& typed, TeamCorrection* checked)
{
    TeamCorrection out;
    // The check short-circuits: the team place is not checked when the sum already failed.
    if (!checkedNumber(typed.sumOfPlaces, true, &out.sumOfPlaces) || !checkedNumber(typed.teamPlace, true, &out.teamPlace))
        return false;
    if (!DbFitsGbk(typed.teamAward))
        return false;
    out.teamAward = typed.teamAward;
    *checked = out;
    return true;
}

bool SaveTeamCorrection(const TeamEditKey& key, const TeamCorrection& typed, TeamCorrection* saved, QString* error)
{
    TeamCorrection checked;
    if (!CheckTeamCorrection(typed, &checked)) {
        if (error)
            *error = QStringLiteral("the sum of places or the team place is not a whole number");
        return false;
    }
    // The group is not in the where clause, so every team row of the unit in the event is updated.
    // The values are bound as three numbers and the award text, then the account, category and
    // event, in that order.
    DbStatement update("update wlh_cjb set ttmch=?,ttmc=?,ttjj=? where yhm=? and lbdm=? and mxxm=? "
                                      "and ttmch<>0 ");
    update.number(checked.sumOfPlaces, true)
        .number(checked.teamPlace, true)
        .text(checked.teamAward)
        .text(key.unitAccount)
        .text(key.categoryCode)
        .text(key.eventCode);
    if (!RunScoreStatement(update, error))
        return false;
    if (saved)
        *saved = checked;
    return true;
}
