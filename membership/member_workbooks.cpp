#include "membership/member_workbooks.h"

#include "common/export/sheet_reader.h"
#include "common/ui/dialogs.h"

#include <iterator>

namespace {

// The member grid's column under each heading.
const int kGridColumns[] = {1, 3, 4, 5, 6, 7, 8, 9, 10};
// The field of a member under each heading.
QString NewMember::* const kFields[] = {&NewMember::hyh, &NewMember::xm,   &NewMember::xb,
                                        &NewMember::jg,  &NewMember::dw,   &NewMember::lxdh,
                                        &NewMember::dzyj, &NewMember::qq,  &NewMember::zfb};
static_assert(std::size(kFields) == std::size(kGridColumns));

}

const QStringList& MemberSheetHeadings()
{
    static const QStringList headings = {"会员号", "姓名", "性别", "籍贯", "单位",
                                         "联系电话", "电子邮件", "QQ", "支付宝"};
    return headings;
}

ExportOutcome WriteMemberWorkbook(const QString& path, const QList<QStringList>& gridRows, int* exported)
{
    *exported = 0;
    SheetExport out;
    if (!out.Open(path, WorkbookTemplate::Load(QStringLiteral("MemberExportTemplate"))))
        return ExportOutcome::CannotOpen;
    for (const QStringList& cells : gridRows) {
        SheetRow row;
        for (int column : kGridColumns)
            row << SheetValue::Text(cells.value(column));
        if (!out.Insert(MemberSheetHeadings(), row))
            return out.Abandon();
        *exported = out.RowsInserted();
    }
    return out.Close();
}

void ExportMembersToWorkbook(const QList<QStringList>& gridRows)
{
    const QString path = Dialogs::SaveFileName(QStringLiteral("导出会员"), QStringLiteral("*.xls"));
    if (path.isEmpty())
        return;
    int exported = 0;
    const ExportOutcome outcome = WriteMemberWorkbook(path, gridRows, &exported);
    ShowExportOutcome(outcome, QStringLiteral("恭喜您，导出成功，已导出%1条!！").arg(exported));
}

MemberSheetRead ReadMemberWorkbook(const QString& path, QList<NewMember>* records)
{
    records->clear();
    SheetReader sheet;
    switch (sheet.Open(path)) {
    case SheetReader::Opened::CannotRead:
        return MemberSheetRead::CannotOpen;
    case SheetReader::Opened::NoSheet1:
        return MemberSheetRead::NoSheet;
    case SheetReader::Opened::Ok:
        break;
    }
    const QStringList& headings = MemberSheetHeadings();
    for (int k = 0; k < sheet.RecordCount(); ++k) {
        NewMember m;
        for (int f = 0; f < headings.size(); ++f) {
            const SheetReader::Cell cell = sheet.CellAt(k, headings.at(f));
            if (cell.kind == SheetReader::Cell::Kind::Text)
                m.*kFields[f] = cell.text;
        }
        *records << m;
    }
    return MemberSheetRead::Ok;
}

void ImportMembersFromWorkbook()
{
    const QString path = Dialogs::OpenFileName(QStringLiteral("导入会员"), QStringLiteral("*.xls"));
    if (path.isEmpty())
        return;
    QList<NewMember> records;
    switch (ReadMemberWorkbook(path, &records)) {
    case MemberSheetRead::CannotOpen:
        Dialogs::Message(QStringLiteral("数据库连接失败！"), Dialogs::Icon::Critical);
        return;
    case MemberSheetRead::NoSheet:
        Dialogs::Message(QStringLiteral("查询失败!"), Dialogs::Icon::Critical);
        return;
    case MemberSheetRead::Ok:
        break;
    }
    Dialogs::Message(MemberImportMessage(ImportMemberRecords(records)));
}
