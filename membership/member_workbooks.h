#pragma once
// Members to and from Excel 97-2003 workbooks: the export writes the member
// grid as it stands under the template's nine headings; the import reads
// members from any workbook whose Sheet1 carries those headings.

#include "common/export/sheet_export.h"
#include "membership/member_queries.h"

#include <QList>
#include <QStringList>

// The nine headings, in the template's order.
const QStringList& MemberSheetHeadings();

// Writes `gridRows` (the member grid's rows, each its twelve cells in grid
// order) to `path`: the template first, then one row per member with the
// number, name, sex, native place, unit, telephone, e-mail, QQ and Alipay.
// `exported` counts the rows written.
ExportOutcome WriteMemberWorkbook(const QString& path, const QList<QStringList>& gridRows, int* exported);
// The export button: save dialog, the file, and its message
// ("恭喜您，导出成功，已导出N条!！" when every row went in).
void ExportMembersToWorkbook(const QList<QStringList>& gridRows);

enum class MemberSheetRead { Ok, CannotOpen, NoSheet };
// The records of Sheet1, each field by its heading; a cell that holds no
// text (a number, nothing, a missing heading) reads as "".
MemberSheetRead ReadMemberWorkbook(const QString& path, QList<NewMember>* records);
// The import button: open dialog, the records into wlh_hyb, and the message.
void ImportMembersFromWorkbook();
