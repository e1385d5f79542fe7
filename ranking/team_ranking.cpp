#include "ranking/team_ranking.h"

#include "common/db/db_retry.h"
#include "common/db/db_rows.h"
#include "common/db/db_batch.h"
#include "common/competition/event_definition.h"
#include "common/db/db.h"
#include "common/db/db_scan.h"
#include "common/db/session.h"
#include "ranking/event_ranking.h"
#include "ranking/ranking_writes.h"
#include "ranking/shown_scores.h"

#include <QHash>
#include <utility>

namespace {

constexpr double Tolerance = 0.0000001;

// `prefix` names the table of the columns ("wlh_cjb.").
DbStatement eventCondition(const QString& cat, const QString& event, const DbStatement& prefix = DbStatement())
{
    return (prefix + "lbdm=? and " + prefix + "mxxm=?").text(cat).text(event);
}

// The marks of the first `size` rows of each group and unit among `rows`
// (yhm, sfzh, ..., zb, in the order the members are taken): ttpm 1, 2, ...
// on the event's rows matched by `joinedWhere`.
QList<DbStatement> markedInOrder(DbRows& rows, int size, const DbStatement& joinedWhere)
{
    QHash<std::pair<QString, QString>, int> taken;   // members so far by group and unit
    ScoreValueRows marks;
    marks.columns = {QStringLiteral("yhm"), QStringLiteral("sfzh"), QStringLiteral("ttpm")};
    while (rows.next()) {
        const QString yhm = rows.textAt(0);
        const int number = ++taken[{rows.textAt(8), yhm}];
        if (number <= size)
            marks.rows << QVariantList{yhm, rows.textAt(1), number};
    }
    return ScoreRowUpdates(marks, "wlh_cjb.ttpm=t.ttpm", "wlh_cjb.yhm=t.yhm and wlh_cjb.sfzh=t.sfzh", joinedWhere);
}

}

TeamEventDefinition ReadTeamEventDefinition(const QString& cat, const QString& event)
{
    TeamEventDefinition d;
    const EventDefinition e = ReadEventDefinition(Session::DbConnection, cat, event);
    d.sftt = e.teamEvent;
    d.hhtt = e.mixedTeamSize;
    d.boytt = e.boysTeamSize;
    d.girltt = e.girlsTeamSize;
    d.pmfs = e.rankingOrder;
    return d;
}

TeamTotalsResult ComputeTeamTotals(const QString& cat, const QString& event, int hhtt, int boytt,
                                   int girltt, const QString& pmfs)
{
    TeamTotalsResult result;
    DbConn* c = Session::DbConnection;
    const DbStatement where = eventCondition(cat, event);
    const DbStatement joinedWhere = eventCondition(cat, event, "wlh_cjb.");

    // Members chosen by an earlier run would otherwise stay marked beside the
    // new ones and make a complete team look incomplete, and sums of a team
    // that is no longer complete would stay: every run starts afresh.
    const DbStatement reset = "update wlh_cjb set ttpm=0,ttcj1=0,ttcj2=0,ttcj3=0,ttcj4=0,ttcj5=0,"
                                         "ttcj6=0,ttmch=0,ttmc=0,ttjj='',ttjjh=0 where "
                          + where;

    // A mixed team takes its unit's first hhtt rows of the group in ranking
    // order (by the scores as shown, as the ranking orders them); a team by
    // sex the best-placed boytt men and girltt women. Rows the order puts
    // level come by account and number, as in the event ranking, so that
    // every run on the same rows chooses the same members.
    //
    // A column position in the order ("3 desc") is a constant inside the
    // window that numbers the members: such an order is followed by the
    // program instead, over the rows read in order in the transaction's
    // first round trip (markedInOrder).
    const bool byProgram = hhtt != 0 && DbOrderNamesColumnPosition(pmfs);
    DbStatement mark;
    if (hhtt != 0)
        mark = "update wlh_cjb,(select yhm,sfzh,row_number() over (partition by zb,yhm order by "
               + DbStatement(DbAdminSql(pmfs)) + ",yhm,sfzh) as member_no from " + ShownScoreRows(cat, event)
               + " where zb is not null) t set wlh_cjb.ttpm=t.member_no where "
                                "wlh_cjb.yhm=t.yhm and wlh_cjb.sfzh=t.sfzh and "
               + joinedWhere + DbStatement(" and t.member_no<=?").integer(hhtt);
    else
        mark = DbStatement("update wlh_cjb,(select yhm,sfzh,xb,row_number() over (partition by zb,yhm,xb "
                           "order by pm,yhm,sfzh) as member_no from wlh_cjb where ")
               + where
               + " and zb is not null and xb is not null) t set wlh_cjb.ttpm=t.member_no "
                                "where wlh_cjb.yhm=t.yhm and wlh_cjb.sfzh=t.sfzh and "
               + joinedWhere
               + DbStatement(" and t.member_no<=case when t.xb=? then ? else ? end")
                     .text(QStringLiteral("女"))
                     .integer(girltt)
                     .integer(boytt);
    // The rows in the order, read locking; their columns as in the event
    // ranking's read (yhm, sfzh, then the composite scores), so that a
    // position names the column it names there (3 is cj11).
    const DbStatement inOrder = "select yhm,sfzh,cj11,cj12,cj13,cj14,cj15,cj16,zb from "
                                + ShownScoreRows(cat, event, true) + " where zb is not null order by "
                                + DbStatement(DbAdminSql(pmfs)) + ",yhm,sfzh";

    const int needed = hhtt != 0 ? hhtt : boytt + girltt;
    const DbStatement completeTeams = "select zb,yhm,sum(cj11) as s1,sum(cj12) as s2,sum(cj13) as s3,"
                                                 "sum(cj14) as s4,sum(cj15) as s5,sum(cj16) as s6,"
                                                 "sum(pm) as sp from wlh_cjb where "
                                  + where
                                  + DbStatement(" and ttpm>0 group by zb,yhm having count(*)=?")
                                        .integer(needed);
    const DbStatement sums = "update wlh_cjb,(" + completeTeams
                         + ") t set wlh_cjb.ttcj1=t.s1,wlh_cjb.ttcj2=t.s2,wlh_cjb.ttcj3=t.s3,"
                                          "wlh_cjb.ttcj4=t.s4,wlh_cjb.ttcj5=t.s5,wlh_cjb.ttcj6=t.s6,"
                                          "wlh_cjb.ttmch=t.sp where wlh_cjb.zb=t.zb and wlh_cjb.yhm=t.yhm and "
                         + joinedWhere + " and wlh_cjb.ttpm>0";

    // One round trip: the transaction's statements and its commit together;
    // the count of complete teams is read between the marks and the sums.
    // An order the program follows reads its rows in a round trip before.
    // Run again from its start when it conflicts with another transaction
    // over the score rows.
    DbRetryOnLockConflict(c, [&] {
        result = TeamTotalsResult{};
        DbBatchTransaction tx{c};
        QList<DbStatement> marks{mark};
        if (byProgram) {
            DbBatch read = RunScoreBatch(c, {DbStatement("start transaction"), inOrder}, &result.error);
            tx.begunBy(read);
            if (!read.allRan()) {
                result.ok = false;
                return false;
            }
            marks = markedInOrder(read.rows(1), hhtt, joinedWhere);
        }
        QList<DbStatement> statements;
        if (!byProgram)
            statements << DbStatement("start transaction");
        statements << reset << marks;
        const int countAt = int(statements.size());
        statements << "select count(*) from (" + completeTeams + ") complete_teams" << sums << DbStatement("commit");
        DbBatch b = RunScoreBatch(c, statements, &result.error);
        if (!byProgram)
            tx.begunBy(b);
        if (!b.allRan()) {
            result.ok = false;
            return false;
        }
        tx.open = false;
        result.teams = b.rows(countAt).toInt(QStringLiteral("count(*)"));
        return true;
    });
    return result;
}

int TeamAwardNumber(int n, int i)
{
    if (n == 1)
        return i == 1 ? 1 : 0;
    if (n == 2)
        return i == 1 ? 1 : (i == 2 ? 2 : 0);
    if (n < 3)
        return 0;
    if (double(i) - double(RoundHalfUp(double(n) / 6.0)) <= Tolerance)
        return 1;
    if (double(i) - double(RoundHalfUp(double(n) / 2.0)) <= Tolerance)
        return 2;
    return 3;
}

TeamRankingResult RankEventTeams(const QString& cat, const QString& event)
{
    TeamRankingResult result;
    DbConn* c = Session::DbConnection;
    const DbStatement where = eventCondition(cat, event);
    // The rows with a team sum, and in the transaction each unit team once
    // per group, smallest sum of places first (equal sums take consecutive
    // places), in one round trip; the places with the commit in a second.
    const QList<DbStatement> reads{
        "select count(*) from wlh_cjb where " + where + " and ttmch<>0",
        DbStatement("start transaction"),
        "select zb,yhm,min(ttmch) as sum_places from wlh_cjb where " + where
            + " and ttmch<>0 and zb is not null group by zb,yhm order by zb,sum_places,yhm"};

    // Run again from its start when it conflicts with another transaction
    // over the score rows.
    DbRetryOnLockConflict(c, [&] {
        result = TeamRankingResult{};
        DbBatchTransaction tx{c};
        DbBatch head = RunScoreBatch(c, reads, &result.error);
        tx.begunBy(head, 1);
        if (!head.allRan()) {
            result.ok = false;
            return false;
        }
        result.teamRows = head.rows(0).toInt(QStringLiteral("count(*)"));
        if (result.teamRows == 0)
            return true;
        DbRows& r = head.rows(2);
        struct Team { QString zb, yhm; };
        QList<QList<Team>> groups;
        QString currentGroup;
        while (r.next()) {
            const Team t{r.textAt(0), r.textAt(1)};
            if (groups.isEmpty() || t.zb != currentGroup) {
                groups.append(QList<Team>());
                currentGroup = t.zb;
            }
            groups.last().append(t);
        }

        ScoreValueRows writes;
        writes.columns = {QStringLiteral("zb"), QStringLiteral("yhm"), QStringLiteral("ttmc"),
                          QStringLiteral("ttjj"), QStringLiteral("ttjjh")};
        for (const QList<Team>& g : groups) {
            const int n = int(g.size());
            for (int i = 1; i <= n; ++i) {
                const int award = TeamAwardNumber(n, i);
                writes.rows << QVariantList{g[i - 1].zb.toLongLong(), g[i - 1].yhm, i, AwardName(award), award};
            }
        }
        QList<DbStatement> tail = ScoreRowUpdates(
            writes, "wlh_cjb.ttmc=t.ttmc,wlh_cjb.ttjj=t.ttjj,wlh_cjb.ttjjh=t.ttjjh",
            "wlh_cjb.zb=t.zb and wlh_cjb.yhm=t.yhm",
            eventCondition(cat, event, "wlh_cjb.") + " and wlh_cjb.ttmch<>0");
        tail << DbStatement("commit");
        if (!RunScoreBatch(c, tail, &result.error).allRan()) {
            result.ok = false;
            return false;
        }
        tx.open = false;
        result.updated = int(writes.rows.size());
        return true;
    });
    return result;
}
