/*
 * Database side of referee assignments, all on Session::DbConnection. It covers the contact and
 * category reads, a per-category read of designated units joined to the referee's wlh_cpzc rows,
 * and a save. The save updates the account and replaces those rows inside one DbTransaction. Two
 * date helpers convert between the window grid's date texts and QDate.
 */
#include "session/referee_assignments.h"

#include "common/db/db_statement.h"
#include "common/db/db_transaction.h"
#include "common/db/session.h"
#include "session/account_queries.h"

namespace {
DbConn* conn() { return Session::DbConnection; }
}

bool ReadRefereeContact(const QString& account, RefereeContact* out)
{
    *out = RefereeContact();
    // out is reset first, so a failed ReadAccount leaves it with empty fields.
    AccountRecord a;
    if (!ReadAccount(Session::DbConnection, account, &a))
        return false;
    *out = {a.PersonName, a.Unit, a.Phone};
    return true;
}

QList<RefereeCategory> RefereeCategories()
{
    QList<RefereeCategory> out;
    // With sfqy values Y and N, descending order lists the enabled categories first, each group by
    // code.
    DbRows r = DbSelect(conn(), "select lbdm,lbmc,sfqy from wlh_mxlb order by sfqy desc,lbdm");
    while (r.next())
        out.append({r.text(QStringLiteral("lbdm")), r.text(QStringLiteral("lbmc")), r.text(QStringLiteral("sfqy"))});
    return out;
}

bool ReadRefereeAssignments(const QString& account, const QString& categoryCode, QList<RefereeAssignmentRow>* out)
{
    out->clear();
    // The referee filter sits in the join condition, not the WHERE, so every unit holding the
    // category is listed, and one without his row comes back unticked. The first placeholder is
    // the account, the second the category.
    DbRows r = DbSelect(conn(), DbStatement("select qyf,dddw,zcfw,hzcp1,hzcp2,hzcp3,zcqsrq,zcjsrq from wlh_mxjsdw "
                                                "left join wlh_cpzc on mxlb=zclb and dddw=zcdw and wlh_cpzc.yhm=? "
                                                "where mxlb=? and (qzcs='Y' OR  (qzcs='N' AND sfcy='Y')) ")
                                    .text(account)
                                    .text(categoryCode));
    if (!r)
        return false;
    while (r.next()) {
        RefereeAssignmentRow row;
        row.ticked = r.text(QStringLiteral("qyf")) == QLatin1String("Y");
        row.unit = r.text(QStringLiteral("dddw"));
        row.scope = r.text(QStringLiteral("zcfw"));
        row.coReferee1 = r.text(QStringLiteral("hzcp1"));
        row.coReferee2 = r.text(QStringLiteral("hzcp2"));
        row.coReferee3 = r.text(QStringLiteral("hzcp3"));
        row.from = r.toDateTime(QStringLiteral("zcqsrq")).date();
        row.to = r.toDateTime(QStringLiteral("zcjsrq")).date();
        out->append(row);
    }
    return true;
}

bool SaveRefereeAssignmentRows(const QString& account, const RefereeContact& contact, const QString& categoryCode,
                               const QList<RefereeAssignmentRow>& rows)
{
    DbConn* c = conn();
    DbTransaction tx(c);
    if (!tx.begun()
        || !DbRun(c, DbStatement("update wlh_yhb set xm=?,gzdw=?,lxdh=? where yhm=?")
                         .text(contact.name)
                         .text(contact.workUnit)
                         .text(contact.phone)
                         .text(account))
        || !DbRun(c, DbStatement("delete from wlh_cpzc where yhm=? and zclb=?")
                         .text(account)
                         .text(categoryCode)))
        return false;
    // All ticked rows in one statement; a row without a date stores NULL there.
    DbStatement marks;
    QList<const RefereeAssignmentRow*> ticked;
    for (const RefereeAssignmentRow& row : rows) {
        if (!row.ticked)
            continue;
        // The first tuple has no leading comma; three ticked rows give three tuples and 30
        // placeholders.
        marks += ticked.isEmpty() ? DbStatement("(?,?,?,?,?,?,?,?,?,?,'Y')") : DbStatement(",(?,?,?,?,?,?,?,?,?,?,'Y')");
        ticked << &row;
    }
    // With nothing ticked only the delete runs, so every assignment of the referee in the category
    // is removed.
    if (!ticked.isEmpty()) {
        DbStatement insert = "insert into wlh_cpzc (yhm,xm,zclb,zcfw,zcdw,hzcp1,hzcp2,hzcp3,zcqsrq,zcjsrq,qyf) values "
                             + marks;
        // Values are bound per row in the tuple's column order: eight texts, then the two dates.
        for (const RefereeAssignmentRow* row : ticked) {
            insert.text(account).text(contact.name).text(categoryCode).text(row->scope).text(row->unit);
            insert.text(row->coReferee1).text(row->coReferee2).text(row->coReferee3);
            for (const QDate& d : {row->from, row->to})
                insert.date(QDateTime(d, QTime(0, 0)), 10);
        }
        if (!DbRun(c, insert))
            return false;
    }
    return tx.commit();
}

QString RefereeDateText(const QDate& date)
{
    // Years up to 100 count as no date, so QDate(100, 1, 1) gives an empty text.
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
    // The forms are tried in order: a single-digit month or day fails the first and matches the
    // second, and slashes match only the third.
    for (const char* form : {"yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(form));
        if (d.isValid())
            return d;
    }
    *ok = false;
    return QDate();
}
