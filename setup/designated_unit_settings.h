#pragma once
// A designated unit keeping its own data and, per category, its
// participation, announcement and dates: the inner page 本校作为定点单位 of
// page 个人信息. The page hands its controls over in one form; the handlers
// work on Session::CurrentDesignatedUnit.

#include "setup/designated_unit_queries.h"

#include <QDateTime>
#include <QString>

class QCheckBox;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTableWidget;
class QTreeWidget;

// The boxes showing a designated unit's own data, one for each field of
// DesignatedUnitRecord.
struct DesignatedUnitBoxes {
    QLineEdit *name, *address, *region, *head, *headPhone, *contestHead, *contestPhone, *intro;
};
// Shows the unit in the boxes (an empty record empties them).
void ShowDesignatedUnit(const DesignatedUnitBoxes& boxes, const DesignatedUnitRecord& unit);
// The unit as the boxes hold it.
DesignatedUnitRecord TakeDesignatedUnit(const DesignatedUnitBoxes& boxes);

struct DesignatedUnitSettingsForm {
    QTreeWidget* categories = nullptr;    // 个人信息_模型类别_超级列表框4
    DesignatedUnitBoxes unit;             // 单位名称_编辑框2, 单位地址_编辑框1, 所在区域_编辑框2, 学校负责_编辑框1,
                                          // 学校电话_编辑框1, 竞赛负责_编辑框1, 竞赛电话_编辑框1, 学校简介_编辑框1
    QPlainTextEdit* notice = nullptr;     // 竞赛公告_编辑框2
    QDateTimeEdit* date = nullptr;        // 竞赛时间_日期框1
    QDateTimeEdit* deadline = nullptr;    // 竞赛截止_日期框2
    QRadioButton* takesPart = nullptr;    // 单选框5
    QRadioButton* staysOut = nullptr;     // 单选框6
    QCheckBox* selfEntry = nullptr;       // 选择框9
    QTableWidget* teams = nullptr;        // 高级表格2
};

// Entering the inner page: the enabled categories listed, none chosen, the
// unit's own data shown (its name, the key, cannot be changed) and the team
// grid empty.
void EnterDesignatedUnitSettings(const DesignatedUnitSettingsForm& form);
// Selection of a category: shows the unit's settings for it and the teams
// registered with the unit in it.
void LoadDesignatedUnitCategory(const DesignatedUnitSettingsForm& form);
// Click of 修改: writes the unit's row and its row of the chosen category.
void SaveDesignatedUnitSettings(const DesignatedUnitSettingsForm& form);

// The date the date boxes show for "no date".
QDateTime NoDateShown();
// Shows `value` in the box, NoDateShown() for an invalid one.
void ShowDateOrNone(QDateTimeEdit* box, const QDateTime& value);
