#pragma once
// What a cell's number format shows of its number, for the workbook reader
// (biff_reader.h): a date, a time, both, or the number itself; and for
// elapsed times and fractions of a second, the text a spreadsheet program
// shows.

#include <QList>
#include <QString>
#include <QStringView>

// One piece of how a format lays out a time: a text, or one unit of it.
struct TimePiece {
    enum class Unit : quint8 { Text, Hours, Minutes, Seconds, Fraction };
    Unit unit = Unit::Text;
    // [h], [mm], [ss]: the whole time counted in this unit, not what is
    // left of the next larger one.
    bool elapsed = false;
    int digits = 0;   // Hours, Minutes, Seconds: at least this many; Fraction: this many after the "."
    QString text;     // Text
};

// The date and time parts a number format shows.
struct DateParts {
    bool date = false;
    bool time = false;
    // The format's pieces when it shows a time with an elapsed unit
    // ([h]:mm, [mm]:ss, [ss]) or with fractions of a second (mm:ss.0), and
    // neither a date nor a twelve-hour marker; empty for any other format,
    // whose times the reader writes as "hh:mm:ss".
    QList<TimePiece> layout;
};

// A format every spreadsheet program knows by its number (a workbook need
// not spell it out).
DateParts BuiltInDateParts(int format);
// A format as the workbook spells it: "yyyy-mm-dd", "h:mm:ss", "[h]:mm", ...
DateParts CustomDateParts(QStringView format);

// `value` (days) as a spreadsheet program shows it in a format whose pieces
// are `layout`: [h]:mm gives 36:00 for 1.5, mm:ss.0 gives 01:23.5 for
// 83.45 seconds. The time is rounded to the smallest unit shown (to whole
// seconds when no fraction is), the larger units cut. An elapsed time keeps
// its sign (-0:52); a time of day is what the value is past midnight.
QString ShownTime(const QList<TimePiece>& layout, double value);
