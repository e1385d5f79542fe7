/*
 * Each function builds one statement on wlh_cjb through onEvent and runs it with
 * RunScoreStatement. onEvent appends the category and event condition and binds the two codes
 * first. Statements that narrow further bind their own texts after those two codes, so the binding
 * order follows the order of the placeholders in the text.
 */
#include "ranking/score_resets.h"

#include "common/db/db_statement.h"
#include "ranking/ranking_writes.h"

namespace {

// `head` over the event's score rows, narrowed further by `more`; the codes
// fill the first two placeholders.
DbStatement onEvent(const DbStatement& head, const QString& cat, const QString& event,
                    const DbStatement& more = DbStatement())
{
    // `more` is appended after the event condition, so any placeholders it adds come after the two
    // codes. Callers must bind their values after onEvent returns, in the same order.
    DbStatement st = head + " where lbdm=? and mxxm=?" + more;
    st.text(cat).text(event);
    return st;
}

}

bool ClearEventCompositeScores(const QString& cat, const QString& event, QString* error)
{
    return RunScoreStatement(
        onEvent("update wlh_cjb set cj11=0,cj12=0,cj13=0,cj14=0,cj15=0,cj16=0", cat, event), error);
}

bool ClearEventRanking(const QString& cat, const QString& event, QString* error)
{
    return RunScoreStatement(onEvent("update wlh_cjb set pm=0,jjh=0,jjm=''", cat, event), error);
}

bool ClearEventTeamResults(const QString& cat, const QString& event, QString* error)
{
    return RunScoreStatement(onEvent("update wlh_cjb set ttpm=0,ttcj1=0,ttcj2=0,ttcj3=0,ttcj4=0,"
                                                    "ttcj5=0,ttcj6=0,ttmch=0,ttmc=0,ttjj='',ttjjh=0",
                                     cat, event),
                             error);
}

bool DeleteAthleteScoreRow(const QString& cat, const QString& event, const QString& unitAccount,
                           const QString& entryNumber, QString* error)
{
    // The statement reads "delete from wlh_cjb where lbdm=? and mxxm=? and yhm=? and sfzh=?",
    // bound to cat, event, unitAccount and entryNumber in that order.
    DbStatement st = onEvent("delete from wlh_cjb", cat, event, " and yhm=? and sfzh=?");
    st.text(unitAccount).text(entryNumber);
    return RunScoreStatement(st, error);
}

bool DeleteFilteredScoreRows(const QString& cat, const QString& event, const ResultsSelection& s, QString* error)
{
    // The selection's filter texts are concatenated into the statement, not bound, so only the two
    // codes are placeholders. The subquery keeps rows whose yhm belongs to wlh_bmxxb rows meeting
    // the designated-unit and school conditions.
    return RunScoreStatement(onEvent("delete from wlh_cjb", cat, event) + " and "
                                 + s.SharedPageFilter1 + " and " + s.SharedPageFilter2
                                 + " and yhm in (select yhm from wlh_bmxxb where "
                                 + s.Chosen.DesignatedUnitCondition() + " and "
                                 + s.Chosen.SchoolCondition() + ")",
                             error);
}
