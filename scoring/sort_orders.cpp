#include "scoring/sort_orders.h"

QStringList EntrySortItems()
{
    return {QStringLiteral("1、组别/单位/性别/参赛编号"), QStringLiteral("2、单位/性别/参赛编号"),
            QStringLiteral("3、性别/单位/参赛编号"),      QStringLiteral("4、单位/参赛编号"),
            QStringLiteral("5、参赛编号"),               QStringLiteral("6、自定义")};
}

QString EntrySortOrder(int index)
{
    static const char* const orders[] = {
        "order by wlh_bmxxb.mxlb,wlh_xsbm.mxxm,wlh_xsbm.zb,wlh_bmxxb.xx,wlh_xsbm.xb,wlh_xsbm.sfzh",
        "order by wlh_bmxxb.mxlb,wlh_xsbm.mxxm,wlh_bmxxb.xx,wlh_xsbm.xb,wlh_xsbm.sfzh",
        "order by wlh_bmxxb.mxlb,wlh_xsbm.mxxm,wlh_xsbm.xb,wlh_bmxxb.xx,wlh_xsbm.sfzh",
        "order by wlh_bmxxb.mxlb,wlh_xsbm.mxxm,wlh_bmxxb.xx,wlh_xsbm.sfzh",
        "order by wlh_bmxxb.mxlb,wlh_xsbm.mxxm,wlh_xsbm.sfzh",
        "order by wlh_xsbm.user4"};
    return index >= 0 && index < 6 ? QString::fromLatin1(orders[index]) : QString();
}
