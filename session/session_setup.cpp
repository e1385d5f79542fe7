#include "session/session_setup.h"

#include "common/db/db_batch.h"
#include "common/db/session.h"
#include "session/login_queries.h"
#include "session/notices.h"

#include <vector>

DbStatement WebCategoryRecountStatement()
{
    // The counts of every category in one pass over the registrations; the
    // left join gives a shown category without any the NULLs read as 0.
    return DbStatement(
        "update cms_mxlb left join (select mxlb,count(*) as n,sum(csrs) as athletes,sum(user6) as entries "
        "from wlh_bmxxb group by mxlb) counted on counted.mxlb=cms_mxlb.mxlb "
        "set cms_mxlb.zcsxx=coalesce(counted.n,0),cms_mxlb.zcsrs=coalesce(counted.athletes,0),"
        "cms_mxlb.zcsxs=coalesce(counted.entries,0) "
        "where cms_mxlb.sfxs='Y'");
}

DbStatement DesignatedUnitStatement(const QString& unit, const QString& userName)
{
    return DbStatement("select dwmc  from wlh_dddw where wlh_dddw.user2=?")
        .text(unit + QLatin1Char('|') + userName);
}

namespace {
struct PendingStamp {
    QString userName;
    QDateTime when;
};
PendingStamp g_stamp;
}

void SetLoginStampDue(const QString& userName, const QDateTime& when) { g_stamp = {userName, when}; }

bool LoginStampDue() { return !g_stamp.userName.isEmpty(); }

namespace {
// Runs statements that do not depend on each other in one round trip. The
// server stops a batch at the statement that fails: the ones after it are
// sent again, together. A link that breaks leaves the statement it was
// running and the ones after it unanswered: they are sent once more, on a
// fresh link, since each gives the same result sent twice (the login's time
// is a fixed value, the recount counts again, the rest read). Rows of a
// statement that did not run are not ok().
std::vector<DbRows> runIndependently(DbConn* conn, QList<DbStatement> statements)
{
    std::vector<DbRows> rows(size_t(statements.size()));
    // A statement that refuses its values would keep the whole batch unsent.
    QList<int> sent;
    for (int i = 0; i < statements.size(); ++i)
        if (statements[i].ok())
            sent << i;
    int from = 0;
    bool resent = false;
    while (from < sent.size()) {
        QList<DbStatement> part;
        for (int i = from; i < sent.size(); ++i)
            part << statements[sent[i]];
        DbBatch b = DbRunBatch(conn, part);
        for (int i = 0; i < b.ran(); ++i)
            rows[size_t(sent[from + i])] = std::move(b.rows(i));
        if (b.allRan())
            break;
        if (b.lost()) {
            if (resent)
                break;
            resent = true;
            from += b.ran();
            continue;
        }
        from += b.ran() + 1;
    }
    return rows;
}
}

SessionSetUp RunSessionSetUp(bool recount)
{
    QList<DbStatement> statements;
    if (LoginStampDue())
        statements << LoginStampStatement(g_stamp.userName, g_stamp.when);
    g_stamp = PendingStamp();
    statements << DbStatement("set names 'GBK' ");
    if (recount)
        statements << WebCategoryRecountStatement();
    const int unitAt = int(statements.size());
    statements << DesignatedUnitStatement(Session::CurrentUserUnit, Session::CurrentUserName);
    const int noticesAt = int(statements.size());
    statements << NoticeListStatement();

    std::vector<DbRows> rows;
    {
        // A link that breaks once is made up for by sending again; the
        // login's time and the recount are no concern of the user's.
        const DbQuietTroubles quiet;
        rows = runIndependently(Session::DbConnection, statements);
    }
    SessionSetUp out;
    DbRows& unit = rows[size_t(unitAt)];
    DbRows& notices = rows[size_t(noticesAt)];
    out.designatedUnit = unit.text(QStringLiteral("dwmc"));
    out.notices = NoticeListTextsFrom(notices);
    // The designated unit decides the pages a unit user sees, and the
    // notices fill the first page: when the link kept either from being
    // read, the user is told as any read's trouble is told (the main window
    // still opens what it has). A read the server refused for a reason of
    // its own stays quiet, as other reads do. A link that broke with the
    // login's time unanswered leaves that time's fate unknown, but what the
    // user misses is the reads: the server could not be reached.
    if (!unit.ok() || !notices.ok()) {
        const DbTrouble trouble = DbLastTrouble(Session::DbConnection);
        if (trouble != DbTrouble::None && trouble != DbTrouble::NotGbk)
            DbReportTrouble(trouble == DbTrouble::Lost ? DbTrouble::Unreachable : trouble);
    }
    return out;
}

QList<int> HiddenPages(const QString& userType, bool hasDesignatedUnit)
{
    if (userType == QLatin1String("1"))
        return hasDesignatedUnit ? QList<int>{4, 7, 9, 10, 12, 13, 14}
                                 : QList<int>{3, 4, 5, 6, 7, 9, 10, 12, 13, 14};
    if (userType == QLatin1String("2"))
        return {2, 3, 4, 5, 7, 9, 10, 11, 12, 13, 14};
    return {};
}

QString AccountTypeName(const QString& userType)
{
    if (userType == QLatin1String("1"))
        return QStringLiteral("单位用户");
    if (userType == QLatin1String("2"))
        return QStringLiteral("裁判用户");
    if (userType == QLatin1String("3"))
        return QStringLiteral("超级用户");
    return QString();
}

QString AccountLine(const QString& userType, bool hasDesignatedUnit)
{
    QString line = QStringLiteral("帐户信息：") + AccountTypeName(userType);
    if (hasDesignatedUnit)
        line += QStringLiteral("\r\n          定点单位");
    return line;
}
