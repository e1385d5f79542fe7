#pragma once
// A referee's assignments (wlh_cpzc): per category, the designated units
// where he officiates, with scope, co-referees and period; and the name,
// work unit and telephone of his account row.

#include <QDate>
#include <QList>
#include <QString>

struct RefereeContact {
    QString name;       // xm
    QString workUnit;   // gzdw
    QString phone;      // lxdh
};
bool ReadRefereeContact(const QString& account, RefereeContact* out);

struct RefereeCategory {
    QString code, name, enabled;   // lbdm, lbmc, sfqy
};
// Every category, enabled ones first.
QList<RefereeCategory> RefereeCategories();

// One designated unit holding the category this period, with the referee's
// assignment there when he has one.
struct RefereeAssignmentRow {
    bool ticked = false;   // qyf "Y"
    QString unit;          // dddw / zcdw
    QString scope;         // zcfw
    QString coReferee1, coReferee2, coReferee3;
    QDate from, to;        // zcqsrq, zcjsrq; null for no date
};
// False when the query fails.
bool ReadRefereeAssignments(const QString& account, const QString& categoryCode,
                            QList<RefereeAssignmentRow>* out);

// Writes the contact fields, then replaces the referee's assignments in the
// category by the ticked rows, all in one transaction: true only when every
// statement succeeded, otherwise nothing is changed.
bool SaveRefereeAssignmentRows(const QString& account, const RefereeContact& contact,
                               const QString& categoryCode, const QList<RefereeAssignmentRow>& rows);

// A date cell's text: "" for no date, else yyyy-MM-dd. The empty date-time of
// older rows (year 100) also shows as "".
QString RefereeDateText(const QDate& date);
// Reads a date cell: "" gives a null date with ok; yyyy-MM-dd (or yyyy/M/d) a
// date; anything else ok=false.
QDate RefereeDateFromText(const QString& text, bool* ok);
