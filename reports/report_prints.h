#pragma once
// The prints of the page 打印报表: entry passes, roll-call sheets, score
// record sheets and the passes of leaders, coaches and referees. Each builder
// fills a PrintTable (settings record, rows, merges, fonts, lines) from plain
// texts; the page reads its grids and controls and hands the table to
// PrintTable::Print.

#include "common/print/print_table.h"

#include <QList>
#include <QString>
#include <QStringList>


// --- entry passes ---
struct EntryPassTexts {
    QString sfzh;
    QString name;
    QString sex;
    QString unit;
    QString group;
    QString events;
};
// Two passes side by side per block of eight rows; an odd last athlete's
// block leaves its right half empty.
void BuildEntryPasses(PrintTable& table, const QList<EntryPassTexts>& athletes, const QString& designatedUnit);

// --- roll-call and score record sheets ---
// What the selection controls show when the sheet is printed.
struct SheetChoices {
    QString title;          // the category name
    QString eventLabel;     // event code, "、", event name
    QString categoryCode;
    QString eventCode;
    QString groupName;
    QString school;
    QString sexLabel;       // 全部, 男 or 女
    QString sortItem;
};
// "选择顺序：1、类别码（…）→…→6、排序（…)".
QString SheetChoicesText(const SheetChoices& choices);

// Athlete rows per printed page and rows of a page block.
constexpr int kSheetAthletesPerPage = 30;
constexpr int kSheetBlockRows = 35;
// Table rows of a sheet of n athletes: full blocks, then the rest with its head and footer.
int SheetRowCount(int athletes);

// `rows`: the grid's columns 0 to 7 (序号 … 备注) of each athlete.
void BuildRollCallSheet(PrintTable& table, const QList<QStringList>& rows, const SheetChoices& choices);
// `rows`: the grid's columns 0 to 5 of each athlete; `scoreHeadings` one per
// score column (their number is the event's score count).
void BuildScoreRecordSheet(PrintTable& table, const QList<QStringList>& rows, const QStringList& scoreHeadings,
                           const SheetChoices& choices, const QString& designatedUnit, const QString& printDate);

// --- passes of leaders, coaches and referees ---
struct StaffPerson {
    QString name;
    QString role;       // the role text of the pass ("\r\n领\r\n\r\n队" …)
    QString unitLine;   // "学    校：" + unit, empty for referees
};
// The names of a list typed with "、" between them: none for an empty text,
// else every piece, empty pieces included.
QStringList SplitStaffNames(const QString& text);
// One registration of the staff list: its unit and its leader and coach texts.
struct StaffListRow {
    QString unit;
    QString leaders;
    QString coaches;
};
// Leaders then coaches of each row in order, then the referees.
QList<StaffPerson> StaffPersons(const QList<StaffListRow>& rows, const QString& referees);
void BuildStaffPasses(PrintTable& table, const QList<StaffPerson>& persons, const QString& categoryName,
                      const QString& designatedUnit, const QString& printDate);
