#pragma once
// Reading a user's .xls workbook (Excel 97-2003) by the headings of its sheet
// "Sheet1" (biff_reader.h reads the records). The first row holds the
// headings; each further row that holds anything is one record.
//
//     SheetReader sheet;
//     if (sheet.Open(path) != SheetReader::Opened::Ok) ...
//     for (int r = 0; r < sheet.RecordCount(); ++r)
//         QString name = sheet.TextFromAny(r, "姓名");
//
// A record is read field by field, each by its heading:
//   Text, TextFromAny  the cell's text; a number cell as its digits
//                (NumberText), a date cell as "2026-05-01", an empty cell as "".
//   Number       a number cell as its value; a text holding a number as that
//                number; anything else is no number.
//   NumberField  what an import stores of a field read as a number: the same,
//                a time or duration cell as its seconds, and a text that is
//                no number refuses the record.
//   Field        what an import stores: the text as above, but a cell that
//                could not be read, or a number whose digits the workbook
//                cannot hold exactly, refuses the record (SheetRefusal says
//                which row and heading, and why).
// A heading the sheet lacks reads as an empty cell; HasHeadings() lets an
// import refuse such a sheet before it starts.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// Why a record's field cannot be imported, for the message the user gets.
struct SheetRefusal {
    enum class Why {
        None,
        Unreadable,    // the cell's record is broken, or the cell holds an error value
        LongNumber,    // a number of more than 15 digits: the workbook kept only 15 of them
        NotWhole,      // a number with a fraction where an identity or member number belongs
        NotGbk,        // a text the GBK database cannot hold (an emoji, €)
        NotNumber,     // a text or a date where a number belongs ("8,5")
    };
    Why why = Why::None;
    int row = 0;         // the row number spreadsheet programs show (the headings are row 1)
    QString heading;
    QString detail;      // Unreadable: what is wrong with the cell; NotNumber: the cell's text

    explicit operator bool() const { return why != Why::None; }
    // "第3行“身份证号”列……", telling the user what to change; the import
    // adds that nothing was imported.
    QString Message() const;
};

class SheetReader {
public:
    enum class Opened {
        Ok,
        CannotRead,    // not a workbook the reader understands, or not readable at all
        NoSheet1,      // a workbook without a sheet named Sheet1
    };

    struct Cell {
        enum class Kind { Empty, Text, Number, Time, Unreadable };
        Kind kind = Kind::Empty;
        // Text: the text (dates arrive as text: "2026-05-01"); Time (a time
        // of day or a duration): as the sheet shows it ("18:00:00", "36:00");
        // Unreadable: why.
        QString text;
        double number = 0;   // Number: the value; Time: the value in days
    };

    // How an import takes a field.
    enum class FieldRule {
        Text,        // any value as text
        Identifier,  // the same, but a number must be whole: a participant, identity or member number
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
    // The row number of a record as spreadsheet programs show it (the
    // headings are row 1; empty rows count).
    int SheetRow(int record) const;

    Cell CellAt(int record, const QString& heading) const;
    QString Text(int record, const QString& heading) const;
    QString TextFromAny(int record, const QString& heading) const;
    std::optional<double> Number(int record, const QString& heading) const;
    // The field's text as an import stores it, or a refusal (see FieldRule
    // and SheetRefusal): an unreadable cell, a number of more than 15 digits,
    // an Identifier number that is not whole.
    QString Field(int record, const QString& heading, FieldRule rule, SheetRefusal* refusal) const;
    // A field read as a number, or a refusal: a number cell's value, a time
    // or duration cell's seconds (to the millisecond: 1:23.4 is 83.4; signed,
    // whatever the format shows: -52 seconds in h:mm:ss, shown 23:59:08, is -52), a
    // text's number (as Number reads it); no number for an empty cell or a
    // text of blanks. A text that is no number ("8,5"), a date and an
    // unreadable cell refuse the record.
    std::optional<double> NumberField(int record, const QString& heading, SheetRefusal* refusal) const;

    // How a number cell reads as text: a whole number without decimals or
    // exponent ("1001", not "1001.0" or "1.001e+03"), any other number as
    // the shortest decimal that reads back as the same value ("0.1", "72.5").
    static QString NumberText(double value);
    // How many digits NumberText(value) holds, leading zeros not counted.
    static int NumberDigits(double value);

private:
    // Fills `refusal` (when given) for the field `heading` of `record`.
    void Refuse(int record, const QString& heading, SheetRefusal::Why why, const QString& detail,
                SheetRefusal* refusal) const;

    struct Record {
        int row = 0;              // index in the sheet (0 = the heading row)
        QMap<int, Cell> cells;    // by column; empty cells are not kept
    };
    QStringList m_headings;
    QList<Record> m_records;
};
