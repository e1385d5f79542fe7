#include "ranking/server_places.h"

#include "common/db/db.h"
#include "ranking/event_ranking.h"
#include "ranking/ranking_rows.h"

#include <QList>
#include <QStringList>

namespace {

// A share of the definition as the double the program computes with, which
// is the FLOAT the server holds when they agree. Written with all its
// digits, as text the server reads as a double: a real value goes into a
// statement with a float's seven digits, which reads back as another double.
DbStatement share(float value)
{
    return DbStatement("(?+0e0)").text(QString::number(double(value), 'g', 17));
}

}

// True for the event's definition row while it holds `held`'s ranking order
// and award shares: what places worked out by the server from `held` rest on.
DbStatement heldDefinitionCondition(const QString& cat, const QString& event, const EventDefinition& held)
{
    return DbStatement("lbdm=? and mxxm=? and pmfs<=>? and pmfs1<=>? and pmfs2<=>? and jjbl1<=>")
               .text(cat)
               .text(event)
               .text(held.rankingOrder)
               .integer(held.rankingScope)
               .integer(held.rankingPartition)
           + share(held.firstAwardShare) + " and jjbl2<=>" + share(held.secondAwardShare) + " and jjbl3<=>"
           + share(held.thirdAwardShare);
}

// True while the event's definition holds `held`'s ranking order and award
// shares: a condition for the statements that rest on them.
DbStatement heldDefinitionStands(const QString& cat, const QString& event, const EventDefinition& held)
{
    return "exists (select 1 from wlh_mxxm where " + heldDefinitionCondition(cat, event, held) + ")";
}

// The statement that gives every row rankingRows reads by `held`'s order its
// place and award, worked out by the server in the same transaction from the
// same rows (which that read, locking, keeps as they were read), so that the
// places go out with the read in one round trip. It writes nothing once the
// event's definition holds another order or other shares than `held`. The
// same rules as placeRows: a row takes its position among the rows of its
// partition with a composite score, or the place of the row before it when
// its tie values equal that row's; a row without a composite score takes
// place 0 and no award; the awards go by the partition's size, with its
// scheme and bounds as ChooseAwardScheme and AwardNumber set them.
DbStatement heldPlacesUpdate(const QString& cat, const QString& event, const EventDefinition& held)
{
    const RankingOrder order = orderOf(held);
    const QStringList ties = RankingTieColumns(order.orderBy);
    DbStatement keys, source, prefix;
    partitionShape(order.scope, order.partition, cat, event, false, &keys, &source, &prefix);

    // Each row's position among the rows of its partition with (or without)
    // a composite score, their number, and whether its tie values (as shown)
    // differ from the row's before it: where a run of tied rows starts.
    QList<DbStatement> sameAsBefore;
    for (const QString& tie : ties) {
        const DbStatement value = prefix + DbStatement(DbIdentifier(tie));
        sameAsBefore << "(lag(" + value + ") over w)<=>" + value;
    }
    const DbStatement withComposite = prefix + "cj11 is not null";
    const DbStatement ordered =
        "select " + prefix + "yhm as yhm," + prefix + "sfzh as sfzh,dense_rank() over (order by " + keys
        + ") as part," + withComposite + " as ranked,row_number() over w as rn,count(*) over (partition by " + keys
        + "," + withComposite + ") as n,case when " + DbJoin(sameAsBefore, " and ") + " then 0 else 1 end as starts"
        + source + " and " + heldDefinitionStands(cat, event, held) + " window w as (partition by " + keys + ","
        + withComposite + " order by "
        + DbStatement(DbAdminSql(order.orderBy)) + "," + prefix + "yhm," + prefix + "sfzh)";
    // The runs numbered in order; a row's place is the position where its
    // run starts: its own position less the rows of its run before it.
    // Every window here is worked out in one pass over its ordered rows (a
    // running sum, a row number): a minimum or maximum over a run, running or
    // not, the server works out anew over the frame for every row, which for
    // a field of equal rows (all without a composite score) grows with the
    // square of the field.
    const DbStatement runs = "select yhm,sfzh,part,ranked,rn,n,sum(starts) over (partition by part,ranked order by "
                             "rn rows unbounded preceding) as run from (" + ordered + ") o";
    const DbStatement places = "select yhm,sfzh,n,case when ranked then rn+1-row_number() over (partition by part,"
                               "ranked,run order by rn) else 0 end as place from (" + runs + ") r";

    // The award bounds of a partition of n rows, in doubles as the program
    // works them out: a share of n rounded half up; the percentages when the
    // third bound comes to 8 or more (or the category always takes them),
    // else 1, 4 and 8 above 8 rows, else a sixth, a half and all but one.
    auto ofN = [](float value) {
        return "floor(n*" + share(value) + "/100e0+0.5)";
    };
    const DbStatement percentages = "(" + ofN(held.thirdAwardShare) + "-8e0>=-1e-7 or "
                                    + DbStatement("?").integer(AlwaysByPercentages(cat, order.scope, order.partition))
                                    + ")";
    const DbStatement bounds = "select yhm,sfzh,place,case when " + percentages + " then " + ofN(held.firstAwardShare)
                               + " when n>8 then 1 else floor((n-1)/6e0+0.5) end as b1,case when " + percentages
                               + " then " + ofN(held.secondAwardShare)
                               + " when n>8 then 4 else floor((n-1)/2e0+0.5) end as b2,case when " + percentages
                               + " then " + ofN(held.thirdAwardShare) + " when n>8 then 8 else n-1 end as b3 from ("
                               + places + ") p";
    const DbStatement award = "case when t.place=0 then 0 when t.place-t.b1<=1e-7 then 1 when t.place-t.b2<=1e-7 "
                              "then 2 when t.place-t.b3<=1e-7 then 3 else 0 end";
    DbStatement awardName = "case " + award;
    for (int number = 1; number <= 3; ++number)
        awardName += DbStatement(" when ? then ?").integer(number).text(AwardName(number));
    awardName += DbStatement(" else ? end").text(AwardName(0));
    return "update wlh_cjb,(" + bounds + ") t set wlh_cjb.pm=t.place,wlh_cjb.jjh=" + award + ",wlh_cjb.jjm="
           + awardName + " where wlh_cjb.yhm=t.yhm and wlh_cjb.sfzh=t.sfzh and "
           + eventCondition(cat, event, "wlh_cjb.");
}

// True when the server can work out the places by the definition's order: an
// order of one to six items, a scope and partition in 1..3, no column
// position (which the window that orders the rows takes for a constant),
// and the statements sendable as they stand.
bool serverRanks(const QString& cat, const QString& event, const EventDefinition& definition)
{
    const RankingRows rows = rankingRows(cat, event, orderOf(definition), true);
    return rows.k > 0 && rows.sql.ok() && !namesColumnPosition(definition.rankingOrder)
           && heldPlacesUpdate(cat, event, definition).ok();
}
