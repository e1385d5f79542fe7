#pragma once
// The order book's plain text: notices, then the athlete lists of a
// category's units. Lengths count bytes of the GBK text (a Chinese character
// two, an ASCII character one), so that in a fixed-pitch font where a Chinese
// character is two columns wide the cells stand in columns.

#include <QList>
#include <QString>

struct OrderBookNotice {
    QString title;   // bt
    QString body;    // nr
    QString date;    // sq
};

struct OrderBookAthlete {
    QString name;   // xsxm
    QString sex;    // xb
};

// One team registration (wlh_bmxxb) with its athletes, each once.
struct OrderBookRegistration {
    QString account;    // yhm
    QString unitName;   // xx
    int group = 0;      // zb
    int entrants = 0;   // csrs
    QString leader;     // ldxm
    QString coach;      // jlxm
    QList<OrderBookAthlete> athletes;
};

// Each notice as title, body and date lines, then an empty line.
QString OrderBookNoticesText(const QList<OrderBookNotice>& notices);
// An athlete's cell: the name, the sex in brackets, blanks up to the column.
QString OrderBookAthleteCell(const QString& name, const QString& sex);
// The block of the `number`-th registration: unit line, leader, coach, the
// athletes five to a line, and an empty line's break.
QString OrderBookRegistrationText(int number, const OrderBookRegistration& registration);
// The whole athlete list: its heading, then the registrations numbered from
// 1 and a closing line break. When the registrations could not be read
// (`read` false) the heading stands alone.
QString OrderBookAthleteListText(bool read, const QList<OrderBookRegistration>& registrations);
