#pragma once
// What every import from a workbook does before its own work, and the
// messages it shares with the others: the file is read and its Sheet1 found
// with the headings the import reads ("数据库连接失败！" for a file that is
// no readable workbook, "查询失败!" for a workbook without Sheet1 or without
// one of the headings), and a record refused before anything is written is
// named with its row and heading.

#include "common/export/sheet_reader.h"

#include <QString>
#include <QStringList>

enum class SheetOpen {
    Ok,
    CannotOpen,   // not a workbook that can be read: "数据库连接失败！"
    NoSheet,      // no Sheet1, or a heading the import reads is missing: "查询失败!"
};

// Reads `path` into `sheet` and checks that Sheet1 has every heading of `needed`.
SheetOpen OpenImportSheet(SheetReader& sheet, const QString& path, const QStringList& needed);
// Shows the failure's message with the error icon; true (nothing shown) for Ok.
bool ShowSheetOpenOutcome(SheetOpen outcome);

// A field as an import stores it in the database: SheetReader::Field, and
// refused as well when GBK cannot hold the text.
QString StoredField(const SheetReader& sheet, int record, const QString& heading,
                    SheetReader::FieldRule rule, SheetRefusal* refusal);

// The message of a record refused before anything was written.
QString SheetRefusalMessage(const SheetRefusal& refusal);
