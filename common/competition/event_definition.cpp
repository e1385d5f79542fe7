/*
 * Reads rows of wlh_mxxm into EventDefinition values. One column list serves two statements: a
 * single event by category and event code, and all events of a category. Each is offered whole, or
 * split into a statement and a row reader so a page can send it together with its other reads.
 * readRow copies the current row's columns into the struct, and EventsOpenTo narrows a finished
 * list by each event's group mask.
 */
#include "common/competition/event_definition.h"

#include "common/db/db_statement.h"
#include "common/groups/groups.h"

namespace {
// The trailing space lets a "where ..." clause be appended directly to the column list.
const char kColumns[] =
    "select lbdm,lbmc,mxxm,xmmc,xmdyzb,xmpl,plqz,plqzts,tzbz,tzqz,tzqzts,cjs,lc,lrfs,cjbt,cjgs,pmfs,pmfs1,pmfs2,jjbl1,jjbl2,jjbl3,"
    "sftt,hhtt,boytt,girltt,ljxzxm,user1 from wlh_mxxm ";

EventDefinition readRow(const DbRows& r)
{
    EventDefinition d;
    // This is the only place found becomes true, so a default-constructed definition stands for
    // "no row".
    d.found = true;
    d.categoryCode = r.text(QStringLiteral("lbdm"));
    d.categoryName = r.text(QStringLiteral("lbmc"));
    d.eventCode = r.text(QStringLiteral("mxxm"));
    d.eventName = r.text(QStringLiteral("xmmc"));
    d.groupMask = r.toInt(QStringLiteral("xmdyzb"));
    d.remarkField = r.text(QStringLiteral("xmpl"));
    d.remarkRequired = r.text(QStringLiteral("plqz"));
    d.remarkPrompt = r.text(QStringLiteral("plqzts"));
    d.sameGroupField = r.text(QStringLiteral("tzbz"));
    d.sameGroupRequired = r.text(QStringLiteral("tzqz"));
    d.sameGroupPrompt = r.text(QStringLiteral("tzqzts"));
    d.rawScoreCount = r.toInt(QStringLiteral("cjs"));
    d.roundCount = r.toInt(QStringLiteral("lc"));
    d.entryMode = r.toInt(QStringLiteral("lrfs"));
    d.scoreTitles = r.text(QStringLiteral("cjbt"));
    d.compositeFormulas = r.text(QStringLiteral("cjgs"));
    d.rankingOrder = r.text(QStringLiteral("pmfs"));
    d.rankingScope = r.toInt(QStringLiteral("pmfs1"));
    d.rankingPartition = r.toInt(QStringLiteral("pmfs2"));
    d.firstAwardShare = r.toFloat(QStringLiteral("jjbl1"));
    d.secondAwardShare = r.toFloat(QStringLiteral("jjbl2"));
    d.thirdAwardShare = r.toFloat(QStringLiteral("jjbl3"));
    d.teamEvent = r.text(QStringLiteral("sftt"));
    d.mixedTeamSize = r.toInt(QStringLiteral("hhtt"));
    d.boysTeamSize = r.toInt(QStringLiteral("boytt"));
    d.girlsTeamSize = r.toInt(QStringLiteral("girltt"));
    d.countsTowardsLimit = r.text(QStringLiteral("ljxzxm"));
    d.masksEntryNumber = r.text(QStringLiteral("user1"));
    return d;
}
}

DbStatement EventDefinitionQuery(const QString& categoryCode, const QString& eventCode)
{
    // The placeholders are bound in order: category code first, then event code.
    return (DbStatement(kColumns) + "where lbdm=? and mxxm=?").text(categoryCode).text(eventCode);
}

EventDefinition EventDefinitionFrom(DbRows& rows)
{
    // Only the first row is read. When next() yields no row, the default definition with found =
    // false is returned.
    return rows.next() ? readRow(rows) : EventDefinition();
}

EventDefinition ReadEventDefinition(DbConn* conn, const QString& categoryCode, const QString& eventCode,
                                    bool* ok)
{
    DbRows r = DbSelect(conn, EventDefinitionQuery(categoryCode, eventCode));
    // ok is written before any row is read, so a caller can tell a failed query from one that
    // matched nothing.
    if (ok)
        *ok = r.ok();
    return EventDefinitionFrom(r);
}

DbStatement CategoryEventsStatement(const QString& categoryCode)
{
    // Ordered by mxxm, so the events come by event code.
    return (DbStatement(kColumns) + "where lbdm=? order by mxxm").text(categoryCode);
}

QList<EventDefinition> CategoryEventsOf(DbRows& rows)
{
    QList<EventDefinition> out;
    // Every row is walked to the end, each copied by readRow in server order.
    while (rows.next())
        out << readRow(rows);
    return out;
}

QList<EventDefinition> ReadCategoryEvents(DbConn* conn, const QString& categoryCode, bool* ok)
{
    DbRows r = DbSelect(conn, CategoryEventsStatement(categoryCode));
    if (ok)
        *ok = r.ok();
    return CategoryEventsOf(r);
}

QList<EventDefinition> EventsOpenTo(const QList<EventDefinition>& events, int group)
{
    QList<EventDefinition> offered;
    for (const EventDefinition& event : events)
        if (EventEligibilityRule(event.groupMask, group))
            offered << event;
    return offered;
}
