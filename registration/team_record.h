#pragma once
// The statements behind a unit's team registration (one wlh_bmxxb row per
// account and category) and the deletion of its athletes' entries.

#include <QString>
#include <optional>

// The typed values of the registration form, each exactly as typed.
struct TeamRecordForm {
    QString Unit;            // xx
    QString Address;         // xxdz
    QString Postcode;        // yb
    QString Phone;           // lxdh
    QString ExpectedCount;   // yjcsrs, a whole number
    QString Leader;          // ldxm
    QString LeaderPhone;     // lddh
    QString Coach;           // jlxm
    QString CoachPhone;      // jldh
    // ldbzsrs, ldbzsts, ldgzsrs, ldgzsts, xsbzsrs, xsbzsts, xsgzsrs, xsgzsts
    QString Lodging[8];
    QString DesignatedUnit;  // dddw
};

// The expected count as written into the statement: a whole number from 0
// up, empty meaning 0. Empty result (and ok=false) for anything else.
QString ExpectedCountText(const QString& typed, bool* ok);

// Inserts the account's record for the category with no athletes yet.
// `expectedCount` has passed ExpectedCountText.
bool InsertTeamRecord(const QString& account, const QString& categoryCode, int groupCode,
                      const TeamRecordForm& form, const QString& expectedCount);

enum class TeamUpdateResult { Updated, Failed, Missing };
// Updates everything but the group and the category. Missing when the record
// no longer exists (deleted since the page loaded it). With a check-in mark
// ("Y" or "") the mark user5 is written and the designated unit is not.
TeamUpdateResult UpdateTeamRecord(const QString& account, const QString& categoryCode,
                                  const TeamRecordForm& form, const QString& expectedCount,
                                  const std::optional<QString>& checkinMark = std::nullopt);

enum class TeamRecordDeleteResult { Deleted, HasEntries, Failed };
// Deletes the account's record for the category when it has no entries,
// counted and deleted in one transaction under the category's lock.
TeamRecordDeleteResult DeleteEmptyTeamRecord(const QString& account, const QString& categoryCode);

enum class AthleteDeleteResult { Deleted, HasScores, Failed };
// Deletes every entry of one athlete and recounts the team in the same
// transaction. Refused while score rows exist for the athlete, and when that
// cannot be checked. The entries are locked first: a score upload for them
// either waits for the delete and then finds them gone, or the delete waits
// for the upload and then finds its scores. `csrs`/`user6` receive the recount.
AthleteDeleteResult DeleteAthleteEntries(const QString& account, const QString& categoryCode,
                                         const QString& participantNumber, int* csrs, int* user6);
// The same for all athletes of the account in the category.
AthleteDeleteResult DeleteAllAthleteEntries(const QString& account, const QString& categoryCode,
                                            int* csrs, int* user6);
