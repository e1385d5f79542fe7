#pragma once
// Members to and from Excel 97-2003 workbooks: the export writes the member
// grid as it stands under the template's nine headings; the import reads
// members from any workbook whose Sheet1 carries those headings.

#include "common/export/sheet_export.h"
#include "common/export/sheet_import.h"
#include "membership/member_queries.h"

#include <QList>
#include <QStringList>
#include <functional>

class QLabel;

// The nine headings, in the template's order.
const QStringList& MemberSheetHeadings();

// Writes `gridRows` (the member grid's rows, each its twelve cells in grid
// order) to `path`: the template first, then one row per member with the
// number, name, sex, native place, unit, telephone, e-mail, QQ and Alipay.
// `exported` counts the rows written; `progress` (when given) is called with
// "正在导出,请等待,已导出N条!" after each row. The file appears at `path`
// only once it is complete.
ExportOutcome WriteMemberWorkbook(const QString& path, const QList<QStringList>& gridRows, int* exported,
                                  const std::function<void(const QString&)>& progress = {});
// The export button: save dialog, the file, and its message
// ("恭喜您，导出成功，已导出N条!！" when every row went in); the running count
// goes to `progressLabel` (透明标签112 of page 成绩录入) when given.
void ExportMembersToWorkbook(const QList<QStringList>& gridRows, QLabel* progressLabel = nullptr);

// The records of Sheet1, each field by its heading; a cell that holds no
// text reads as "", a number as its digits. A field that cannot be imported
// as it stands (an unreadable cell, a number that lost digits, a member
// number with a fraction, text GBK cannot hold) refuses the sheet.
SheetOpen ReadMemberWorkbook(const QString& path, QList<NewMember>* records, SheetRefusal* refusal);
// The import button: open dialog, the records into wlh_hyb, and the message.
void ImportMembersFromWorkbook();
