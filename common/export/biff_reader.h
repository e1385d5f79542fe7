#pragma once
// The cells of one sheet of an Excel 97-2003 workbook, read from its BIFF8
// record stream (the stream "Workbook" of the OLE2 file, see compound_file.h).
//
// Spreadsheet programs store a text cell in several ways, and every one is
// read whatever its formatting:
//   - LABELSST: an index into the shared string table (SST), whose strings
//     may carry formatting runs (part of a cell bold, mixed fonts) and
//     phonetic data, and may be split over CONTINUE records; a string split
//     in its characters starts the next record with a new option byte
//     (one-byte or two-byte characters);
//   - LABEL: the text in the cell record (LibreOffice, old writers);
//   - RSTRING: the text followed by its formatting runs (gnumeric);
//   - FORMULA with a STRING record after it: the formula's last text result.
// Number cells are NUMBER, RK, MULRK and the number results of formulas; a
// number whose cell format shows a date is a date, one whose format shows a
// time and no date is a time (of day, or a duration). A cell that
// cannot be read (a record cut short, an index outside the shared strings,
// an error value such as #N/A) is Unreadable, never an empty cell.

#include <QByteArray>
#include <QMap>
#include <QString>

struct BiffCell {
    enum class Kind { Empty, Text, Number, Date, Time, Unreadable };
    Kind kind = Kind::Empty;
    // Text: the text. Date: "yyyy-MM-dd", or "yyyy-MM-dd hh:mm:ss" when the
    // format shows the time too. Time: "hh:mm:ss" (a negative value the time
    // that much before midnight: "23:59:08" for -52 seconds); an elapsed time or one
    // with fractions of a second as a spreadsheet shows it ("36:00" for 1.5
    // in [h]:mm, "01:23.5" in mm:ss.0). Unreadable: what is wrong, in Chinese.
    QString text;
    double number = 0;   // Number, Date, Time: the value (days for dates and times)
};

struct BiffSheet {
    // Row index (0 = the sheet's first row) to column index to cell; cells
    // that hold nothing are not stored.
    QMap<int, QMap<int, BiffCell>> rows;
};

enum class BiffRead {
    Ok,
    CannotRead,    // no OLE2 file, no BIFF8 workbook stream (Excel 95 and older), encrypted, or broken
    NoSuchSheet,   // a sound workbook without a sheet of that name
};

// Reads the sheet called `sheetName` (compared without regard to case) of
// the .xls file `fileBytes`.
BiffRead ReadBiffSheet(const QByteArray& fileBytes, const QString& sheetName, BiffSheet* sheet);
// The same on the BIFF8 record stream itself.
BiffRead ReadBiffSheetFromStream(const QByteArray& stream, const QString& sheetName, BiffSheet* sheet);
