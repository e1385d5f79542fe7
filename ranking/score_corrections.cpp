#include "ranking/score_corrections.h"

#include "common/db/db.h"
#include "common/db/session.h"
#include "ranking/ranking_writes.h"
#include "ranking/results_grid.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// A typed number as it is written bare; an empty cell is not a number here.
bool checkedNumber(const QString& typed, bool integerOnly, QString* out)
{
    if (typed.trimmed().isEmpty())
        return false;
    bool ok = false;
    *out = DbNumberText(typed, &ok, integerOnly);
    return ok;
}

// True when the database's character set (GBK) holds the text unchanged.
bool fitsGbk(const QString& text)
{
    QStringEncoder encode("GBK");
    QStringDecoder decode("GBK");
    const QByteArray bytes = encode.encode(text);
    return QString(decode.decode(bytes)) == text;
}

}

ScoreEditEvent ReadScoreEditEvent(const QString& categoryCode, const QString& eventCode)
{
    ScoreEditEvent e;
    QString cjbt;
    if (DbRes* r = DbQuery(Session::DbConnection, QStringLiteral("select cjs,cjbt from wlh_mxxm where lbdm='")
                                                      + Q(categoryCode) + QStringLiteral("' and mxxm='")
                                                      + Q(eventCode) + QStringLiteral("'"))) {
        DbReadField(r, QStringLiteral("cjs"), e.scoreCount);
        DbReadField(r, QStringLiteral("cjbt"), cjbt);
        DbFreeResult(r);
    }
    e.rawTitles = SplitScoreTitles(cjbt).raw;
    return e;
}

ScoreEditRow LoadScoreEditRow(const ScoreEditKey& key, int scoreCount)
{
    ScoreEditRow row;
    const QString columns = ResultsScoreColumnList(scoreCount, 0);
    if (columns.isEmpty())
        return row;
    DbRes* r = DbQuery(
        Session::DbConnection,
        QStringLiteral("select wlh_xsbm.sfzh sfzh,wlh_xsbm.xsxm xsxm,wlh_xsbm.xb xb,wlh_bmxxb.xx xx,wlh_xsbm.zb zb,")
            + columns
            + QStringLiteral(",pm,jjm,jjh,wlh_cjb.sfyx,wlh_xsbm.yhm yhm from wlh_mxxm,wlh_bmxxb,wlh_xsbm left join "
                             "wlh_cjb on wlh_xsbm.yhm=wlh_cjb.yhm and wlh_xsbm.sfzh=wlh_cjb.sfzh and "
                             "wlh_xsbm.lbdm=wlh_cjb.lbdm and wlh_xsbm.mxxm=wlh_cjb.mxxm where "
                             "wlh_bmxxb.yhm=wlh_xsbm.yhm and wlh_mxxm.lbdm=wlh_bmxxb.mxlb and "
                             "wlh_bmxxb.mxlb=wlh_xsbm.lbdm and wlh_xsbm.mxxm=wlh_mxxm.mxxm and "
                             "wlh_cjb.sfyx='Y' and wlh_cjb.lbdm='")
            + Q(key.categoryCode) + QStringLiteral("' and wlh_cjb.mxxm='") + Q(key.eventCode)
            + QStringLiteral("' and wlh_cjb.yhm='") + Q(key.unitAccount) + QStringLiteral("' and wlh_cjb.sfzh='")
            + Q(key.athleteKey) + QStringLiteral("' order by pm"));
    if (DbRowCount(r) > 0) {
        row.found = true;
        row.entryNumber = DbText(r, QStringLiteral("sfzh"));
        row.name = DbText(r, QStringLiteral("xsxm"));
        row.sex = DbText(r, QStringLiteral("xb"));
        row.school = DbText(r, QStringLiteral("xx"));
        row.group = DbInt(r, QStringLiteral("zb"));
        for (int k = 1; k <= scoreCount; ++k) {
            const QString raw = DbText(r, QStringLiteral("cj%1").arg(k));
            row.scores << (raw.isEmpty() ? QString() : DbShowReal(raw.toFloat()));
        }
        row.place = DbInt(r, QStringLiteral("pm"));
        row.awardName = DbText(r, QStringLiteral("jjm"));
        row.awardNumber = DbInt(r, QStringLiteral("jjh"));
    }
    DbFreeResult(r);
    return row;
}

bool CheckScoreCorrection(const ScoreCorrection& typed, ScoreCorrection* checked)
{
    ScoreCorrection out;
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
    if (!fitsGbk(typed.awardName))
        return false;
    out.awardName = typed.awardName;
    *checked = out;
    return true;
}

QString ScoreCorrectionAssignments(const ScoreCorrection& c)
{
    QStringList parts;
    for (int k = 0; k < c.scores.size(); ++k)
        parts << QStringLiteral("cj%1=").arg(k + 1) + c.scores[k];
    parts << QStringLiteral("pm=") + c.place << QStringLiteral("jjm='") + Q(c.awardName) + QLatin1Char('\'')
          << QStringLiteral("jjh=") + c.awardNumber;
    return parts.join(QLatin1Char(','));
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
    const QString sql = QStringLiteral("update wlh_cjb set ") + ScoreCorrectionAssignments(checked)
                        + QStringLiteral(" where lbdm='") + Q(key.categoryCode) + QStringLiteral("' and mxxm='")
                        + Q(key.eventCode) + QStringLiteral("' and yhm='") + Q(key.unitAccount)
                        + QStringLiteral("' and sfzh='") + Q(key.athleteKey) + QStringLiteral("'");
    if (!RunScoreStatement(sql, error))
        return false;
    if (saved)
        *saved = checked;
    return true;
}

TeamEditRow LoadTeamEditRow(const TeamEditKey& key)
{
    TeamEditRow row;
    DbRes* r = DbQuery(Session::DbConnection,
                       QStringLiteral("select distinct xx,wlh_cjb.zb,ttmch,ttmc,ttjj,wlh_cjb.yhm from wlh_cjb,wlh_bmxxb "
                                      "where wlh_bmxxb.yhm=wlh_cjb.yhm and wlh_bmxxb.mxlb=wlh_cjb.lbdm and "
                                      "wlh_cjb.lbdm='")
                           + Q(key.categoryCode) + QStringLiteral("' and wlh_cjb.mxxm='") + Q(key.eventCode)
                           + QStringLiteral("' and wlh_cjb.yhm='") + Q(key.unitAccount)
                           + QStringLiteral("' and ttmch<>0"));
    if (DbRowCount(r) > 0) {
        row.found = true;
        row.school = DbTextAt(r, 0);
        row.group = DbTextAt(r, 1).toInt();
        row.sumOfPlaces = DbTextAt(r, 2).toInt();
        row.teamPlace = DbTextAt(r, 3).toInt();
        row.teamAward = DbTextAt(r, 4);
        row.unitAccount = DbTextAt(r, 5);
    }
    DbFreeResult(r);
    return row;
}

bool CheckTeamCorrection(const TeamCorrection& typed, TeamCorrection* checked)
{
    TeamCorrection out;
    if (!checkedNumber(typed.sumOfPlaces, true, &out.sumOfPlaces) || !checkedNumber(typed.teamPlace, true, &out.teamPlace))
        return false;
    if (!fitsGbk(typed.teamAward))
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
    const QString sql = QStringLiteral("update wlh_cjb set ttmch=") + checked.sumOfPlaces + QStringLiteral(",ttmc=")
                        + checked.teamPlace + QStringLiteral(",ttjj='") + Q(checked.teamAward)
                        + QStringLiteral("' where yhm='") + Q(key.unitAccount) + QStringLiteral("' and lbdm='")
                        + Q(key.categoryCode) + QStringLiteral("' and mxxm='") + Q(key.eventCode)
                        + QStringLiteral("' and ttmch<>0 ");
    if (!RunScoreStatement(sql, error))
        return false;
    if (saved)
        *saved = checked;
    return true;
}
