#pragma once
// The OLE2 compound file that holds an Excel 97-2003 workbook's record
// stream, written and read through libgsf.

#include <QByteArray>
#include <QString>
#include <optional>

// Puts `stream` as the stream "Workbook" into an OLE2 compound file; empty on failure.
QByteArray WrapInCompoundFile(const QByteArray& stream);

// The stream called `name` (compared without regard to case, as the
// spreadsheet programs do) at the top of the compound file `file`; nothing
// when `file` is no compound file or holds no such stream.
std::optional<QByteArray> CompoundFileStream(const QByteArray& file, const QString& name);
