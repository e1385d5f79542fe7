#pragma once
// Excel 97-2003 workbooks (.xls) written by the program: a BIFF8 "Workbook"
// stream inside an OLE2 compound file. A workbook always has the three sheets
// Sheet1, Sheet2 and Sheet3 that spreadsheet programs give a new workbook;
// the lists go into Sheet1.
//
// Cells are text or numbers. Texts are stored once in the shared string
// table as UTF-16, so any Chinese text, a leading zero ("007") or a quote is
// kept exactly; a number cell holds an IEEE double. Reading back is
// common/export/sheet_reader.h.
//
//     Workbook book;
//     book.AppendRow(0, {SheetValue::Number(1), SheetValue::Text("007")});
//     QString error;
//     if (!book.Save(path, &error)) ...

#include "common/export/compound_file.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct SheetValue {
    enum class Kind { Empty, Text, Number };
    Kind kind = Kind::Empty;
    QString text;
    double number = 0;
    bool red = false;   // drawn in red (the marks a user must delete from a template)

    static SheetValue Text(const QString& text, bool red = false)
    {
        SheetValue v;
        v.kind = Kind::Text;
        v.text = text;
        v.red = red;
        return v;
    }
    static SheetValue Number(double number)
    {
        SheetValue v;
        v.kind = Kind::Number;
        v.number = number;
        return v;
    }
    bool operator==(const SheetValue&) const = default;
};

using SheetRow = QList<SheetValue>;

struct WorkbookSheet {
    QString name;
    QList<SheetRow> rows;   // row 0 is the sheet's first row; empty values and empty texts write no cell
};

class Workbook {
public:
    // What one sheet of the format can hold.
    static constexpr int MaxRows = 65536;
    static constexpr int MaxColumns = 256;
    static constexpr int MaxTextLength = 32767;

    // A workbook with the empty sheets Sheet1, Sheet2, Sheet3.
    Workbook();

    WorkbookSheet& Sheet(int index) { return m_sheets[index]; }
    const WorkbookSheet& Sheet(int index) const { return m_sheets[index]; }

    // True when `row` fits below the rows of the sheet: the sheet still has a
    // row free, the row has at most MaxColumns values and no text is longer
    // than MaxTextLength.
    bool CanAppend(int sheet, const SheetRow& row) const;
    // Appends `row` when CanAppend allows it; false (nothing appended) otherwise.
    bool AppendRow(int sheet, const SheetRow& row);

    // The whole file: an OLE2 compound file holding the BIFF8 stream.
    QByteArray ToBytes() const;
    // Writes the file to `path`, replacing a file of that name only once the
    // new content is complete. False with a reason in `error` when the file
    // cannot be written.
    bool Save(const QString& path, QString* error = nullptr) const;
    // True when Save could write a file at `path` (its folder exists and
    // takes a new file); writes nothing there.
    static bool CanSaveAt(const QString& path);

    // The BIFF8 record stream alone (what ToBytes puts into the "Workbook" stream).
    QByteArray BiffStream() const;

private:
    QList<WorkbookSheet> m_sheets;
};

