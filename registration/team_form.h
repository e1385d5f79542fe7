#pragma once
// The team registration form that the registration page and the check-in
// page both show: the same boxes under different control names. Each page
// describes its boxes once in a TeamFormBoxes; filling, reading, checking
// and printing the form then work on that description.

#include "common/ui/typed_boxes.h"
#include "registration/registration_queries.h"
#include "registration/team_record.h"

#include <QString>
#include <array>

class QComboBox;
class QLineEdit;

struct TeamFormBoxes {
    // Caption boxes (their design texts are printed).
    QLineEdit *UnitCaption = nullptr, *AddressCaption = nullptr, *PostcodeCaption = nullptr,
              *PhoneCaption = nullptr, *GroupCaption = nullptr, *ExpectedCaption = nullptr,
              *ActualCaption = nullptr, *LeaderCaption = nullptr, *LeaderPhoneCaption = nullptr,
              *CoachCaption = nullptr, *CoachPhoneCaption = nullptr,
              *LeaderLodgingCaption = nullptr, *AthleteLodgingCaption = nullptr,
              *DesignatedUnitCaption = nullptr;
    // Value boxes.
    QLineEdit *Unit = nullptr, *Address = nullptr, *Postcode = nullptr, *Phone = nullptr,
              *Expected = nullptr, *Count = nullptr, *Leader = nullptr, *LeaderPhone = nullptr,
              *Coach = nullptr, *CoachPhone = nullptr;
    // 男 people, days, 女 people, days: leaders and coaches, then athletes.
    std::array<QLineEdit*, 8> Lodging{};
    QComboBox* DesignatedUnit = nullptr;
};

// Empties the value boxes; lodging boxes show "0", the count box `countText`.
void ClearTeamForm(const TeamFormBoxes& boxes, const QString& countText);
// A record into the boxes (numbers as decimal text, the count as "N人（共M项）").
void ShowTeamRecord(const TeamFormBoxes& boxes, const TeamRecordRow& row);
// The boxes as typed.
TeamRecordForm ReadTeamForm(const TeamFormBoxes& boxes);

// The form's typed boxes, each with its caption and column, for the check
// before a save (the count boxes too: they are typed text until read).
QList<TypedText> TeamFormTypedTexts(const TeamFormBoxes& boxes);

// The counts of the form checked as whole numbers from 0 up (empty is 0):
// "" when they are, else the message to show. On success the form's
// ExpectedCount and Lodging hold the numbers as they are written.
QString CheckTeamFormNumbers(TeamRecordForm* form);

// Selects the first designated unit whose text begins with `unit`.
void SelectDesignatedUnit(QComboBox* box, const QString& unit);

// The six rows of the printed form block: caption, value, caption, value.
using TeamFormPrintRows = std::array<std::array<QString, 4>, 6>;
TeamFormPrintRows TeamFormPrintBlock(const TeamFormBoxes& boxes, int groupCode);

// 删除 of the form: refused while the team has athletes in the category (they
// go first); true, after saying so, when the team's record is deleted.
bool DeleteTeamRecordChecked(const QString& account, const QString& categoryCode, const QString& categoryName);
