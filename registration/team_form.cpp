/*
 * Finds the team form's widgets by their teamField and teamGroup dynamic properties and works on
 * the resulting TeamFormBoxes and TeamGroupButtons: clearing, filling from a TeamRecordRow,
 * reading back, checking numbers, and building typed texts and print rows. FindTeamFormBoxes comes
 * first; Complete then says whether every box was found. The text helpers accept null boxes,
 * reading them as empty and skipping writes, so a form missing a box still works with blanks.
 * DeleteTeamRecordChecked wraps the record delete with its messages to the user.
 */
#include "registration/team_form.h"

#include "common/groups/groups.h"
#include "common/ui/connection_notices.h"
#include "common/ui/dialogs.h"
#include "registration/team_counts.h"

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>

namespace {

QString textOf(const QLineEdit* box) { return box ? box->text() : QString(); }

void setText(QLineEdit* box, const QString& text)
{
    if (box)
        box->setText(text);
}

}

TeamFormBoxes FindTeamFormBoxes(const QWidget* form)
{
    TeamFormBoxes b;
    // Maps each teamField value to the member it fills; for a value not in the map, value() gives
    // a null slot and the box is ignored.
    const QHash<QString, QLineEdit**> parts = {
        {QStringLiteral("UnitCaption"), &b.UnitCaption},
        {QStringLiteral("AddressCaption"), &b.AddressCaption},
        {QStringLiteral("PostcodeCaption"), &b.PostcodeCaption},
        {QStringLiteral("PhoneCaption"), &b.PhoneCaption},
        {QStringLiteral("GroupCaption"), &b.GroupCaption},
        {QStringLiteral("ExpectedCaption"), &b.ExpectedCaption},
        {QStringLiteral("ActualCaption"), &b.ActualCaption},
        {QStringLiteral("LeaderCaption"), &b.LeaderCaption},
        {QStringLiteral("LeaderPhoneCaption"), &b.LeaderPhoneCaption},
        {QStringLiteral("CoachCaption"), &b.CoachCaption},
        {QStringLiteral("CoachPhoneCaption"), &b.CoachPhoneCaption},
        {QStringLiteral("LeaderLodgingCaption"), &b.LeaderLodgingCaption},
        {QStringLiteral("AthleteLodgingCaption"), &b.AthleteLodgingCaption},
        {QStringLiteral("DesignatedUnitCaption"), &b.DesignatedUnitCaption},
        {QStringLiteral("Unit"), &b.Unit},
        {QStringLiteral("Address"), &b.Address},
        {QStringLiteral("Postcode"), &b.Postcode},
        {QStringLiteral("Phone"), &b.Phone},
        {QStringLiteral("Expected"), &b.Expected},
        {QStringLiteral("Count"), &b.Count},
        {QStringLiteral("Leader"), &b.Leader},
        {QStringLiteral("LeaderPhone"), &b.LeaderPhone},
        {QStringLiteral("Coach"), &b.Coach},
        {QStringLiteral("CoachPhone"), &b.CoachPhone},
    };
    // When two boxes carry the same value, the one found last wins.
    for (QLineEdit* box : form->findChildren<QLineEdit*>()) {
        const QString part = box->property("teamField").toString();
        // Lodging boxes are numbered from 1 in the property: "Lodging3" gives mid(7) "3" and fills
        // Lodging[2]. Numbers outside 1..size are dropped, and so is text that is not a number,
        // since toInt gives 0.
        if (part.startsWith(QLatin1String("Lodging"))) {
            const int n = part.mid(7).toInt();
            if (n >= 1 && n <= int(b.Lodging.size()))
                b.Lodging[n - 1] = box;
        } else if (QLineEdit** slot = parts.value(part)) {
            *slot = box;
        }
    }
    for (QComboBox* box : form->findChildren<QComboBox*>())
        if (box->property("teamField").toString() == QLatin1String("DesignatedUnit"))
            b.DesignatedUnit = box;
    return b;
}

bool TeamFormBoxes::Complete() const
{
    for (const QLineEdit* e :
         {UnitCaption, AddressCaption, PostcodeCaption, PhoneCaption, GroupCaption, ExpectedCaption, ActualCaption,
          LeaderCaption, LeaderPhoneCaption, CoachCaption, CoachPhoneCaption, LeaderLodgingCaption,
          AthleteLodgingCaption, DesignatedUnitCaption, Unit, Address, Postcode, Phone, Expected, Count, Leader,
          LeaderPhone, Coach, CoachPhone})
        if (!e)
            return false;
    for (const QLineEdit* e : Lodging)
        if (!e)
            return false;
    return DesignatedUnit != nullptr;
}

TeamGroupButtons FindTeamGroupButtons(const QWidget* form)
{
    QList<std::pair<int, QRadioButton*>> coded;
    for (QRadioButton* b : form->findChildren<QRadioButton*>())
        if (const int code = b->property("teamGroup").toInt(); code > 0)
            coded.append({code, b});
    // Sorting makes each list run in ascending code order, e.g. 1, 2, 4, 8, 16 for School and 32,
    // 64, 128, 256 for Age.
    std::sort(coded.begin(), coded.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Codes from 32 up are the age groups.
    TeamGroupButtons groups;
    for (const auto& [code, button] : coded)
        (code >= 32 ? groups.Age : groups.School).append(button);
    return groups;
}

void TeamGroupButtons::ShowAgeSet(bool age) const
{
    // After the call only one of the two sets is visible.
    for (QRadioButton* b : School)
        b->setVisible(!age);
    for (QRadioButton* b : Age)
        b->setVisible(age);
}

void DeselectRadioButtons(const QList<QRadioButton*>& buttons)
{
    for (QRadioButton* b : buttons) {
        // A checked auto-exclusive button cannot be unchecked directly, so exclusivity is switched
        // off around setChecked(false) and then restored.
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
}

void ClearTeamForm(const TeamFormBoxes& b, const QString& countText)
{
    for (QLineEdit* e : {b.Unit, b.Address, b.Postcode, b.Phone, b.Expected, b.Leader, b.LeaderPhone,
                         b.Coach, b.CoachPhone})
        setText(e, QString());
    // Lodging boxes get "0" rather than empty text. Captions and the DesignatedUnit box are not
    // touched, and Count takes the caller's text.
    for (QLineEdit* e : b.Lodging)
        setText(e, QStringLiteral("0"));
    setText(b.Count, countText);
}

void ShowTeamRecord(const TeamFormBoxes& b, const TeamRecordRow& row)
{
    // The row's Group and DesignatedUnit are not written here; Count shows csrs and user6 through
    // TeamCountText.
    setText(b.Unit, row.Unit);
    setText(b.Address, row.Address);
    setText(b.Postcode, row.Postcode);
    setText(b.Phone, row.Phone);
    setText(b.Expected, QString::number(row.ExpectedCount));
    setText(b.Leader, row.Leader);
    setText(b.LeaderPhone, row.LeaderPhone);
    setText(b.Coach, row.Coach);
    setText(b.CoachPhone, row.CoachPhone);
    for (int i = 0; i < 8; ++i)
        setText(b.Lodging[i], QString::number(row.Lodging[i]));
    setText(b.Count, TeamCountText(row.Csrs, row.User6));
}

TeamRecordForm ReadTeamForm(const TeamFormBoxes& b)
{
    // Takes the raw texts without checks; CheckTeamFormNumbers validates and rewrites the numeric
    // ones afterwards.
    TeamRecordForm f;
    f.Unit = textOf(b.Unit);
    f.Address = textOf(b.Address);
    f.Postcode = textOf(b.Postcode);
    f.Phone = textOf(b.Phone);
    f.ExpectedCount = textOf(b.Expected);
    f.Leader = textOf(b.Leader);
    f.LeaderPhone = textOf(b.LeaderPhone);
    f.Coach = textOf(b.Coach);
    f.CoachPhone = textOf(b.CoachPhone);
    for (int i = 0; i < 8; ++i)
        f.Lodging[i] = textOf(b.Lodging[i]);
    f.DesignatedUnit = b.DesignatedUnit ? b.DesignatedUnit->currentText() : QString();
    return f;
}

QList<TypedText> TeamFormTypedTexts(const TeamFormBoxes& b)
{
    const QString t = QStringLiteral("wlh_bmxxb.");
    // Each text field carries its wlh_bmxxb column, except Expected, which has none.
    QList<TypedText> out = TypedTexts({{b.UnitCaption, b.Unit, t + "xx"},
                                       {b.AddressCaption, b.Address, t + "xxdz"},
                                       {b.PostcodeCaption, b.Postcode, t + "yb"},
                                       {b.PhoneCaption, b.Phone, t + "lxdh"},
                                       {b.ExpectedCaption, b.Expected, QString()},
                                       {b.LeaderCaption, b.Leader, t + "ldxm"},
                                       {b.LeaderPhoneCaption, b.LeaderPhone, t + "lddh"},
                                       {b.CoachCaption, b.Coach, t + "jlxm"},
                                       {b.CoachPhoneCaption, b.CoachPhone, t + "jldh"}});
    const QString parts[4] = {QStringLiteral("（男，人数）"), QStringLiteral("（男，天数）"),
                              QStringLiteral("（女，人数）"), QStringLiteral("（女，天数）")};
    // Indexes 0–3 take the leader lodging caption and 4–7 the athlete one, with parts[i % 4] as
    // suffix: i = 5 gives the athlete caption followed by "（男，天数）".
    for (int i = 0; i < 8; ++i) {
        const QLineEdit* caption = i < 4 ? b.LeaderLodgingCaption : b.AthleteLodgingCaption;
        out << TypedText{BoxCaption(caption) + parts[i % 4], textOf(b.Lodging[i]), QString(), false};
    }
    return out;
}

QString CheckTeamFormNumbers(TeamRecordForm* form)
{
    bool ok = false;
    // Each number goes through ExpectedCountText into locals first, and only when all nine pass
    // are they written back, so a refusal leaves *form unchanged. The expected count is checked
    // before the lodging boxes, and the first failure decides the message; success returns an
    // empty string.
    const QString expected = ExpectedCountText(form->ExpectedCount, &ok);
    if (!ok)
        return QStringLiteral("预计参赛人数只能填写整数！");
    QString lodging[8];
    for (int i = 0; i < 8; ++i) {
        lodging[i] = ExpectedCountText(form->Lodging[i], &ok);
        if (!ok)
            return QStringLiteral("住宿的人数和天数只能填写整数！");
    }
    form->ExpectedCount = expected;
    for (int i = 0; i < 8; ++i)
        form->Lodging[i] = lodging[i];
    return QString();
}

void SelectDesignatedUnit(QComboBox* box, const QString& unit)
{
    // Matches by prefix and picks the first item that starts with unit; with no match, the current
    // index stays.
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).startsWith(unit)) {
            box->setCurrentIndex(i);
            return;
        }
}

TeamFormPrintRows TeamFormPrintBlock(const TeamFormBoxes& b, int groupCode)
{
    const QString phone = QStringLiteral("（电话）");
    // Four consecutive lodging boxes make one cell: boxes holding 2, 3, 1, 3 from index 0 give
    // "男（2）人（3）天  女（1）人（3）天".
    auto lodging = [&](int first) {
        return QStringLiteral("男（") + textOf(b.Lodging[first]) + QStringLiteral("）人（")
               + textOf(b.Lodging[first + 1]) + QStringLiteral("）天  女（") + textOf(b.Lodging[first + 2])
               + QStringLiteral("）人（") + textOf(b.Lodging[first + 3]) + QStringLiteral("）天");
    };
    // Six rows of four cells, each a caption followed by its value; the last row fills only its
    // first pair.
    TeamFormPrintRows rows;
    rows[0] = {textOf(b.UnitCaption), textOf(b.Unit), textOf(b.AddressCaption), textOf(b.Address)};
    rows[1] = {textOf(b.PostcodeCaption), textOf(b.Postcode), textOf(b.PhoneCaption), textOf(b.Phone)};
    // The group is printed by name through GroupCodeNames. The fourth cell packs the expected
    // count, the actual-count caption and Count, separated by "|".
    rows[2] = {textOf(b.GroupCaption), GroupCodeNames(groupCode), textOf(b.ExpectedCaption),
               textOf(b.Expected) + QStringLiteral("       |") + textOf(b.ActualCaption)
                   + QStringLiteral("|") + textOf(b.Count)};
    rows[3] = {textOf(b.LeaderCaption) + phone,
               textOf(b.Leader) + QStringLiteral("（") + textOf(b.LeaderPhone) + QStringLiteral(")"),
               textOf(b.CoachCaption) + phone,
               textOf(b.Coach) + QStringLiteral("（") + textOf(b.CoachPhone) + QStringLiteral(")")};
    rows[4] = {textOf(b.LeaderLodgingCaption), lodging(0), textOf(b.AthleteLodgingCaption), lodging(4)};
    rows[5] = {textOf(b.DesignatedUnitCaption), b.DesignatedUnit ? b.DesignatedUnit->currentText() : QString(),
               QString(), QString()};
    return rows;
}

bool DeleteTeamRecordChecked(const QString& account, const QString& categoryCode, const QString& categoryName)
{
    const QString failed = QStringLiteral("删除失败，报名信息表未删除！");
    // The fate is created before the delete runs and is handed to FateKnownMessage only on
    // failure.
    const DbWriteFate fate;
    // A record that still has entries is refused with a warning naming the category. The function
    // returns true only after Deleted, once the success message has been shown.
    switch (DeleteEmptyTeamRecord(account, categoryCode)) {
    case TeamRecordDeleteResult::Deleted:
        break;
    case TeamRecordDeleteResult::HasEntries:
        Dialogs::Message(QStringLiteral("当前") + categoryName
                             + QStringLiteral("报名中，存在学生报名，请删除学生报名后，再删除报名信息表。"),
                         Dialogs::Icon::Warning);
        return false;
    case TeamRecordDeleteResult::Failed:
        FateKnownMessage(fate, failed, Dialogs::Icon::Warning);
        return false;
    }
    Dialogs::Message(QStringLiteral("删除报名信息表成功！"), Dialogs::Icon::Information);
    return true;
}
