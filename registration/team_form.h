#pragma once
// The team registration form that the registration page and the check-in
// page both show: the same boxes under different control names. Each box of
// the forms carries its part of the form in the property "teamField" (the
// names of TeamFormBoxes: "Unit", "UnitCaption", ..., "Lodging1" to
// "Lodging8", "DesignatedUnit"); FindTeamFormBoxes reads them into a
// TeamFormBoxes, on which filling, reading, checking and printing the form
// then work. Each radio button of the team's group carries its group code in
// the property "teamGroup".

#include "common/ui/typed_boxes.h"
#include "registration/registration_queries.h"
#include "registration/team_record.h"

#include <QString>
#include <array>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QWidget;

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

    // Every part was found.
    bool Complete() const;
};

// The boxes of the team form inside `form`, by their "teamField" property.
TeamFormBoxes FindTeamFormBoxes(const QWidget* form);

// The radio buttons of the team's group: the school groups (小学 .. 幼儿) and
// the age groups (青少年 .. 青年), each in the order of their codes, so that
// All() stands in the order of GroupCodes().
struct TeamGroupButtons {
    QList<QRadioButton*> School, Age;
    QList<QRadioButton*> All() const { return School + Age; }
    // One set is shown: the age groups for a category by age, else the school groups.
    void ShowAgeSet(bool age) const;
};
// The group buttons inside `form`, by their "teamGroup" property.
TeamGroupButtons FindTeamGroupButtons(const QWidget* form);
// None of `buttons` is checked (a checked exclusive radio button cannot be
// unchecked directly).
void DeselectRadioButtons(const QList<QRadioButton*>& buttons);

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
