#include "session/session_setup.h"

#include "common/db/db_statement.h"
#include "common/db/session.h"

void RecountWebCategories()
{
    DbConn* conn = Session::DbConnection;
    DbRows shown = DbSelect(conn, QStringLiteral("select mxlb from cms_mxlb where sfxs='Y'"));
    while (shown.next()) {
        const QString category = shown.text(QStringLiteral("mxlb"));
        const DbRows sums = DbSelect(
            conn, DbStatement(QStringLiteral("select count(*),sum(csrs),sum(user6) from wlh_bmxxb where mxlb=?"))
                      .text(category));
        // A count that could not be made leaves the web site's figures as they are.
        if (!sums)
            continue;
        // The sums of a category without registrations are NULL and read as 0.
        DbRun(conn, DbStatement(QStringLiteral("update cms_mxlb set zcsxx=?,zcsrs=?,zcsxs=? where mxlb=?"))
                        .integer(sums.toInt(QStringLiteral("count(*)")))
                        .integer(sums.toInt(QStringLiteral("sum(csrs)")))
                        .integer(sums.toInt(QStringLiteral("sum(user6)")))
                        .text(category));
    }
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
    Session::CurrentDesignatedUnit = r.text(QStringLiteral("dwmc"));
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
