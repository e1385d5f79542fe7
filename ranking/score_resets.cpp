#include "ranking/score_resets.h"

#include "common/db/db.h"
#include "ranking/ranking_writes.h"

namespace {

QString eventCondition(const QString& cat, const QString& event)
{
    return QStringLiteral(" where lbdm='") + Q(cat) + QStringLiteral("' and mxxm='") + Q(event) + QStringLiteral("'");
}

}

bool ClearEventCompositeScores(const QString& cat, const QString& event, QString* error)
{
    return RunScoreStatement(
        QStringLiteral("update wlh_cjb set cj11=0,cj12=0,cj13=0,cj14=0,cj15=0,cj16=0") + eventCondition(cat, event),
        error);
}

bool ClearEventRanking(const QString& cat, const QString& event, QString* error)
{
    return RunScoreStatement(QStringLiteral("update wlh_cjb set pm=0,jjh=0,jjm=''") + eventCondition(cat, event),
                             error);
}

bool ClearEventTeamResults(const QString& cat, const QString& event, QString* error)
{
    return RunScoreStatement(QStringLiteral("update wlh_cjb set ttpm=0,ttcj1=0,ttcj2=0,ttcj3=0,ttcj4=0,ttcj5=0,"
                                            "ttcj6=0,ttmch=0,ttmc=0,ttjj='',ttjjh=0")
                                 + eventCondition(cat, event),
                             error);
}

bool DeleteAthleteScoreRow(const QString& cat, const QString& event, const QString& unitAccount,
                           const QString& entryNumber, QString* error)
{
    return RunScoreStatement(QStringLiteral("delete from wlh_cjb") + eventCondition(cat, event)
                                 + QStringLiteral(" and yhm='") + Q(unitAccount) + QStringLiteral("' and sfzh='")
                                 + Q(entryNumber) + QStringLiteral("'"),
                             error);
}

QString FilteredScoreRowsDeleteSql(const QString& cat, const QString& event, const ResultsSelection& s)
{
    return QStringLiteral("delete from wlh_cjb") + eventCondition(cat, event) + QStringLiteral(" and ")
           + s.SharedPageFilter1 + QStringLiteral(" and ") + s.SharedPageFilter2
           + QStringLiteral(" and yhm in (select yhm from wlh_bmxxb where ") + s.Chosen.DesignatedUnitCondition()
           + QStringLiteral(" and ") + s.Chosen.SchoolCondition() + QStringLiteral(")");
}

bool DeleteFilteredScoreRows(const QString& cat, const QString& event, const ResultsSelection& s, QString* error)
{
    return RunScoreStatement(FilteredScoreRowsDeleteSql(cat, event, s), error);
}
