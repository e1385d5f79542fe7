#include "registration/other_restrictions.h"

#include "common/db/db_rows.h"
#include "common/db/db_statement.h"
#include "common/db/session.h"

#include <QStringList>

namespace {

// The pending entries as a named row set ahead of the rules' statement, under
// the name the rules use. Every value is a text, as the columns of the former
// temporary table were (a group code too: a rule may compare it either way).
DbStatement PendingRowsPrefix(const QList<PendingEntry>& pending)
{
    QList<DbStatement> rows;
    for (qsizetype i = 0; i < pending.size(); ++i)
        rows << DbStatement("select ?,?,?,?,?,?,?,?,?,?,?");
    if (rows.isEmpty())
        rows << DbStatement("select '','','','','','','','','','','' from dual where 1=0");
    DbStatement prefix = "with bmsj_tmp (yhm,xsxm,xb,sfzh,hyh,zb,lbdm,mxxm,xmpl,tzbz,fdy) as ("
                         + DbJoin(rows, " union all ") + ") ";
    for (const PendingEntry& e : pending)
        prefix.text(e.yhm).text(e.xsxm).text(e.xb).text(e.sfzh).text(e.hyh).text(QString::number(e.zb))
            .text(e.lbdm).text(e.mxxm).text(e.xmpl).text(e.tzbz).text(e.fdy);
    return prefix;
}

DbStatement RuleStatement(const RestrictionRule& rule)
{
    QString sql = rule.StoredText;
    // Rule texts are stored with "&" where the statement has a quote; they
    // are the administrator's SQL and run as written.
    sql.replace(QLatin1Char('&'), QLatin1Char('\''));
    return DbStatement(DbAdminSql(sql));
}

// The index of the first rule whose count exceeds its threshold, -1 when none.
int FirstRefusing(const QList<RestrictionRule>& rules, const QList<int>& counts)
{
    for (int i = 0; i < rules.size() && i < counts.size(); ++i)
        if (counts[i] > rules[i].Threshold)
            return i;
    return -1;
}

// Each rule's count in AllRestrictionsStatement's row.
QList<int> Counts(const DbRows& all, const QList<RestrictionRule>& rules)
{
    QList<int> counts;
    for (int i = 0; i < rules.size(); ++i)
        counts << all.textAt(i).toInt();
    return counts;
}

}

DbStatement AllRestrictionsStatement(const QList<PendingEntry>& pending, const QList<RestrictionRule>& rules)
{
    // Each rule's result is read by its column "count(*)" from its first
    // row, as a rule run alone is read.
    QList<DbStatement> columns;
    for (int i = 0; i < rules.size(); ++i)
        columns << "(select `count(*)` from (" + RuleStatement(rules[i]) + ") as "
                       + DbIdentifier(QStringLiteral("rule") + QString::number(i)) + " limit 1)";
    return PendingRowsPrefix(pending) + "select " + DbJoin(columns, ",");
}

QString RestrictionRefusal(const DbRows& all, const QList<RestrictionRule>& rules)
{
    const int refusing = FirstRefusing(rules, Counts(all, rules));
    return refusing < 0 ? QString() : rules[refusing].Message;
}

QList<RestrictionRule> ReadRestrictionRules(const QString& categoryCode, bool* ok)
{
    DbStatement st("select tjxx,tjjg,message from wlh_lbqttj where lbdm=? order by xh");
    st.text(categoryCode);
    DbRows rows = DbSelect(Session::DbConnection, st);
    if (ok)
        *ok = rows.ok();
    QList<RestrictionRule> out;
    while (rows.next())
        out << RestrictionRule{rows.text(QStringLiteral("tjxx")), rows.toInt(QStringLiteral("tjjg")),
                               rows.text(QStringLiteral("message"))};
    return out;
}

bool CheckOtherRestrictions(const QList<PendingEntry>& pending, const QList<RestrictionRule>& rules,
                            QString* OtherRestrictionMessage)
{
    if (rules.isEmpty())
        return true;
    DbConn* c = Session::DbConnection;
    const DbStatement prefix = PendingRowsPrefix(pending);
    QList<int> counts;
    if (DbRows all = DbSelect(c, AllRestrictionsStatement(pending, rules))) {
        counts = Counts(all, rules);
    } else {
        // One of the rules cannot run inside the others' statement: each
        // alone, a failing one skipped, up to the first that refuses.
        for (const RestrictionRule& rule : rules) {
            DbRows one = DbSelect(c, prefix + RuleStatement(rule));
            counts << (one ? one.toInt(QStringLiteral("count(*)")) : 0);
            if (counts.last() > rule.Threshold)
                break;
        }
    }
    const int refusing = FirstRefusing(rules, counts);
    if (refusing < 0)
        return true;
    if (OtherRestrictionMessage)
        *OtherRestrictionMessage = rules[refusing].Message;
    return false;
}

bool CheckOtherRestrictions(const QList<PendingEntry>& pending, const QString& categoryCode,
                            QString* OtherRestrictionMessage)
{
    return CheckOtherRestrictions(pending, ReadRestrictionRules(categoryCode), OtherRestrictionMessage);
}
