/*
 * Supplies the six sort labels and the ORDER BY text for each, index for index, plus the count
 * query a page runs before it may offer the custom order.
 */
#include "scoring/sort_orders.h"

QStringList EntrySortItems()
{
    return {QStringLiteral("1、组别/单位/性别/参赛编号"), QStringLiteral("2、单位/性别/参赛编号"),
            QStringLiteral("3、性别/单位/参赛编号"),      QStringLiteral("4、单位/参赛编号"),
            QStringLiteral("5、参赛编号"),               QStringLiteral("6、自定义")};
}

DbStatement EntrySortOrder(int index)
{
    switch (index) {
    // Every clause but the custom one starts with category (mxlb) and event (mxxm). Index 0 then
    // follows its label: group zb, unit xx, sex xb, number sfzh.
    case 0: return "order by wlh_bmxxb.mxlb,wlh_xsbm.mxxm,wlh_xsbm.zb,wlh_bmxxb.xx,wlh_xsbm.xb,wlh_xsbm.sfzh";
    case 1: return "order by wlh_bmxxb.mxlb,wlh_xsbm.mxxm,wlh_bmxxb.xx,wlh_xsbm.xb,wlh_xsbm.sfzh";
    case 2: return "order by wlh_bmxxb.mxlb,wlh_xsbm.mxxm,wlh_xsbm.xb,wlh_bmxxb.xx,wlh_xsbm.sfzh";
    case 3: return "order by wlh_bmxxb.mxlb,wlh_xsbm.mxxm,wlh_bmxxb.xx,wlh_xsbm.sfzh";
    case 4: return "order by wlh_bmxxb.mxlb,wlh_xsbm.mxxm,wlh_xsbm.sfzh";
    // Only the custom order drops the category and event keys and sorts by user4 alone.
    case 5: return "order by wlh_xsbm.user4";
    // Any index outside 0 to 5 yields an empty statement.
    default: return DbStatement();
    }
}

DbStatement CountWithoutCustomOrderSql(const DbStatement& conditions)
{
    // Only entries of an enabled category (sfqy='Y') with user4 equal to 0 are counted. The
    // conditions are appended after the trailing "and", so they must form a whole predicate.
    return DbStatement("select count(*) from wlh_mxlb,wlh_mxxm,wlh_bmxxb,wlh_xsbm where "
                          "wlh_bmxxb.yhm=wlh_xsbm.yhm and wlh_mxlb.lbdm=wlh_mxxm.lbdm and "
                          "wlh_mxlb.sfqy='Y' and wlh_mxxm.lbdm=wlh_bmxxb.mxlb and "
                          "wlh_bmxxb.mxlb=wlh_xsbm.lbdm and wlh_xsbm.mxxm=wlh_mxxm.mxxm and "
                          "wlh_xsbm.user4=0 and ")
           + conditions;
}

QString CustomOrderMissingMessage()
{
    return QStringLiteral("此项目当前未设置自定义序，请选其它排序方式！");
}
