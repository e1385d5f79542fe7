#pragma once
// The statements of the check-in page: which competitions, schools and
// categories an account reviews. A unit account (type "1") with a
// designated unit sees what was registered with its unit; a super user
// ("3") sees everything; a referee ("2") reaches the same lists as a super
// user where it reaches them at all. Any other account sees nothing.

#include "common/db/db.h"
#include "registration/registration_queries.h"

#include <QList>
#include <QString>

// Who is looking: the account type and its designated unit.
struct CheckinViewer {
    QString UserType;
    QString DesignatedUnit;
    bool IsUnit() const { return UserType == QLatin1String("1") && !DesignatedUnit.isEmpty(); }
};

// Enabled categories held at a designated unit that takes part (for a unit
// account: at its own unit), by code; `Name` is lbmc.
QList<EventItem> CheckinCompetitions(DbConn* conn, const CheckinViewer& viewer);

struct CheckinSchool {
    QString Name;      // xx
    QString Account;   // yhm
};
// The schools registered in the category, by school name.
QList<CheckinSchool> CheckinSchools(DbConn* conn, const CheckinViewer& viewer, const QString& categoryCode);

// Every enabled category the school registered (with the viewer's unit, for a
// unit account), in the server's order.
QList<EventItem> CheckinSchoolCategories(DbConn* conn, const CheckinViewer& viewer, const QString& account);
