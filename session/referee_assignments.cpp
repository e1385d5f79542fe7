#include "session/referee_assignments.h"

#include "common/db/session.h"

namespace {
DbConn* conn() { return Session::DbConnection; }

QString dateValue(const QDate& d)
{
    return d.isValid() ? QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'')
                       : QStringLiteral("NULL");
}
}

bool ReadRefereeContact(const QString& account, RefereeContact* out)
{
    *out = RefereeContact();
    DbRes* r = DbQuery(conn(), "select yhm,xm,lxdh,gzdw from wlh_yhb where yhm='" + Q(account) + "'");
    if (!r)
        return false;
    const bool found = DbRowCount(r) > 0;
    DbReadField(r, "xm", out->name);
    DbReadField(r, "gzdw", out->workUnit);
    DbReadField(r, "lxdh", out->phone);
    DbFreeResult(r);
    return found;
}

QList<RefereeCategory> RefereeCategories()
{
    QList<RefereeCategory> out;
    DbRes* r = DbQuery(conn(), QStringLiteral("select lbdm,lbmc,sfqy from wlh_mxlb order by sfqy desc,lbdm"));
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        out.append({DbText(r, "lbdm"), DbText(r, "lbmc"), DbText(r, "sfqy")});
    }
    DbFreeResult(r);
    return out;
}

bool ReadRefereeAssignments(const QString& account, const QString& categoryCode, QList<RefereeAssignmentRow>* out)
{
    out->clear();
    DbRes* r = DbQuery(conn(),
                       "select qyf,dddw,zcfw,hzcp1,hzcp2,hzcp3,zcqsrq,zcjsrq from wlh_mxjsdw left join wlh_cpzc on "
                       "mxlb=zclb and dddw=zcdw and wlh_cpzc.yhm='" + Q(account) + "' where mxlb='" + Q(categoryCode)
                           + "' and (qzcs='Y' OR  (qzcs='N' AND sfcy='Y')) ");
    if (!r)
        return false;
    for (qint64 i = 0; i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        RefereeAssignmentRow row;
        row.ticked = DbText(r, "qyf") == QLatin1String("Y");
        row.unit = DbText(r, "dddw");
        row.scope = DbText(r, "zcfw");
        row.coReferee1 = DbText(r, "hzcp1");
        row.coReferee2 = DbText(r, "hzcp2");
        row.coReferee3 = DbText(r, "hzcp3");
        row.from = DbDateTime(r, "zcqsrq").date();
        row.to = DbDateTime(r, "zcjsrq").date();
        out->append(row);
    }
    DbFreeResult(r);
    return true;
}

bool SaveRefereeAssignmentRows(const QString& account, const RefereeContact& contact, const QString& categoryCode,
                               const QList<RefereeAssignmentRow>& rows)
{
    DbConn* c = conn();
    if (!DbBegin(c))
        return false;
    bool ok = DbExecute(c, "update wlh_yhb set xm='" + Q(contact.name) + "',gzdw='" + Q(contact.workUnit) + "',lxdh='"
                               + Q(contact.phone) + "' where yhm='" + Q(account) + "'")
              && DbExecute(c, "delete from wlh_cpzc where yhm='" + Q(account) + "' and zclb='" + Q(categoryCode) + "'");
    QStringList values;
    for (const RefereeAssignmentRow& row : rows) {
        if (!row.ticked)
            continue;
        values << "('" + Q(account) + "','" + Q(contact.name) + "','" + Q(categoryCode) + "','" + Q(row.scope) + "','"
                      + Q(row.unit) + "','" + Q(row.coReferee1) + "','" + Q(row.coReferee2) + "','"
                      + Q(row.coReferee3) + "'," + dateValue(row.from) + "," + dateValue(row.to) + ",'Y')";
    }
    if (ok && !values.isEmpty())
        ok = DbExecute(c, "insert into wlh_cpzc (yhm,xm,zclb,zcfw,zcdw,hzcp1,hzcp2,hzcp3,zcqsrq,zcjsrq,qyf) values "
                              + values.join(QLatin1Char(',')));
    ok = ok && DbCommit(c);
    if (!ok)
        DbRollback(c);
    return ok;
}

QString RefereeDateText(const QDate& date)
{
    if (!date.isValid() || date.year() <= 100)
        return QString();
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate RefereeDateFromText(const QString& text, bool* ok)
{
    const QString t = text.trimmed();
    *ok = true;
    if (t.isEmpty())
        return QDate();
    for (const char* form : {"yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(form));
        if (d.isValid())
            return d;
    }
    *ok = false;
    return QDate();
}
