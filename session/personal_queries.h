#pragma once
// The statements of page 个人信息: the logged-in user's own account row, the
// categories his unit registered in, the designated unit each registration
// chose and the summary of his teams there.

#include "common/db/db_lists.h"
#include "session/account_queries.h"
#include "setup/designated_unit_queries.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The account row is read with ReadAccount (account_queries.h).

// Writes the editable fields of `user`'s row (person, unit, telephones,
// e-mail, qq, remark; not the type nor the approval). An empty `newPassword`
// leaves the password as it is; otherwise its argon2id hash replaces it.
// False when the hash cannot be made or the server refuses the update.
bool WriteOwnAccount(DbConn* conn, const QString& user, const AccountRecord& data, const QString& newPassword);

// The enabled categories in which `user` has a team registration.
QList<DbCodeName> RegisteredCategories(DbConn* conn, const QString& user);

// The designated unit that `user`'s registration in a category chose, with
// that unit's competition data for the category.
struct ChosenDesignatedUnit {
    DesignatedUnitRecord unit;
    UnitCategorySettings category;
};
bool ReadChosenDesignatedUnit(DbConn* conn, const QString& user, const QString& categoryCode,
                              ChosenDesignatedUnit* out);

// One team of `user` in a category with its entry count.
struct TeamSummaryRow {
    QString unit, group, phone, leader, leaderPhone, coach, coachPhone;   // group: its name
    int athletes = 0;   // csrs
    int entries = 0;    // count of the team's entries
};
// The teams that have entries, by group; false when the query fails.
bool ReadTeamSummary(DbConn* conn, const QString& user, const QString& categoryCode, QList<TeamSummaryRow>* out);

// The group name of a stored group code ("1" gives "小学"); any other text unchanged.
QString GroupNameOfCode(const QString& code);
