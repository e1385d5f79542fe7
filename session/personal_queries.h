#pragma once
// The statements of page 个人信息: the logged-in user's own account row, the
// categories his unit registered in, the designated unit each registration
// chose and the summary of his teams there.

#include "common/db/db_lists.h"

#include <QDateTime>
#include <QList>
#include <QString>

struct OwnAccount {
    QString name;          // yhm
    QString personName;    // xm
    QString workUnit;      // gzdw
    QString unitAddress;   // dwdz
    QString unitPhone;     // dwdh
    QString phone;         // lxdh
    QString email;         // dzyj
    QString qq;            // qq
    QString remark;        // bz
    QDateTime applied;     // sqrq
    QDateTime lastLogin;   // dlrq
};

// The account row of `user`; false when it cannot be read. The stored password
// is never read back.
bool ReadOwnAccount(const QString& user, OwnAccount* out);

// Writes the editable fields of `user`'s row. An empty `newPassword` leaves the
// password as it is; otherwise its argon2id hash replaces it. False when the
// hash cannot be made or the server refuses the update.
bool WriteOwnAccount(const QString& user, const OwnAccount& data, const QString& newPassword);

// The enabled categories in which `user` has a team registration.
QList<DbCodeName> RegisteredCategories(const QString& user);

// The designated unit that `user`'s registration in a category chose, with
// that unit's competition data for the category.
struct ChosenDesignatedUnit {
    QString name, address, head, headPhone, contestHead, contestPhone, intro, region, notice;
    QDateTime date, deadline;   // jsrq, jsbmjz
};
bool ReadChosenDesignatedUnit(const QString& user, const QString& categoryCode,
                              ChosenDesignatedUnit* out);

// One team of `user` in a category with its entry count.
struct TeamSummaryRow {
    QString unit, group, phone, leader, leaderPhone, coach, coachPhone;   // group: its name
    int athletes = 0;   // csrs
    int entries = 0;    // count of the team's entries
};
// The teams that have entries, by group; false when the query fails.
bool ReadTeamSummary(const QString& user, const QString& categoryCode, QList<TeamSummaryRow>* out);

// The group name of a stored group code ("1" gives "小学"); any other text unchanged.
QString GroupNameOfCode(const QString& code);
