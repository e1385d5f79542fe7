#include "session/permissions_queries.h"

#include "common/db/db.h"
#include "common/db/session.h"

#include <cmath>
#include <limits>

namespace {
const char* const kSettingsRow = " where ID='123456'";

// The table and the condition of each purge: unit accounts only, so that
// referee and super user accounts stay; every row of the other tables.
struct PurgeTarget {
    const char* table;
    const char* condition;
};
PurgeTarget targetOf(PurgeTable table)
{
    switch (table) {
    case PurgeTable::UnitAccounts: return {"wlh_yhb", " where yhlx='1'"};
    case PurgeTable::Categories: return {"wlh_mxlb", ""};
    case PurgeTable::Events: return {"wlh_mxxm", ""};
    case PurgeTable::TeamRecords: return {"wlh_bmxxb", ""};
    case PurgeTable::AthleteEntries: return {"wlh_xsbm", ""};
    }
    return {"", ""};
}
}

bool ReadSystemSettings(SystemSettings* out)
{
    DbRes* r = DbQuery(Session::DbConnection,
                       QStringLiteral("select * from wlh_qxsz") + QLatin1String(kSettingsRow));
    if (!r)
        return false;
    SystemSettings s;
    DbReadField(r, QStringLiteral("ckbt"), s.Title);
    DbReadField(r, QStringLiteral("yhsq"), s.ApplicationOpen);
    DbReadField(r, QStringLiteral("yhdl"), s.UnitLoginOpen);
    DbReadField(r, QStringLiteral("bz"), s.ResultsAddress);
    DbReadField(r, QStringLiteral("bmkqsj"), s.RegistrationOpens);
    DbReadField(r, QStringLiteral("bmgbsj"), s.RegistrationCloses);
    DbReadField(r, QStringLiteral("mxbmrs"), s.MaxEntriesPerCategory);
    DbReadField(r, QStringLiteral("bmrcx"), s.MaxEntriesPerPerson);
    const bool found = DbRowCount(r) > 0;
    DbFreeResult(r);
    if (found)
        *out = s;
    return found;
}

bool WriteSystemSettings(const SystemSettings& s)
{
    return DbExecute(Session::DbConnection,
                     QStringLiteral("update wlh_qxsz set ckbt='") + Q(s.Title) + QStringLiteral("',bmkqsj='")
                         + DbDateText(s.RegistrationOpens, 12) + QStringLiteral("',bmgbsj='")
                         + DbDateText(s.RegistrationCloses, 12) + QStringLiteral("',yhsq='")
                         + Q(s.ApplicationOpen) + QStringLiteral("',yhdl='") + Q(s.UnitLoginOpen)
                         + QStringLiteral("',mxbmrs=") + QString::number(s.MaxEntriesPerCategory)
                         + QStringLiteral(",bmrcx=") + QString::number(s.MaxEntriesPerPerson)
                         + QStringLiteral(",bz='") + Q(s.ResultsAddress) + QLatin1Char('\'')
                         + QLatin1String(kSettingsRow));
}

int TruncatedCount(const QString& typed)
{
    bool ok = false;
    const double value = typed.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return 0;
    const double whole = std::trunc(value);
    if (whole > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (whole < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(whole);
}

int PurgeCount(PurgeTable table)
{
    const PurgeTarget t = targetOf(table);
    DbRes* r = DbQuery(Session::DbConnection, QStringLiteral("select count(*) from ")
                                                  + QLatin1String(t.table) + QLatin1String(t.condition));
    if (!r)
        return -1;
    int count = -1;
    DbReadField(r, QStringLiteral("count(*)"), count);
    DbFreeResult(r);
    return count;
}

bool PurgeRows(PurgeTable table)
{
    const PurgeTarget t = targetOf(table);
    return DbExecute(Session::DbConnection, QStringLiteral("delete from ") + QLatin1String(t.table)
                                                + QLatin1String(t.condition));
}
