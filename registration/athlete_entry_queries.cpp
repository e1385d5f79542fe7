/*
 * Holds the reads behind the athlete entry dialog. Offered events are the category's events
 * filtered to the group by EventsOpenTo. An athlete is read from wlh_xsbm, one row per event
 * entry. Event codes are matched the way the server compares key texts.
 */
#include "registration/athlete_entry_queries.h"

#include "common/db/db_statement.h"

QList<EventDefinition> ReadOfferedEvents(DbConn* conn, const QString& categoryCode, int group, bool* ok)
{
    return EventsOpenTo(ReadCategoryEvents(conn, categoryCode, ok), group);
}

QString ServerTextKey(const QString& text)
{
    // Case is folded, then only trailing spaces are chopped. For example, "A01  " and "a01" both
    // give "a01", while leading blanks and other trailing whitespace stay.
    QString key = text.toCaseFolded();
    while (key.endsWith(QLatin1Char(' ')))
        key.chop(1);
    return key;
}

EnteredAthlete ReadEnteredAthlete(DbConn* conn, const QString& account, const QString& categoryCode,
                                  const QString& number)
{
    EnteredAthlete athlete;
    DbRows r = DbSelect(conn, DbStatement("select hyh,xsxm,xb,fdy,mxxm,xmpl,tzbz from wlh_xsbm "
                                          "where yhm=? and lbdm=? and sfzh=?")
                                  .text(account)
                                  .text(categoryCode)
                                  .text(number));
    // Each row is one event entry. The personal fields come from the first row only, and no rows
    // at all leave every field empty.
    while (r.next()) {
        if (athlete.entries.isEmpty()) {
            athlete.memberNumber = r.text(QStringLiteral("hyh"));
            athlete.name = r.text(QStringLiteral("xsxm"));
            athlete.sex = r.text(QStringLiteral("xb"));
            athlete.coach = r.text(QStringLiteral("fdy"));
        }
        athlete.entries << AthleteEventEntry{r.text(QStringLiteral("mxxm")), r.text(QStringLiteral("xmpl")),
                                             r.text(QStringLiteral("tzbz"))};
    }
    return athlete;
}

const AthleteEventEntry* FindEventEntry(const EnteredAthlete& athlete, const QString& eventCode)
{
    const QString key = ServerTextKey(eventCode);
    // The first match is returned, as a pointer into athlete.entries that stays valid only while
    // that list is unchanged.
    for (const AthleteEventEntry& entry : athlete.entries)
        if (ServerTextKey(entry.eventCode) == key)
            return &entry;
    return nullptr;
}
