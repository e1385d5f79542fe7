// The BIFF8 record reader on hand-made record streams: every way spreadsheet
// programs store a text or a number, strings split over CONTINUE records,
// dates, and the records that cannot be read. Each sound stream is also
// wrapped into an .xls that xlrd reads, and both readers must agree.

#include "common/export/biff_reader.h"
#include "common/export/compound_file.h"
#include "tests/export/biff_builder.h"
#include "tests/export/xls_tools.h"
#include "tests/support/time_bounds.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Biff;

namespace {

struct Expected {
    int row;
    int col;
    BiffCell::Kind kind;
    QString text;        // Text, Date; Unreadable: a part of the reason
    double number = 0;   // Number, Date
};
using Cells = QList<Expected>;

Expected text(int row, int col, const QString& t) { return {row, col, BiffCell::Kind::Text, t}; }
Expected number(int row, int col, double v) { return {row, col, BiffCell::Kind::Number, QString(), v}; }
Expected date(int row, int col, const QString& t, double v) { return {row, col, BiffCell::Kind::Date, t, v}; }
Expected time(int row, int col, const QString& t, double v) { return {row, col, BiffCell::Kind::Time, t, v}; }
Expected bad(int row, int col, const QString& why) { return {row, col, BiffCell::Kind::Unreadable, why}; }

const QString kRich = QStringLiteral("与\"张三\"同组");

// The SST's first bytes: strings used and unique strings.
Bytes sstHead(int unique) { return Bytes().u32(quint32(unique)).u32(quint32(unique)); }

// XF records after the plain one (index 15), one per format number: XF 16, 17, ...
QByteArray xfs(const QList<int>& formats)
{
    QByteArray out;
    for (int f : formats)
        out += Record(0x00E0, Bytes().u16(0).u16(f).u16(0x0001).u8(0x20).u8(0).u8(0).u8(0).u32(0).u32(0)
                                  .u16(0x20C0).data);
    return out;
}
QByteArray format(int number, const QString& code)
{
    return Record(0x041E, Bytes().u16(number).raw(WideString(code)).data);
}

}

Q_DECLARE_METATYPE(Cells)

class TestBiffReader : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void cells_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<Cells>("cells");
        QTest::addColumn<bool>("sound");   // xlrd reads it too

        {
            // Part of the text bold: two formatting runs after the characters.
            Bytes sst = sstHead(2);
            sst.u16(int(kRich.size())).u8(0x09).u16(2).wide(kRich).u16(1).u16(1).u16(4).u16(0);
            sst.u16(2).u8(0x01).wide(QStringLiteral("姓名"));
            QTest::newRow("formatting runs in a shared string")
                << Stream({sst.data}, LabelSst(0, 0, 1) + LabelSst(1, 0, 0))
                << Cells{text(0, 0, "姓名"), text(1, 0, kRich)} << true;
        }
        {
            // Phonetic data (an East Asian reading) after the characters.
            Bytes sst = sstHead(2);
            sst.u16(int(kRich.size())).u8(0x05).u32(12).wide(kRich).u16(1).u16(8).raw(QByteArray(8, '\x01'));
            sst.u16(2).u8(0x01).wide(QStringLiteral("姓名"));
            QTest::newRow("phonetic data in a shared string")
                << Stream({sst.data}, LabelSst(0, 0, 1) + LabelSst(1, 0, 0))
                << Cells{text(0, 0, "姓名"), text(1, 0, kRich)} << true;
        }
        {
            // Characters split over CONTINUE: one-byte characters first, then
            // the CONTINUE's option byte switches to two bytes each.
            const QString s = QStringLiteral("AAAAAAAAAA李四");
            Bytes first = sstHead(2);
            first.u16(2).u8(0x01).wide(QStringLiteral("姓名"));
            first.u16(int(s.size())).u8(0x00).narrow(s.left(6));
            QTest::newRow("one-byte characters continued as two-byte ones")
                << Stream({first.data, Bytes().u8(0x01).wide(s.mid(6)).data}, LabelSst(0, 0, 0) + LabelSst(1, 0, 1))
                << Cells{text(0, 0, "姓名"), text(1, 0, s)} << true;
        }
        {
            const QString s = QStringLiteral("李四Smith");
            Bytes first = sstHead(2);
            first.u16(int(s.size())).u8(0x01).wide(s.left(2));
            Bytes second;
            second.u8(0x00).narrow(s.mid(2)).u16(2).u8(0x01).wide(QStringLiteral("姓名"));
            QTest::newRow("two-byte characters continued as one-byte ones")
                << Stream({first.data, second.data}, LabelSst(0, 0, 1) + LabelSst(1, 0, 0))
                << Cells{text(0, 0, "姓名"), text(1, 0, s)} << true;
        }
        {
            // The string's header ends the SST record; its characters start
            // the CONTINUE record, after their own option byte.
            Bytes first = sstHead(2);
            first.u16(2).u8(0x01).wide(QStringLiteral("姓名")).u16(2).u8(0x01);
            QTest::newRow("characters all in the CONTINUE record")
                << Stream({first.data, Bytes().u8(0x01).wide(QStringLiteral("李四")).data},
                          LabelSst(0, 0, 0) + LabelSst(1, 0, 1))
                << Cells{text(0, 0, "姓名"), text(1, 0, "李四")} << true;
        }
        {
            // The phonetic data is cut anywhere, with no option byte; the
            // next string must still be found where it starts.
            Bytes first = sstHead(3);
            first.u16(2).u8(0x01).wide(QStringLiteral("姓名"));
            first.u16(int(kRich.size())).u8(0x0D).u16(2).u32(10).wide(kRich).u16(1).u16(1).u16(4).u16(0).u16(1).u8(6);
            Bytes second;
            second.u8(0).raw(QByteArray(6, '\0'));
            second.u16(5).u8(0x00).narrow(QStringLiteral("Smith"));
            QTest::newRow("phonetic data split over CONTINUE")
                << Stream({first.data, second.data}, LabelSst(0, 0, 0) + LabelSst(1, 0, 1) + LabelSst(2, 0, 2))
                << Cells{text(0, 0, "姓名"), text(1, 0, kRich), text(2, 0, "Smith")} << true;
        }
        {
            // A text of more than 8224 bytes needs CONTINUE records of its own.
            const QString longText = QString(5000, QChar(0x6C49)) + QStringLiteral("尾");
            const QByteArray whole = Bytes().u16(int(longText.size())).u8(0x01).wide(longText).data;
            Bytes first = sstHead(1);
            first.raw(whole.left(8215));
            Bytes second;
            second.u8(0x01).raw(whole.mid(8215));
            QTest::newRow("a long text over two records")
                << Stream({first.data, second.data}, LabelSst(1, 0, 0)) << Cells{text(1, 0, longText)} << true;
        }
        QTest::newRow("LABEL cells, two-byte and one-byte")
            << Stream({}, Label(0, 0, WideString("姓名")) + Label(1, 0, Bytes().u16(5).u8(0).narrow("Smith").data))
            << Cells{text(0, 0, "姓名"), text(1, 0, "Smith")} << true;
        QTest::newRow("RSTRING cells with their runs")
            << Stream({}, Label(0, 0, WideString("姓名"))
                              + Record(0x00D6, Bytes().u16(1).u16(0).u16(15).raw(WideString(kRich)).u16(2).u16(1)
                                                   .u16(1).u16(4).u16(0).data))
            << Cells{text(0, 0, "姓名"), text(1, 0, kRich)} << true;
        {
            auto formula = [](int row, const QByteArray& result) {
                return Record(0x0006, Bytes().u16(row).u16(0).u16(15).raw(result).u16(0).u32(0).u16(3).u8(0x1E)
                                          .u16(5).data);
            };
            auto special = [](int kind, int value) {
                return Bytes().u8(kind).u8(0).u8(value).u8(0).u8(0).u8(0).u16(0xFFFF).data;
            };
            QTest::newRow("formula results")
                << Stream({}, formula(0, Bytes().f64(1001).data) + formula(1, special(0, 0))
                                  + Record(0x0207, WideString("李四")) + formula(2, special(1, 1))
                                  + formula(3, special(3, 0)) + formula(4, special(2, 0x2A)))
                << Cells{number(0, 0, 1001), text(1, 0, "李四"), number(2, 0, 1), bad(4, 0, "错误值")} << false;
        }
        QTest::newRow("RK and MULRK numbers")
            << Stream({}, Rk(0, 0, (1001u << 2) | 2) + Rk(1, 0, (7250u << 2) | 3) + Rk(2, 0, 0x3FE00000u)
                              + Record(0x00BD, Bytes().u16(3).u16(0).u16(15).u32((7u << 2) | 2).u16(15)
                                                   .u32(quint32(-3) << 2 | 2).u16(1).data))
            << Cells{number(0, 0, 1001), number(1, 0, 72.5), number(2, 0, 0.5), number(3, 0, 7), number(3, 1, -3)}
            << true;
        {
            // XF 16 .. 23: a date of the file's own, built-in 14 (date), a
            // time, built-in 22 (date and time), a plain decimal format, a
            // Chinese date, and built-in 46 ([h]:mm:ss) and 47 (mm:ss.0),
            // which the file need not spell out. A negative value (-52
            // seconds) in a time of day is the time that much before
            // midnight, in a date and time a day before the first.
            const QByteArray globals = format(164, "yyyy-mm-dd") + format(165, "h:mm:ss") + format(166, "0.00")
                                       + format(167, "yyyy\"年\"m\"月\"d\"日\"")
                                       + xfs({164, 14, 165, 22, 166, 167, 46, 47});
            QTest::newRow("dates and times by the cell's format")
                << Stream({}, Number(0, 0, 46143, 16) + Number(1, 0, 46143, 17) + Number(2, 0, 0.5, 18)
                                  + Number(3, 0, 46143.75, 19) + Number(4, 0, 46143, 20) + Number(5, 0, 46143, 21)
                                  + Number(6, 0, 59, 16) + Number(7, 0, 1.5, 22) + Number(8, 0, 83.45 / 86400, 23)
                                  + Number(9, 0, -52.0 / 86400, 18) + Number(10, 0, -52.0 / 86400, 19),
                          globals)
                << Cells{date(0, 0, "2026-05-01", 46143), date(1, 0, "2026-05-01", 46143),
                         time(2, 0, "12:00:00", 0.5), date(3, 0, "2026-05-01 18:00:00", 46143.75),
                         number(4, 0, 46143), date(5, 0, "2026-05-01", 46143), date(6, 0, "1900-02-28", 59),
                         time(7, 0, "36:00:00", 1.5), time(8, 0, "01:23.5", 83.45 / 86400),
                         time(9, 0, "23:59:08", -52.0 / 86400), date(10, 0, "1899-12-30 23:59:08", -52.0 / 86400)}
                << true;
        }
        QTest::newRow("the 1904 date system")
            << Stream({}, Number(0, 0, 44681, 16), Record(0x0022, Bytes().u16(1).data) + format(164, "yyyy-mm-dd")
                                                       + xfs({164}))
            << Cells{date(0, 0, "2026-05-01", 44681)} << true;
        {
            Bytes sst = sstHead(1);
            sst.u16(2).u8(0x01).wide(QStringLiteral("姓名"));
            QTest::newRow("error values, a missing string, a cut record")
                << Stream({sst.data}, LabelSst(0, 0, 0) + Record(0x0205, Bytes().u16(1).u16(0).u16(15).u8(7).u8(1).data)
                                          + LabelSst(2, 0, 5)
                                          + Record(0x0203, Bytes().u16(3).u16(0).u16(15).u32(0).data)
                                          + Record(0x0205, Bytes().u16(4).u16(0).u16(15).u8(1).u8(0).data))
                << Cells{text(0, 0, "姓名"), bad(1, 0, "错误值"), bad(2, 0, "不存在"), bad(3, 0, "不完整"),
                         number(4, 0, 1)}
                << false;
        }
        {
            // The table says three strings but holds one whole and half of another.
            Bytes sst = sstHead(3);
            sst.u16(2).u8(0x01).wide(QStringLiteral("姓名")).u16(4).u8(0x01).wide(QStringLiteral("李"));
            QTest::newRow("a shared string table cut short")
                << Stream({sst.data}, LabelSst(0, 0, 0) + LabelSst(1, 0, 1) + LabelSst(2, 0, 2))
                << Cells{text(0, 0, "姓名"), bad(1, 0, "损坏"), bad(2, 0, "损坏")} << false;
        }
        {
            // A chart inside the sheet brings a substream of its own.
            const QByteArray chart = Record(0x0809, Bytes().u16(0x0600).u16(0x0020).u16(0).u16(0).u32(0).u32(6).data)
                                     + Label(5, 5, WideString("图表")) + Record(0x000A, {});
            QTest::newRow("an embedded chart's records are not cells")
                << Stream({}, Label(0, 0, WideString("姓名")) + chart + Label(1, 0, WideString("李四")))
                << Cells{text(0, 0, "姓名"), text(1, 0, "李四")} << true;
        }
    }
    void cells()
    {
        QFETCH(QByteArray, stream);
        QFETCH(Cells, cells);
        QFETCH(bool, sound);
        BiffSheet sheet;
        QCOMPARE(ReadBiffSheetFromStream(stream, QStringLiteral("Sheet1"), &sheet), BiffRead::Ok);
        int stored = 0;
        for (const auto& row : sheet.rows)
            stored += int(row.size());
        QCOMPARE(stored, int(cells.size()));
        for (const Expected& e : cells) {
            const BiffCell c = sheet.rows.value(e.row).value(e.col);
            QVERIFY2(c.kind == e.kind, qPrintable(QStringLiteral("cell %1,%2: kind %3, text %4")
                                                      .arg(e.row).arg(e.col).arg(int(c.kind)).arg(c.text)));
            if (e.kind == BiffCell::Kind::Unreadable)
                QVERIFY2(c.text.contains(e.text), qPrintable(c.text));
            else if (e.kind != BiffCell::Kind::Number)
                QCOMPARE(c.text, e.text);
            if (e.kind == BiffCell::Kind::Number || e.kind == BiffCell::Kind::Date)
                QCOMPARE(c.number, e.number);
        }

        // The same stream as a file, through the compound file and xlrd.
        const QString path = m_dir.filePath(QStringLiteral("%1.xls").arg(QTest::currentDataTag()));
        QByteArray padded = stream;
        if (padded.size() < 4096)
            padded.append(QByteArray(4096 - padded.size(), '\0'));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(WrapInCompoundFile(padded));
        f.close();
        QVERIFY(f.open(QIODevice::ReadOnly));
        BiffSheet fromFile;
        QCOMPARE(ReadBiffSheet(f.readAll(), QStringLiteral("sheet1"), &fromFile), BiffRead::Ok);
        QCOMPARE(fromFile.rows.size(), sheet.rows.size());
        if (!sound)
            return;
        const QJsonObject x = XlsTools::XlrdRead(path);
        QVERIFY(!x.isEmpty());
        for (const Expected& e : cells) {
            const QJsonValue v = XlsTools::Value(x, e.row, e.col);
            if (e.kind == BiffCell::Kind::Text)
                QCOMPARE(v.toString(), e.text);
            else
                QCOMPARE(v.toDouble(), e.number);
        }
    }

    // What a number format shows decides whether its number cells are dates,
    // times or numbers. The value 46143.75 is 2026-05-01 18:00:00 (1107450
    // hours after the start of the day count); "" means the cell stays a
    // number. A text shown with the date is a date, one without a time.
    void dateDecisionsOfFormats_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        const QString day = QStringLiteral("2026-05-01"), time = QStringLiteral("18:00:00");
        const QString both = day + QLatin1Char(' ') + time;
        const struct {
            const char* tag;
            const char* code;
            QString shown;
        } cases[] = {
            {"date", "yyyy-mm-dd", day},
            {"short date", "m/d/yy", day},
            {"month alone", "mm", day},
            {"month name and year", "mmm-yy", day},
            {"time", "h:mm:ss", time},
            {"minutes before seconds", "mm:ss", time},
            {"tenths of a second", "mm:ss.0", "00:00.0"},
            {"hundredths after the hour", "hh:mm:ss.00", "18:00:00.00"},
            {"fraction before a quoted text", "ss.0\"秒\"", "00.0秒"},
            {"fraction of a date and time left out", "yyyy-mm-dd hh:mm:ss.0", both},
            {"hour alone", "hh", time},
            {"twelve-hour clock", "h:mm AM/PM", time},
            {"twelve-hour clock with seconds", "hh:mm:ss AM/PM", time},
            {"twelve-hour clock, small letters", "h:mm:ss am/pm", time},
            {"twelve-hour clock, mixed case", "hh:mm:ss Am/pM", time},
            {"short marker", "hh:mm:ss A/P", time},
            {"short marker, small letters", "h:mm:ss a/p", time},
            {"marker before the hour", "AM/PM hh:mm:ss", time},
            {"escaped blank before the marker", "hh:mm:ss\\ AM/PM", time},
            {"date and twelve-hour clock", "yyyy-mm-dd hh:mm:ss AM/PM", both},
            {"locale and twelve-hour clock", "[$-409]h:mm:ss AM/PM;@", time},
            {"am/pm alone", "0 a/p", time},
            {"date and time", "yyyy-mm-dd hh:mm", both},
            {"minutes and month in one format", "yyyy-m-d h:m", both},
            {"elapsed hours", "[h]:mm:ss", "1107450:00:00"},
            {"elapsed hours without seconds", "[h]:mm", "1107450:00"},
            {"elapsed hours, two digits", "[hh]:mm", "1107450:00"},
            {"elapsed hours, Chinese units quoted", "[h]\"时\"mm\"分\"", "1107450时00分"},
            {"elapsed hours, Chinese units escaped", "[h]\\时mm\\分", "1107450时00分"},
            {"elapsed minutes", "[MM]:ss", "66447000:00"},
            {"elapsed seconds", "[ss]", "3986820000"},
            {"elapsed minutes alone", "[m]", "66447000"},
            {"elapsed minutes alone, two digits", "[MM]", "66447000"},
            {"elapsed minutes before a quoted text", "[m]\"分\"", "66447000分"},
            {"elapsed hours, coloured, with a second section", "[Red][h]:mm;[Blue]0", "1107450:00"},
            {"elapsed hours, twelve-hour marker", "[h]:mm AM/PM", time},
            {"blank and fill around a duration", "_([h]:mm*x", " 1107450:00"},
            {"elapsed hours with a date", "yyyy-mm-dd [h]", both},
            {"plain number", "0.00", QString()},
            {"thousands", "#,##0", QString()},
            {"General", "General", QString()},
            {"text", "@", QString()},
            {"date then text section", "yyyy-mm-dd;@", day},
            {"quoted letters", "\"yyyy\"0", QString()},
            {"Chinese date with quoted text", "yyyy\"年\"m\"月\"d\"日\"", day},
            {"quoted text between hour and minutes", "h\"时\"mm\"分\"", time},
            {"unclosed quote", "0\"dd", QString()},
            {"escaped letters", "0\\d\\h", QString()},
            {"backslash at the end", "0\\", QString()},
            {"space and fill characters", "0_d*m", QString()},
            {"colour", "[Red]0.00", QString()},
            {"colour of a date", "[Blue]yyyy-mm-dd", day},
            {"locale and date", "[$-F800]dddd, mmmm dd, yyyy", day},
            {"Chinese numerals and locale", "[DBNum1][$-804]yyyy\"年\"m\"月\"", day},
            {"unclosed bracket", "0[yyyy", QString()},
            {"condition, date in the second section", "[>=100]0;yyyy-mm-dd", QString()},
            {"number, coloured date in the second section", "0;[Red]yyyy", QString()},
            {"date first, number second", "yyyy;0", day},
            {"month after seconds", "ss m", both},
        };
        for (const auto& c : cases)
            QTest::newRow(c.tag) << QString::fromUtf8(c.code) << c.shown;
    }
    void dateDecisionsOfFormats()
    {
        QFETCH(QString, code);
        QFETCH(QString, shown);
        // XF 16 has the file's own format 164; XF 17 gives built-in 14 (a
        // date) the same text, which the file's text overrides.
        const QByteArray stream = Stream({}, Number(0, 0, 46143.75, 16) + Number(1, 0, 46143.75, 17),
                                         format(164, code) + format(14, code) + xfs({164, 14}));
        BiffSheet sheet;
        QCOMPARE(ReadBiffSheetFromStream(stream, QStringLiteral("Sheet1"), &sheet), BiffRead::Ok);
        const BiffCell::Kind kind = shown.isEmpty()                             ? BiffCell::Kind::Number
                                    : shown.startsWith(QStringLiteral("2026-")) ? BiffCell::Kind::Date
                                                                                : BiffCell::Kind::Time;
        for (int row : {0, 1}) {
            const BiffCell c = sheet.rows.value(row).value(0);
            QCOMPARE(c.number, 46143.75);
            QCOMPARE(c.kind, kind);
            QCOMPARE(c.text, shown);
        }
    }

    // Times and dates as LibreOffice and gnumeric save them
    // (tests/export/workbooks/times.fods): column A names the format that
    // column B shows. Both keep the twelve-hour marker in the format text.
    void timesSavedBySpreadsheetPrograms_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("shown");
        const struct {
            const char* format;
            const char* shown;
        } rows[] = {
            {"hh:mm:ss AM/PM", "18:00:00"},
            {"h:mm AM/PM", "18:00:00"},
            {"yyyy-mm-dd hh:mm:ss AM/PM", "2026-05-01 18:00:00"},
            {"hh:mm:ss", "18:00:00"},
            {"yyyy-mm-dd", "2026-05-01"},
        };
        for (const char* program : {"libreoffice", "gnumeric"}) {
            int row = 0;
            for (const auto& r : rows)
                QTest::addRow("%s: %s", program, r.format)
                    << program << r.format << ++row << QString::fromUtf8(r.shown);
        }
    }
    void timesSavedBySpreadsheetPrograms()
    {
        QFETCH(QString, program);
        QFETCH(QString, format);
        QFETCH(int, row);
        QFETCH(QString, shown);
        QFile file(XlsTools::SavedWorkbook(program, QStringLiteral("times.xls")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        BiffSheet sheet;
        QCOMPARE(ReadBiffSheet(file.readAll(), QStringLiteral("Sheet1"), &sheet), BiffRead::Ok);
        QCOMPARE(sheet.rows.value(row).value(0).text, format);
        const BiffCell cell = sheet.rows.value(row).value(1);
        QCOMPARE(cell.kind, format.startsWith(QLatin1Char('y')) ? BiffCell::Kind::Date : BiffCell::Kind::Time);
        QCOMPARE(cell.text, shown);
    }

    // Durations and fractions of a second as LibreOffice and gnumeric save
    // them (tests/export/workbooks/durations.fods): each row holds ten
    // values in the format that column A names. The texts are what both
    // programs show (their CSV exports, which keep the cells' formats),
    // but for four things where they part and the reader follows one:
    //   - 83.96 s in mm:ss.0 and h:mm:ss is 01:24.0 and 0:01:24 in gnumeric
    //     (rounded, as in hh:mm:ss.00 and [ss]); LibreOffice shows 01:23.9
    //     and 0:01:23, and 23:59:59 for 23:59:59.9136 in h:mm:ss;
    //   - a negative duration shows LibreOffice's "-"; gnumeric writes the
    //     sign as U+2212;
    //   - a negative time of day is the time that much before midnight;
    //     gnumeric's text of it in mm:ss.0 and hh:mm:ss.00 is broken
    //     ("08:00.-");
    //   - a time of day without fractions of a second is written
    //     "hh:mm:ss" whatever its format (h:mm:ss shows 0:52:00).
    // Elapsed seconds with a fraction ([ss].0, [s].00) are gnumeric's only:
    // LibreOffice does not keep the format (elapsed_fractions.json).
    void durationsSavedBySpreadsheetPrograms_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("shown");
        // 36:00:00, 0:52, 0:52:50, 83.45 s, 83.44 s, 83.96 s, 23:59:59.9136, 0, -0:52, -0:00:52
        const struct {
            const char* format;
            QStringList shown;
        } durations[] = {
            {"[h]:mm", {"36:00", "0:52", "0:52", "0:01", "0:01", "0:01", "24:00", "0:00", "-0:52", "-0:00"}},
            {"[hh]:mm", {"36:00", "00:52", "00:52", "00:01", "00:01", "00:01", "24:00", "00:00", "-00:52", "-00:00"}},
            {"[h]\"时\"mm\"分\"", {"36时00分", "0时52分", "0时52分", "0时01分", "0时01分", "0时01分", "24时00分",
                                   "0时00分", "-0时52分", "-0时00分"}},
            {"[h]:mm:ss", {"36:00:00", "0:52:00", "0:52:50", "0:01:23", "0:01:23", "0:01:24", "24:00:00", "0:00:00",
                           "-0:52:00", "-0:00:52"}},
            {"[mm]:ss",
             {"2160:00", "52:00", "52:50", "01:23", "01:23", "01:24", "1440:00", "00:00", "-52:00", "-00:52"}},
            {"[ss]", {"129600", "3120", "3170", "83", "83", "84", "86400", "00", "-3120", "-52"}},
            {"mm:ss.0", {"00:00.0", "52:00.0", "52:50.0", "01:23.5", "01:23.4", "01:24.0", "59:59.9", "00:00.0",
                         "08:00.0", "59:08.0"}},
            {"hh:mm:ss.00", {"12:00:00.00", "00:52:00.00", "00:52:50.00", "00:01:23.45", "00:01:23.44",
                             "00:01:23.96", "23:59:59.91", "00:00:00.00", "23:08:00.00", "23:59:08.00"}},
            {"[m]", {"2160", "52", "52", "1", "1", "1", "1440", "0", "-52", "-0"}},
            {"[mm]", {"2160", "52", "52", "01", "01", "01", "1440", "00", "-52", "-00"}},
            {"h:mm:ss", {"12:00:00", "00:52:00", "00:52:50", "00:01:23", "00:01:23", "00:01:24", "00:00:00",
                         "00:00:00", "23:08:00", "23:59:08"}},
        };
        for (const char* program : {"libreoffice", "gnumeric"}) {
            int row = 0;
            for (const auto& r : durations)
                QTest::addRow("%s: %s", program, r.format)
                    << XlsTools::SavedWorkbook(program, QStringLiteral("durations.xls")) << ++row
                    << QString::fromUtf8(r.format) << r.shown;
        }
        const QString fractions =
            XlsTools::SavedWorkbook(QStringLiteral("gnumeric"), QStringLiteral("elapsed_fractions.xls"));
        QTest::newRow("gnumeric: [ss].0")
            << fractions << 1 << "[ss].0"
            << QStringList{"129600.0", "3120.0", "3170.0", "83.5", "83.4", "84.0", "86399.9", "00.0", "-3120.0",
                           "-52.0"};
        QTest::newRow("gnumeric: [s].00")
            << fractions << 2 << "[s].00"
            << QStringList{"129600.00", "3120.00", "3170.00", "83.45", "83.44", "83.96", "86399.91", "0.00",
                           "-3120.00", "-52.00"};
    }
    void durationsSavedBySpreadsheetPrograms()
    {
        QFETCH(QString, path);
        QFETCH(int, row);
        QFETCH(QString, format);
        QFETCH(QStringList, shown);
        static const double seconds[] = {129600, 3120, 3170, 83.45, 83.44, 83.96, 86399.9136, 0, -3120, -52};
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        BiffSheet sheet;
        QCOMPARE(ReadBiffSheet(file.readAll(), QStringLiteral("Sheet1"), &sheet), BiffRead::Ok);
        QCOMPARE(sheet.rows.value(row).value(0).text, format);
        QCOMPARE(sheet.rows.value(row).size(), int(shown.size()) + 1);
        for (int c = 0; c < shown.size(); ++c) {
            const BiffCell cell = sheet.rows.value(row).value(c + 1);
            QCOMPARE(cell.kind, BiffCell::Kind::Time);
            QCOMPARE(cell.text, shown[c]);
            QVERIFY(qAbs(cell.number * 86400 - seconds[c]) < 0.0001);
        }
    }

    // A format far longer than any real one (crafted: thousands of letters
    // "m") neither stalls the reader nor changes what its cells are. The
    // imports read on the window's thread, so the bound is what a user would
    // see as a frozen window (stretched in a sanitized build); the old scan
    // took seconds here.
    void longFormatsReadFast_data()
    {
        QTest::addColumn<int>("letters");
        QTest::addColumn<int>("cells");
        QTest::newRow("8,000 letters, 1,000 number cells") << 8000 << 1000;
        QTest::newRow("65,000 letters over CONTINUE records, 3 cells") << 65000 << 3;
    }
    void longFormatsReadFast()
    {
        QFETCH(int, letters);
        QFETCH(int, cells);
        // One-byte characters, as many as a record holds; the rest in
        // CONTINUE records, each with its own option byte.
        const QByteArray whole = Bytes().u16(164).u16(letters).u8(0).narrow(QString(letters, QLatin1Char('m'))).data;
        QByteArray globals = Record(0x041E, whole.left(8224));
        for (qsizetype at = 8224; at < whole.size(); at += 8223)
            globals += Record(0x003C, Bytes().u8(0).raw(whole.mid(at, 8223)).data);
        globals += xfs({164});
        QByteArray numbers;
        for (int i = 0; i < cells; ++i)
            numbers += Number(i, 0, 46143, 16);
        const QByteArray stream = Stream({}, numbers, globals);

        BiffSheet sheet;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(ReadBiffSheetFromStream(stream, QStringLiteral("Sheet1"), &sheet), BiffRead::Ok);
        const qint64 ms = clock.elapsed();
        QVERIFY2(ms < 100 * kTimeBoundScale, qPrintable(QStringLiteral("%1 ms").arg(ms)));
        QCOMPARE(int(sheet.rows.size()), cells);
        // Only "m": the month.
        for (int row : {0, cells - 1}) {
            QCOMPARE(sheet.rows.value(row).value(0).kind, BiffCell::Kind::Date);
            QCOMPARE(sheet.rows.value(row).value(0).text, QStringLiteral("2026-05-01"));
        }
    }

    void workbooksThatAreNotRead_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<int>("result");
        const QByteArray cell = Label(0, 0, WideString("姓名"));
        QTest::newRow("no sheet of that name")
            << Stream({}, cell, {}, QStringLiteral("名单")) << int(BiffRead::NoSuchSheet);
        QTest::newRow("Excel 95 records") << Stream({}, cell, {}, QStringLiteral("Sheet1"), 0x0500)
                                          << int(BiffRead::CannotRead);
        QTest::newRow("encrypted") << Stream({}, cell, Record(0x002F, Bytes().u16(1).data))
                                   << int(BiffRead::CannotRead);
        QTest::newRow("cut in the sheet's records") << Stream({}, cell).chopped(6) << int(BiffRead::CannotRead);
        QTest::newRow("no workbook records at all") << QByteArray("序号,姓名\n1,张\n") << int(BiffRead::CannotRead);
    }
    void workbooksThatAreNotRead()
    {
        QFETCH(QByteArray, stream);
        QFETCH(int, result);
        BiffSheet sheet;
        QCOMPARE(int(ReadBiffSheetFromStream(stream, QStringLiteral("Sheet1"), &sheet)), result);
        QVERIFY(sheet.rows.isEmpty());
    }

    // Only an OLE2 file with a "Workbook" stream is read; Excel 95 keeps its
    // records in "Book".
    void compoundFiles()
    {
        BiffSheet sheet;
        QCOMPARE(ReadBiffSheet(QByteArray("not a workbook"), QStringLiteral("Sheet1"), &sheet), BiffRead::CannotRead);
        QByteArray stream = Stream({}, Label(0, 0, WideString("姓名")));
        stream.append(QByteArray(4096, '\0'));
        QCOMPARE(ReadBiffSheet(WrapInCompoundFile(stream), QStringLiteral("Sheet1"), &sheet), BiffRead::Ok);
        QCOMPARE(sheet.rows.value(0).value(0).text, QStringLiteral("姓名"));
        QVERIFY(CompoundFileStream(WrapInCompoundFile(stream), QStringLiteral("WORKBOOK")).has_value());
        QVERIFY(!CompoundFileStream(WrapInCompoundFile(stream), QStringLiteral("Book")).has_value());
    }
};

QTEST_GUILESS_MAIN(TestBiffReader)
#include "test_biff_reader.moc"
