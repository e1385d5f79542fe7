/*
 * Opens an import's workbook and checks its headings, shows the shared failure messages, and
 * prepares field text for storing. StoredField adds a GBK check on top of SheetReader::Field.
 */
#include "common/export/sheet_import.h"

#include "common/db/db.h"
#include "common/ui/dialogs.h"

SheetOpen OpenImportSheet(SheetReader& sheet, const QString& path, const QStringList& needed)
{
    switch (sheet.Open(path)) {
    case SheetReader::Opened::CannotRead:
        return SheetOpen::CannotOpen;
    case SheetReader::Opened::NoSheet1:
        return SheetOpen::NoSheet;
    case SheetReader::Opened::Ok:
        break;
    }
    // A missing heading is folded into NoSheet, so it gets the same message as a workbook without
    // Sheet1.
    return sheet.HasHeadings(needed) ? SheetOpen::Ok : SheetOpen::NoSheet;
}

bool ShowSheetOpenOutcome(SheetOpen outcome)
{
    switch (outcome) {
    case SheetOpen::Ok:
        return true;
    case SheetOpen::CannotOpen:
        Dialogs::Message(QStringLiteral("数据库连接失败！"), Dialogs::Icon::Critical);
        return false;
    case SheetOpen::NoSheet:
        Dialogs::Message(QStringLiteral("查询失败!"), Dialogs::Icon::Critical);
        return false;
    }
    // Reached only for a value outside the enum, which counts as a failure with nothing shown.
    return false;
}

QString StoredField(const SheetReader& sheet, int record, const QString& heading,
                    SheetReader::FieldRule rule, SheetRefusal* refusal)
{
    const QString text = sheet.Field(record, heading, rule, refusal);
    // Runs only when there is a refusal to fill and Field has accepted the text. The row given is
    // the sheet row users see.
    if (refusal && !*refusal && !DbFitsGbk(text)) {
        refusal->why = SheetRefusal::Why::NotGbk;
        refusal->row = sheet.SheetRow(record);
        refusal->heading = heading;
        return QString();
    }
    return text;
}

QString SheetRefusalMessage(const SheetRefusal& refusal)
{
    return refusal.Message() + QStringLiteral("\n没有导入任何数据。");
}
