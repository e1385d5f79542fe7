#include "session/session_setup.h"

#include "common/db/db_statement.h"
#include "common/db/session.h"

void RecountWebCategories()
{
    if (!DbExecute(Session::DbConnection,
                   QStringLiteral("select mxlb from cms_mxlb where sfxs='Y'")))
        return;
    Session::WebStatsResult = DbFetchResult(Session::DbConnection);
    for (qint64 i = 0; i < DbRowCount(Session::WebStatsResult); ++i) {
        DbSeekRow(Session::WebStatsResult, i);
        const QString category = DbText(Session::WebStatsResult, QStringLiteral("mxlb"));
        int count = 0, athletes = 0, entries = 0;
        // A count that could not be made leaves the web site's figures as they are.
        if (!DbExecute(Session::DbConnection,
                       QStringLiteral("select count(*),sum(csrs),sum(user6) from wlh_bmxxb where mxlb='")
                           + Q(category) + QStringLiteral("'")))
            continue;
        Session::DbResult = DbFetchResult(Session::DbConnection);
        // The sums of a category without registrations are NULL and read as 0.
        DbReadField(Session::DbResult, QStringLiteral("count(*)"), count);
        DbReadField(Session::DbResult, QStringLiteral("sum(csrs)"), athletes);
        DbReadField(Session::DbResult, QStringLiteral("sum(user6)"), entries);
        DbFreeResult(Session::DbResult);
        DbExecute(Session::DbConnection,
                  QStringLiteral("update cms_mxlb set zcsxx=%1,zcsrs=%2,zcsxs=%3 where mxlb='")
                          .arg(count)
                          .arg(athletes)
                          .arg(entries)
                      + Q(category) + QStringLiteral("'"));
    }
    DbFreeResult(Session::WebStatsResult);
}

void LookUpDesignatedUnit()
{
    DbRows r = DbSelect(Session::DbConnection,
                        DbStatement(QStringLiteral("select dwmc  from wlh_dddw where wlh_dddw.user2=?"))
                            .text(Session::CurrentUserUnit + QLatin1Char('|') + Session::CurrentUserName));
    if (!r) {
        Session::CurrentDesignatedUnit.clear();
        return;
    }
    const QString unit = r.text(QStringLiteral("dwmc"));
    Session::CurrentDesignatedUnit = unit;
    Session::DesignatedUnitCondition = QStringLiteral(" dddw='") + Q(unit) + QStringLiteral("'");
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
