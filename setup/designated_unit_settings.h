#pragma once
// A designated unit keeping its own data and, per category, its
// participation, announcement and dates: the inner page 本校作为定点单位 of
// page 个人信息. The page hands its controls over in one form; the handlers
// work on Session::CurrentDesignatedUnit.

#include <QDateTime>
#include <QString>

class QCheckBox;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTableWidget;
class QTreeWidget;

struct DesignatedUnitSettingsForm {
    QTreeWidget* categories = nullptr;    // 个人信息_模型类别_超级列表框4
    QLineEdit* name = nullptr;            // 单位名称_编辑框2
    QLineEdit* address = nullptr;         // 单位地址_编辑框1
    QLineEdit* region = nullptr;          // 所在区域_编辑框2
    QLineEdit* head = nullptr;            // 学校负责_编辑框1
    QLineEdit* headPhone = nullptr;       // 学校电话_编辑框1
    QLineEdit* contestHead = nullptr;     // 竞赛负责_编辑框1
    QLineEdit* contestPhone = nullptr;    // 竞赛电话_编辑框1
    QLineEdit* intro = nullptr;           // 学校简介_编辑框1
    QPlainTextEdit* notice = nullptr;     // 竞赛公告_编辑框2
    QDateTimeEdit* date = nullptr;        // 竞赛时间_日期框1
    QDateTimeEdit* deadline = nullptr;    // 竞赛截止_日期框2
    QRadioButton* takesPart = nullptr;    // 单选框5
    QRadioButton* staysOut = nullptr;     // 单选框6
    QCheckBox* selfEntry = nullptr;       // 选择框9
    QTableWidget* teams = nullptr;        // 高级表格2
};

// The unit's own row (wlh_dddw).
struct DesignatedUnitRecord {
    QString name, address, region, head, headPhone, contestHead, contestPhone, intro;
};
// The unit's row of one category (wlh_mxjsdw).
struct UnitCategorySettings {
    bool takesPart = false;   // sfcy "Y"
    bool selfEntry = false;   // xxcjlr "Y"
    QString notice;           // jsgg
    QDateTime date;           // jsrq
    QDateTime deadline;       // jsbmjz
};

// Selection of a category: shows the unit's settings for it and the teams
// registered with the unit in it.
void LoadDesignatedUnitCategory(const DesignatedUnitSettingsForm& form);
// Click of 修改: writes the unit's row and its row of the chosen category.
void SaveDesignatedUnitSettings(const DesignatedUnitSettingsForm& form);

// The statements behind them, for callers without a form.
bool ReadDesignatedUnit(const QString& unit, DesignatedUnitRecord* out);
// False when the query fails; a missing row leaves `out` at its empty values.
bool ReadUnitCategorySettings(const QString& unit, const QString& categoryCode, UnitCategorySettings* out);
// Both rows in one transaction (the category row is made when missing; its
// forced-participation flag is kept). False when anything was refused: then
// nothing is changed.
bool WriteDesignatedUnitSettings(const DesignatedUnitRecord& unit, const QString& categoryCode,
                                 const UnitCategorySettings& settings);

// The date the date boxes show for "no date".
QDateTime NoDateShown();
