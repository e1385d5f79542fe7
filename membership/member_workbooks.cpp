/*
 * Moves members between the member grid and .xls workbooks. The export takes nine of each grid
 * row's cells in heading order, writes them under MemberSheetHeadings through SheetExport, and
 * reports how many rows went in. The import reads each record's nine fields by heading into a
 * NewMember, gives up at the first field the reader refuses, and passes the records to
 * ImportMemberRecords. The headings list, kGridColumns and kFields are walked by the same index,
 * so all three must keep one order.
 */
#include "membership/member_workbooks.h"

#include "common/export/sheet_reader.h"
#include "common/ui/dialogs.h"

#include <QLabel>
#include <QPointer>
#include <iterator>

namespace {

// The member grid's column under each heading.
const int kGridColumns[] = {1, 3, 4, 5, 6, 7, 8, 9, 10};
// The field of a member under each heading.
QString NewMember::* const kFields[] = {&NewMember::hyh, &NewMember::xm,   &NewMember::xb,
                                        &NewMember::jg,  &NewMember::dw,   &NewMember::lxdh,
                                        &NewMember::dzyj, &NewMember::qq,  &NewMember::zfb};
// Index i pairs heading i with a grid column and a member field. For example, index 2 pairs 性别
// with grid column 4 and NewMember::xb. Grid columns 0 (序号), 2 (会员性质) and 11 (最近参与日期) are never
// exported.
static_assert(std::size(kFields) == std::size(kGridColumns));

}

const QStringList& MemberSheetHeadings()
{
    static const QStringList headings = {"会员号", "姓名", "性别", "籍贯", "单位",
                                         "联系电话", "电子邮件", "QQ", "支付宝"};
    return headings;
}

ExportOutcome WriteMemberWorkbook(const QString& path, const QList<QStringList>& gridRows, int* exported,
                                  const std::function<void(const QString&)>& progress)
{
    *exported = 0;
    SheetExport out;
    if (!out.Open(path, WorkbookTemplate::Load(QStringLiteral("MemberExportTemplate"))))
        return ExportOutcome::CannotOpen;
    for (const QStringList& cells : gridRows) {
        SheetRow row;
        // QStringList::value gives "" for a column the row lacks, so a short row writes empty
        // cells instead of failing.
        for (int column : kGridColumns)
            row << SheetValue::Text(cells.value(column));
        // A refused insert abandons the file and returns whatever Abandon reports, and the
        // exported count stays 0.
        if (!out.Insert(MemberSheetHeadings(), row))
            return out.Abandon();
        if (progress)
            progress(QStringLiteral("正在导出,请等待,已导出%1条!").arg(out.RowsInserted()));
    }
    const ExportOutcome outcome = out.Close();
    // The count is set only when the close reports Exported, so a failed close reports no rows.
    if (outcome == ExportOutcome::Exported)
        *exported = out.RowsInserted();
    return outcome;
}

void ExportMembersToWorkbook(const QList<QStringList>& gridRows, QLabel* progressLabel)
{
    const QString path = Dialogs::SaveFileName(QStringLiteral("导出会员"), QStringLiteral("*.xls"));
    if (path.isEmpty())
        return;
    int exported = 0;
    // The label may be destroyed while rows are written. The callback checks the guarded pointer
    // before each update and skips the text once the label is gone.
    QPointer<QLabel> label(progressLabel);
    const ExportOutcome outcome = WriteMemberWorkbook(path, gridRows, &exported, [label](const QString& text) {
        if (label)
            label->setText(text);
    });
    ShowExportOutcome(outcome, QStringLiteral("恭喜您，导出成功，已导出%1条!！").arg(exported));
}

SheetOpen ReadMemberWorkbook(const QString& path, QList<NewMember>* records, SheetRefusal* refusal)
{
    // Both outputs are reset first, so a failed open leaves no records and no refusal from an
    // earlier call.
    records->clear();
    *refusal = SheetRefusal();
    SheetReader sheet;
    // A sheet without some of the headings is read as it is: those fields are empty.
    const SheetOpen opened = OpenImportSheet(sheet, path, {});
    if (opened != SheetOpen::Ok)
        return opened;
    const QStringList& headings = MemberSheetHeadings();
    QList<NewMember> read;
    for (int k = 0; k < sheet.RecordCount(); ++k) {
        NewMember m;
        for (int f = 0; f < headings.size(); ++f) {
            // The member number must arrive with every digit, or not at all.
            const auto rule = f == 0 ? SheetReader::FieldRule::Identifier : SheetReader::FieldRule::Text;
            m.*kFields[f] = StoredField(sheet, k, headings.at(f), rule, refusal);
            // The first refused field ends the read with SheetOpen::Ok and the refusal set, and
            // records stays empty. Callers must check the refusal as well as the open outcome.
            if (*refusal)
                return SheetOpen::Ok;
        }
        read << m;
    }
    *records = read;
    return SheetOpen::Ok;
}

void ImportMembersFromWorkbook()
{
    const QString path = Dialogs::OpenFileName(QStringLiteral("导入会员"), QStringLiteral("*.xls"));
    if (path.isEmpty())
        return;
    QList<NewMember> records;
    SheetRefusal refusal;
    if (!ShowSheetOpenOutcome(ReadMemberWorkbook(path, &records, &refusal)))
        return;
    if (refusal) {
        Dialogs::Message(SheetRefusalMessage(refusal), Dialogs::Icon::Warning);
        return;
    }
    const MemberImportCount count = ImportMemberRecords(records);
    // FateUnknown is tested first and gets a warning, a broken link gets the critical icon, and
    // any other count is shown plainly.
    Dialogs::Message(MemberImportMessage(count), count.FateUnknown  ? Dialogs::Icon::Warning
                                                 : count.LinkBroken ? Dialogs::Icon::Critical
                                                                    : Dialogs::Icon::None);
}
