/*
 * Holds the nine power-of-two group codes with their names and decides which event masks are
 * offered to a group: a mask must be in the fixed eligible list and share a bit with the group's
 * code. GroupNameCaseSql builds an SQL case expression from the same code and name pairs, binding
 * each as text.
 */
#include "common/groups/groups.h"

#include <QStringList>

const QList<int>& GroupCodes()
{
    static const QList<int> codes{1, 2, 4, 8, 16, 32, 64, 128, 256};
    return codes;
}

QString GroupCodeNames(int code)
{
    switch (code) {
    case 1: return QStringLiteral("小学");
    case 2: return QStringLiteral("初中");
    case 4: return QStringLiteral("高中");
    case 8: return QStringLiteral("中学");
    case 16: return QStringLiteral("幼儿");
    case 32: return QStringLiteral("青少年");
    case 64: return QStringLiteral("公开");
    case 128: return QStringLiteral("少年");
    case 256: return QStringLiteral("青年");
    default: return QString();
    }
}

int GroupCodeOf(const QString& name)
{
    for (int code : GroupCodes())
        if (GroupCodeNames(code) == name)
            return code;
    return 0;
}

const QList<int>& EligibleMasks()
{
    static const QList<int> masks = [] {
        QList<int> m;
        for (int v = 1; v <= 31; ++v)
            m << v;
        // After the 31 masks over the lowest five bits come only combinations of the upper codes,
        // e.g. 96 = 32|64 and 448 = 64|128|256, so a mask such as 33 is never offered.
        m << 32 << 64 << 96 << 128 << 192 << 256 << 320 << 448;
        return m;
    }();
    return masks;
}

bool EventEligibilityRule(int mask, int group)
{
    if (group <= 0 || !GroupCodes().contains(group))
        return false;
    return EligibleMasks().contains(mask) && (mask & group) != 0;
}

QList<int> MasksOpenToGroup(int group)
{
    QList<int> out;
    for (int m : EligibleMasks())
        if (EventEligibilityRule(m, group))
            out << m;
    return out;
}

DbStatement GroupNameCaseSql(const DbStatement& column)
{
    DbStatement s = "case " + column;
    for (int code : GroupCodes())
        s += DbStatement(" when ? then ?").text(QString::number(code)).text(GroupCodeNames(code));
    return s + " end";
}
