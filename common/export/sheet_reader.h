#pragma once
// Reading a user's .xls workbook (Excel 97-2003) by the headings of its sheet
// "Sheet1", through FreeXL. The first row holds the headings; each further row
// is one record.
//
//     SheetReader sheet;
//     if (sheet.Open(path) != SheetReader::Opened::Ok) ...
//     for (int r = 0; r < sheet.RecordCount(); ++r)
//         QString name = sheet.TextFromAny(r, "姓名");
//
// A record is read field by field, each by its heading and in one of three ways:
//   Text         the cell's text; a number or date cell as the text a
//                spreadsheet program shows for it, an empty cell as "".
//   TextFromAny  the same (kept separate so that every import says how it reads).
//   Number       a number cell as its value; a text holding a number as that
//                number; anything else is no number.
// A heading the sheet lacks reads as an empty cell; HasHeadings() lets an
// import refuse such a sheet before it starts.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class SheetReader {
public:
    enum class Opened {
        Ok,
        CannotRead,    // not a workbook the reader understands, or not readable at all
        NoSheet1,      // a workbook without a sheet named Sheet1
    };

    struct Cell {
        enum class Kind { Empty, Text, Number };
        Kind kind = Kind::Empty;
        QString text;      // Text: the text (dates arrive as text: "2026-05-01")
        double number = 0;
    };

    SheetReader() = default;
    SheetReader(const SheetReader&) = delete;
    SheetReader& operator=(const SheetReader&) = delete;

    // Reads the whole of Sheet1 into memory; the file is closed again at once.
    Opened Open(const QString& path);

    QStringList Headings() const { return m_headings; }
    // True when every heading of `needed` is among the sheet's headings; the
    // missing ones go to `missing`.
    bool HasHeadings(const QStringList& needed, QStringList* missing = nullptr) const;
    // Records below the heading row. Rows whose cells are all empty are not records.
    int RecordCount() const { return int(m_records.size()); }

    Cell CellAt(int record, const QString& heading) const;
    QString Text(int record, const QString& heading) const;
    QString TextFromAny(int record, const QString& heading) const;
    std::optional<double> Number(int record, const QString& heading) const;

    // How a number cell reads as text: whole numbers without decimals or
    // exponent ("1001", not "1001.0" or "1.001e+03"), others with up to 15 digits.
    static QString NumberText(double value);

private:
    QStringList m_headings;
    QList<QList<Cell>> m_records;
};
