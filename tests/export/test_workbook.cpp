// The workbook writer, the sheet reader, the carried templates, the export
// steps and the job slot, without a database. Every written file is read
// back by xlrd and by our reader.

#include "common/export/export_job.h"
#include "common/export/job_slot.h"
#include "common/export/sheet_export.h"
#include "common/export/sheet_reader.h"
#include "common/export/workbook.h"
#include "common/export/workbook_template.h"
#include "common/ui/dialogs.h"
#include "tests/export/xls_tools.h"
#include "tests/support/scripted_responder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>
#include <atomic>
#include <memory>

using namespace XlsTools;

// Test object run by the Qt test runner: initTestCase runs first, then each private slot in the
// order declared, and tables named with _data feed the slot of the same name row by row. All slots
// share one temporary folder, so each test writes files under its own names.
class TestWorkbook : public QObject {
    Q_OBJECT
private:
    // Created once for the whole run, and QTemporaryDir deletes it with everything in it when the
    // test object is destroyed.
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Installed before any JobSlot is made, so every job started in the tests below is given a
        // null connection from this factory.
        JobSlot::ConnectForJob = [] { return static_cast<DbConn*>(nullptr); };
    }

    void valuesReadBackExactly()
    {
        // Holds both kinds of quote, a backslash and CJK text, so any quoting or escaping between
        // writer, xlrd and SheetReader shows up as a mismatch.
        const QString quote = QStringLiteral("O'Brien \"小\" \\ 乗圽");
        Workbook book;
        // Row 0 becomes the heading row: SheetReader takes it as Headings and leaves it out of
        // RecordCount, which is why three rows give a count of 2.
        QVERIFY(book.AppendRow(0, {SheetValue::Text("序号"), SheetValue::Text("参赛编号"),
                                   SheetValue::Text("姓名"), SheetValue::Text("备注")}));
        // "007" goes in as text, not a number, so its leading zeros survive and xlrd reports it as
        // a text cell.
        QVERIFY(book.AppendRow(0, {SheetValue::Number(1), SheetValue::Text("007"),
                                   SheetValue::Text("张小明"), SheetValue::Text(quote)}));
        // An empty value leaves its cell empty; the same text twice shares one string.
        QVERIFY(book.AppendRow(0, {SheetValue::Number(2), SheetValue::Text("007"), SheetValue(),
                                   SheetValue::Text("")}));
        QVERIFY(book.Save(path("values.xls")));
        // Even this small workbook keeps its stream in regular 512-byte sectors.
        QVERIFY(QFileInfo(path("values.xls")).size() >= 512 + 4096);

        const QJsonObject x = XlrdRead(path("values.xls"));
        QCOMPARE(x["sheets"].toArray(), (QJsonArray{"Sheet1", "Sheet2", "Sheet3"}));
        // xlrd counts the heading row, so three written rows come back as three.
        QCOMPARE(x["rows"].toArray().size(), 3);
        QCOMPARE(Value(x, 0, 1).toString(), QStringLiteral("参赛编号"));
        QCOMPARE(Ctype(x, 1, 0), int(XlNumber));
        QCOMPARE(Value(x, 1, 0).toDouble(), 1.0);
        QCOMPARE(Ctype(x, 1, 1), int(XlText));
        QCOMPARE(Value(x, 1, 1).toString(), QStringLiteral("007"));
        QCOMPARE(Value(x, 1, 3).toString(), quote);
        QCOMPARE(Ctype(x, 2, 2), int(XlEmpty));
        QCOMPARE(Ctype(x, 2, 3), int(XlEmpty));   // an empty text is no cell
        QCOMPARE(Value(x, 2, 1).toString(), QStringLiteral("007"));

        // SheetReader records are counted from the row after the headings: record 0 is xlrd row 1,
        // and cells are looked up by heading text.
        SheetReader sheet;
        QCOMPARE(sheet.Open(path("values.xls")), SheetReader::Opened::Ok);
        QCOMPARE(sheet.Headings(), (QStringList{"序号", "参赛编号", "姓名", "备注"}));
        QCOMPARE(sheet.RecordCount(), 2);
        QCOMPARE(sheet.CellAt(0, "序号").kind, SheetReader::Cell::Kind::Number);
        QCOMPARE(sheet.Number(0, "序号").value_or(-1), 1.0);
        QCOMPARE(sheet.CellAt(0, "参赛编号").kind, SheetReader::Cell::Kind::Text);
        QCOMPARE(sheet.Text(0, "参赛编号"), QStringLiteral("007"));
        QCOMPARE(sheet.Text(0, "姓名"), QStringLiteral("张小明"));
        QCOMPARE(sheet.Text(0, "备注"), quote);
        // The default SheetValue of the third row reads back as a null QString.
        QCOMPARE(sheet.Text(1, "姓名"), QString());
        // TextFromAny turns the number 2 into "2"; numberText below checks the digits it produces.
        QCOMPARE(sheet.TextFromAny(1, "序号"), QStringLiteral("2"));
    }

    // Thousands of rows push the shared strings over many CONTINUE records,
    // and one text is longer than a whole record.
    void manyRowsAndLongTexts()
    {
        const int n = 4000;
        // 6000 copies of one character plus a final one make 6001 characters, which the test
        // comment says is longer than a whole record.
        const QString longText = QString(6000, QChar(0x6C49)) + QStringLiteral("尾");
        Workbook book;
        book.AppendRow(0, {SheetValue::Text("序号"), SheetValue::Text("姓名"), SheetValue::Text("学校")});
        // Schools repeat every 97 rows, so most texts in column 2 are shared strings used many
        // times.
        for (int i = 1; i <= n; ++i)
            QVERIFY(book.AppendRow(0, {SheetValue::Number(i),
                                       SheetValue::Text(QStringLiteral("运动员%1").arg(i)),
                                       SheetValue::Text(i == n / 2 ? longText
                                                                   : QStringLiteral("第%1中学").arg(i % 97))}));
        QVERIFY(book.Save(path("many.xls")));
        // Looks for that two-byte sequence in the raw stream; the test comment ties it to the
        // continuation records the shared strings must use.
        QVERIFY(book.BiffStream().count(QByteArray("\x3C\x00", 2)) > 0);

        const QJsonObject x = XlrdRead(path("many.xls"));
        const QJsonArray rows = x["rows"].toArray();
        QCOMPARE(rows.size(), n + 1);
        QCOMPARE(Value(x, n, 0).toDouble(), double(n));
        QCOMPARE(Value(x, n, 1).toString(), QStringLiteral("运动员%1").arg(n));
        QCOMPARE(Value(x, n / 2, 2).toString(), longText);

        SheetReader sheet;
        QCOMPARE(sheet.Open(path("many.xls")), SheetReader::Opened::Ok);
        QCOMPARE(sheet.RecordCount(), n);
        QCOMPARE(sheet.Text(n - 1, "姓名"), QStringLiteral("运动员%1").arg(n));
        // For the last athlete, 4000 % 97 = 23, so the expected school is "第23中学".
        QCOMPARE(sheet.Text(n - 1, "学校"), QStringLiteral("第%1中学").arg(n % 97));
        QCOMPARE(sheet.Text(n / 2 - 1, "学校"), longText);
        // Spot checks across the file; athlete i sits in record i - 1 because record 0 already
        // holds athlete 1.
        for (int i : {1, 777, 2999})
            QCOMPARE(sheet.Text(i - 1, "姓名"), QStringLiteral("运动员%1").arg(i));
    }

    // Each limit is tried at its last accepted value and one past it: the row count, 256 against
    // 257 columns, and MaxTextLength against one character more.
    void sheetLimits_data()
    {
        QTest::addColumn<int>("rowsBefore");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("textLength");
        QTest::addColumn<bool>("taken");
        QTest::newRow("last row of the sheet") << Workbook::MaxRows - 1 << 3 << 5 << true;
        QTest::newRow("past the last row") << Workbook::MaxRows << 3 << 5 << false;
        QTest::newRow("256 columns") << 0 << 256 << 5 << true;
        QTest::newRow("257 columns") << 0 << 257 << 5 << false;
        QTest::newRow("longest text") << 0 << 1 << Workbook::MaxTextLength << true;
        QTest::newRow("text too long") << 0 << 1 << Workbook::MaxTextLength + 1 << false;
    }
    void sheetLimits()
    {
        QFETCH(int, rowsBefore);
        QFETCH(int, columns);
        QFETCH(int, textLength);
        QFETCH(bool, taken);
        Workbook book;
        for (int i = 0; i < rowsBefore; ++i)
            book.AppendRow(0, {SheetValue::Number(i)});
        SheetRow row(columns, SheetValue::Text(QString(textLength, QLatin1Char('x'))));
        // A refused row must also leave the sheet as it was, which the row count on the next line
        // confirms.
        QCOMPARE(book.AppendRow(0, row), taken);
        QCOMPARE(book.Sheet(0).rows.size(), rowsBefore + (taken ? 1 : 0));
    }

    void fullSheetIsReadable()
    {
        Workbook book;
        // Fills exactly MaxRows rows, so the last row holds MaxRows - 1 and the saved file must
        // still open in xlrd.
        for (int i = 0; i < Workbook::MaxRows; ++i)
            book.AppendRow(0, {SheetValue::Number(i)});
        QVERIFY(book.Save(path("full.xls")));
        const QJsonObject x = XlrdRead(path("full.xls"));
        QCOMPARE(x["rows"].toArray().size(), Workbook::MaxRows);
        QCOMPARE(Value(x, Workbook::MaxRows - 1, 0).toDouble(), double(Workbook::MaxRows - 1));
    }

    // Each carried template with its heading count and first and last heading, as the loader must
    // yield them.
    void templatesCarried_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("entry list") << "EntryListExportTemplate" << 13 << "序号" << "同组";
        QTest::newRow("school entries") << "SchoolEntryExportTemplate" << 24 << "序号" << "报到否";
        QTest::newRow("results") << "ResultsExportTemplate" << 28 << "序号" << "成绩18";
        QTest::newRow("scores") << "ScoreExportTemplate" << 19 << "序号" << "成绩10";
        QTest::newRow("roll call") << "RollCallExportTemplate" << 9 << "序号" << "自定义序";
        QTest::newRow("unit fees") << "UnitFeeExportTemplate" << 16 << "序号" << "未缴金额";
        QTest::newRow("members") << "MemberExportTemplate" << 9 << "会员号" << "支付宝";
        QTest::newRow("athlete import") << "AthleteImportTemplate" << 9 << "序号" << "同组备注";
    }
    void templatesCarried()
    {
        QFETCH(QString, name);
        QFETCH(int, columns);
        QFETCH(QString, first);
        QFETCH(QString, last);
        const WorkbookTemplate t = WorkbookTemplate::Load(name);
        QVERIFY(t.IsValid());
        QCOMPARE(t.Headings().size(), columns);
        QCOMPARE(t.Headings().first(), first);
        QCOMPARE(t.Headings().last(), last);
        // Saving by name must give a file whose heading row matches the loaded template exactly.
        QVERIFY(SaveWorkbookTemplate(name, path(name + ".xls")));
        SheetReader sheet;
        QCOMPARE(sheet.Open(path(name + ".xls")), SheetReader::Opened::Ok);
        QCOMPARE(sheet.Headings(), t.Headings());
        const QJsonObject x = XlrdRead(path(name + ".xls"));
        // Row 0 as xlrd reads it has exactly `columns` cells, so the saved file adds no columns
        // past the last heading.
        QCOMPARE(x["rows"].toArray()[0].toArray().size(), columns);
        QCOMPARE(Value(x, 0, columns - 1).toString(), last);
    }

    void unknownTemplateIsRefused()
    {
        QVERIFY(!WorkbookTemplate::Load("NoSuchTemplate").IsValid());
        // An unknown name makes the save fail before anything is written, so no file is created.
        QVERIFY(!SaveWorkbookTemplate("NoSuchTemplate", path("none.xls")));
        QVERIFY(!QFile::exists(path("none.xls")));
    }

    void importTemplateHasItsMarksInRed()
    {
        QVERIFY(SaveWorkbookTemplate("AthleteImportTemplate", path("import.xls")));
        const QJsonObject x = XlrdRead(path("import.xls"));
        // Row 1 holds the marks under the headings, and the comparisons below say they are written
        // red.
        QCOMPARE(Value(x, 1, 1).toString(), QStringLiteral("必填"));
        QCOMPARE(Value(x, 1, 2).toString(), QStringLiteral("必须"));
        QStringList hint;
        // The hint is spread over rows 2 to 5 of column 6; joined in order, the pieces must give
        // the whole sentence.
        for (int r = 2; r <= 5; ++r)
            hint << Value(x, r, 6).toString();
        QCOMPARE(hint.join(QString()), QStringLiteral("请以报名左侧项目编号为准"));
        const QJsonArray rows = x["rows"].toArray();
        QCOMPARE(Value(x, rows.size() - 1, 1).toString(), QStringLiteral("导入时，请将以上红色字，删除！！！"));
        // XlrdRead reports red cells as [row, column] pairs, which lets the check name both the
        // marks that must be red and the headings that must not be.
        const QJsonArray red = x["red"].toArray();
        QVERIFY(red.contains(QJsonArray{1, 1}));
        QVERIFY(red.contains(QJsonArray{rows.size() - 1, 1}));
        QVERIFY(!red.contains(QJsonArray{0, 1}));   // headings stay black
        // Example rows: one athlete on three rows, one on one.
        QStringList examples;
        // Column 2 is searched for the example athlete's name, and column 6 is collected from each
        // of their rows.
        for (int r = 0; r < rows.size(); ++r)
            if (Value(x, r, 2).toString() == QStringLiteral("张小明"))
                examples << Value(x, r, 6).toString();
        QCOMPARE(examples, (QStringList{"A01", "A02", "A03"}));
    }

    // Each case must give CannotRead: a missing file, an empty one, plain text, and an eight-byte
    // header signature padded with zeros to 512 bytes with nothing after it.
    void readerRefusesWhatItCannotRead_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("create");
        QTest::newRow("no file") << QByteArray() << false;
        QTest::newRow("empty file") << QByteArray() << true;
        QTest::newRow("text file") << QByteArray("序号,姓名\n1,张\n") << true;
        QTest::newRow("compound header only")
            << QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(504, '\0') << true;
    }
    void readerRefusesWhatItCannotRead()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, create);
        // The path is built from the data tag so each case has its own file; for "no file" the
        // path is never created.
        const QString p = path(QStringLiteral("bad_%1.xls").arg(QTest::currentDataTag()));
        if (create) {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        SheetReader sheet;
        QCOMPARE(sheet.Open(p), SheetReader::Opened::CannotRead);
        // After a failed Open the reader acts as empty: no records, and any lookup gives a null
        // QString.
        QCOMPARE(sheet.RecordCount(), 0);
        QCOMPARE(sheet.Text(0, "姓名"), QString());
    }

    // A shared string table that holds an empty string (our writer never
    // writes one; others may) is read as xlrd reads it: an empty cell.
    void emptySharedStringIsAnEmptyCell()
    {
        Workbook book;
        book.AppendRow(0, {SheetValue::Text("Z"), SheetValue::Text("姓名")});
        QByteArray stream = book.BiffStream();
        // Turn the shared string "Z" into an empty one (two bytes fewer)
        // and move the sheets' positions back by those two bytes.
        const QByteArray z = QByteArray::fromHex("0100015a00");
        // indexOf gives -1 when the bytes are absent, so at > 0 both proves the string was found
        // and keeps the position usable below.
        const int at = int(stream.indexOf(z));
        QVERIFY(at > 0);
        // Five bytes become three, so everything after `at` moves two bytes toward the start.
        stream.replace(at, z.size(), QByteArray::fromHex("000001"));
        // Walks the stream as records, each a 2-byte type and a 2-byte length, both little-endian,
        // followed by that many body bytes.
        for (int pos = 0; pos + 4 <= stream.size();) {
            const quint16 type = qFromLittleEndian<quint16>(stream.constData() + pos);
            const quint16 length = qFromLittleEndian<quint16>(stream.constData() + pos + 2);
            char* body = stream.data() + pos + 4;
            // Only the 0x00FC record whose body contains `at` lost bytes; pos < at keeps a record
            // beginning at that point from matching.
            const bool shortened = type == 0x00FC && pos < at && at < pos + 4 + length;
            // In every 0x0085 record the first four body bytes hold a position, which the comment
            // above says is a sheet's place in the stream; it drops by the two bytes removed.
            if (type == 0x0085)
                qToLittleEndian<quint32>(qFromLittleEndian<quint32>(body) - 2, body);
            if (shortened)
                qToLittleEndian<quint16>(length - 2, stream.data() + pos + 2);
            // The buffer is already shorter, so after the shrunk record the walk steps by length -
            // 2; with length 20 the next record starts at pos + 22, not pos + 24.
            pos += 4 + (shortened ? length - 2 : length);
        }
        stream.append(QByteArray(4096, '\0'));
        QFile f(path("empty_string.xls"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // WrapInCompoundFile puts the edited raw stream in a container file like the one Save
        // writes, so both readers open it as a normal workbook.
        f.write(WrapInCompoundFile(stream));
        f.close();
        const QJsonObject x = XlrdRead(f.fileName());
        QCOMPARE(Value(x, 0, 0).toString(), QString());
        QCOMPARE(Value(x, 0, 1).toString(), QStringLiteral("姓名"));
        SheetReader sheet;
        QCOMPARE(sheet.Open(f.fileName()), SheetReader::Opened::Ok);
        // The empty string keeps its place among the headings, so "姓名" stays in column 1.
        QCOMPARE(sheet.Headings(), (QStringList{"", "姓名"}));
    }

    void readerFindsSheet1ByName()
    {
        // The reader picks the sheet named "Sheet1" wherever it stands, so the name read back is 乙
        // and not the 甲 of the other sheet.
        QJsonObject sheets{{"总表", QJsonArray{Row({"姓名"}), Row({"甲"})}},
                           {"Sheet1", QJsonArray{Row({"姓名"}), Row({"乙"})}}};
        QVERIFY(XlwtWrite(path("second.xls"), sheets));
        SheetReader sheet;
        QCOMPARE(sheet.Open(path("second.xls")), SheetReader::Opened::Ok);
        QCOMPARE(sheet.Text(0, "姓名"), QStringLiteral("乙"));

        QVERIFY(XlwtWrite(path("nosheet1.xls"), {{"名单", QJsonArray{Row({"姓名"}), Row({"甲"})}}}));
        // If no sheet has that name, Open refuses with NoSheet1 and does not fall back to another
        // sheet.
        QCOMPARE(sheet.Open(path("nosheet1.xls")), SheetReader::Opened::NoSheet1);
    }

    // A sheet written by another program: numbers, dates, empty cells, a
    // blank row between records and a missing heading.
    void readerReadsForeignSheets()
    {
        // Row 3 is empty and is skipped, so four data rows make three records; the last row stores
        // an 18-digit number as a double.
        QJsonArray rows{Row({"参赛编号", "姓名", "成绩", "日期"}),
                        QJsonArray{1001, "张三", 85.5, QJsonObject{{"date", "2026-05-01"}}},
                        QJsonArray{"A-7", QJsonValue(), "90", QJsonValue()},
                        QJsonArray{},
                        QJsonArray{110101200001011234.0, "李四", "八十", QJsonValue()}};
        QVERIFY(XlwtWrite(path("foreign.xls"), {{"Sheet1", rows}}));
        SheetReader sheet;
        QCOMPARE(sheet.Open(path("foreign.xls")), SheetReader::Opened::Ok);
        QCOMPARE(sheet.RecordCount(), 3);
        // The number 1001 comes back as its digits, with no decimal point.
        QCOMPARE(sheet.TextFromAny(0, "参赛编号"), QStringLiteral("1001"));
        QCOMPARE(sheet.Number(0, "成绩").value_or(-1), 85.5);
        // A date cell is given as text in the form it was written, not as its number.
        QCOMPARE(sheet.Text(0, "日期"), QStringLiteral("2026-05-01"));
        QCOMPARE(sheet.TextFromAny(1, "参赛编号"), QStringLiteral("A-7"));
        QCOMPARE(sheet.Text(1, "姓名"), QString());
        // The text "90" is parsed, so Number accepts numeric text as well as number cells.
        QCOMPARE(sheet.Number(1, "成绩").value_or(-1), 90.0);
        QCOMPARE(sheet.TextFromAny(2, "姓名"), QStringLiteral("李四"));
        QVERIFY(!sheet.Number(2, "成绩").has_value());
        QVERIFY(!sheet.Number(2, "日期").has_value());
        QStringList missing;
        // HasHeadings returns false and lists the missing headings in the order they were asked
        // for; 姓名 is present and is not listed.
        QVERIFY(!sheet.HasHeadings({"姓名", "性别", "项目"}, &missing));
        QCOMPARE(missing, (QStringList{"性别", "项目"}));
        QCOMPARE(sheet.Text(0, "性别"), QString());
    }

    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 1001.0 << "1001";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative") << -12.0 << "-12";
        QTest::newRow("fraction") << 85.25 << "85.25";
        // These rows check that whole numbers keep all their digits with no exponent, and that
        // fractions use the shortest decimal that gives back the same double.
        QTest::newRow("long whole") << 123456789012345.0 << "123456789012345";
        QTest::newRow("whole beyond 15 digits, no exponent") << 1.5e20 << "150000000000000000000";
        QTest::newRow("shortest decimal, not the double's 17 digits") << 0.1 << "0.1";
        QTest::newRow("half") << 72.5 << "72.5";
        QTest::newRow("a score") << 9.8 << "9.8";
        QTest::newRow("small, no exponent") << 0.0000001 << "0.0000001";
    }
    void numberText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(SheetReader::NumberText(value), text);
    }

    // What an import stores of a cell: a number as its digits, unless the
    // workbook lost some of them (more than 15) or an identity number has a
    // fraction; the refusal names the row as the spreadsheet shows it.
    void fieldsForImports()
    {
        // Row 1 headings, row 2 empty, then one value per row from row 3.
        const QJsonArray values{1001, "007", 72.5, 123456789012345.0, 1234567890123456.0, 330102201201011234.0,
                                QJsonObject{{"date", "2026-05-01"}}, "O'Neil \"李\""};
        // Spreadsheet row 1 is the headings and row 2 is empty, so values[i] lands on row i + 3 as
        // the spreadsheet counts, and record k on row k + 3.
        QJsonArray rows{Row({"序号", "值"}), QJsonArray{}};
        for (int i = 0; i < values.size(); ++i)
            rows.append(QJsonArray{i + 1, values[i]});
        QVERIFY(XlwtWrite(path("fields.xls"), {{"Sheet1", rows}}));
        SheetReader sheet;
        QCOMPARE(sheet.Open(path("fields.xls")), SheetReader::Opened::Ok);
        // The blank row is not a record, so the count equals the number of values.
        QCOMPARE(sheet.RecordCount(), int(values.size()));

        using Why = SheetRefusal::Why;
        struct Case {
            QString text;   // for Text, and for Identifier unless `identifierWhy`
            Why textWhy;
            Why identifierWhy;
        };
        // The cases follow `values`: 72.5 is fine as text but refused as an identifier for its
        // fraction, 15 digits pass, and 16 or 18 digits are refused under both rules.
        const QList<Case> cases{{"1001", Why::None, Why::None},
                                {"007", Why::None, Why::None},
                                {"72.5", Why::None, Why::NotWhole},
                                {"123456789012345", Why::None, Why::None},
                                {"", Why::LongNumber, Why::LongNumber},
                                {"", Why::LongNumber, Why::LongNumber},
                                {"2026-05-01", Why::None, Why::None},
                                {"O'Neil \"李\"", Why::None, Why::None}};
        for (int k = 0; k < cases.size(); ++k) {
            const Case& c = cases[k];
            QCOMPARE(sheet.SheetRow(k), k + 3);
            SheetRefusal r;
            // A refused field gives an empty string, so the expected text is used only when
            // textWhy is None.
            QCOMPARE(sheet.Field(k, "值", SheetReader::FieldRule::Text, &r), c.textWhy == Why::None ? c.text : QString());
            QCOMPARE(r.why, c.textWhy);
            r = SheetRefusal();
            const QString id = sheet.Field(k, "值", SheetReader::FieldRule::Identifier, &r);
            QCOMPARE(r.why, c.identifierWhy);
            if (c.identifierWhy == Why::None)
                QCOMPARE(id, c.text);
            else
                QCOMPARE(r.row, k + 3);
        }
        SheetRefusal r;
        // Record 5 is the 18-digit value on row 8, and the message names that row and the 值
        // column.
        sheet.Field(5, "值", SheetReader::FieldRule::Identifier, &r);
        QCOMPARE(r.Message(), QStringLiteral("第8行“值”列是超过15位的数字，表格程序只保存了它的前15位，后面的数字已经改变。"
                                             "请把该列设置为文本格式，重新输入后再导入。"));
    }

    void exportStepsFollowTheHeadings()
    {
        const WorkbookTemplate blank = WorkbookTemplate::Load("EntryListExportTemplate");
        SheetExport out;
        // Opening takes the template, whose headings become the first row of the export.
        QVERIFY(out.Open(path("steps.xls"), blank));
        // Nothing is in the folder until the file is complete.
        QVERIFY(!QFile::exists(path("steps.xls")));
        QVERIFY(out.Insert({"序号", "姓名", "同组"}, {SheetValue::Number(1), SheetValue::Text("甲"),
                                                    SheetValue::Text("乙")}));
        QCOMPARE(out.Close(), ExportOutcome::Exported);
        SheetReader sheet;
        QCOMPARE(sheet.Open(path("steps.xls")), SheetReader::Opened::Ok);
        QCOMPARE(sheet.Headings(), blank.Headings());
        QCOMPARE(sheet.RecordCount(), 1);
        QCOMPARE(sheet.Text(0, "同组"), QStringLiteral("乙"));
        QCOMPARE(sheet.Text(0, "学校"), QString());

        // A refused row ends the export with no file of it: the one from
        // before stays as it was, and a new name gets none.
        const QByteArray before = [&] {
            QFile f(path("steps.xls"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        for (const QString& name : {QStringLiteral("steps.xls"), QStringLiteral("refused.xls")}) {
            SheetExport again;
            QVERIFY(again.Open(path(name), blank));
            QVERIFY(again.Insert({"序号", "姓名"}, {SheetValue::Number(1), SheetValue::Text("丙")}));
            // A heading the template lacks makes Insert fail, and Abandon then ends with
            // RowRefused and writes no file.
            QVERIFY(!again.Insert({"序号", "没有这列"}, {SheetValue::Number(2), SheetValue::Text("x")}));
            QCOMPARE(again.Abandon(), ExportOutcome::RowRefused);
        }
        QFile kept(path("steps.xls"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), before);
        QVERIFY(!QFile::exists(path("refused.xls")));
        // No temporary file is left beside them.
        QCOMPARE(QDir(m_dir.path()).entryList({"steps*", "refused*"}, QDir::Files), QStringList{"steps.xls"});

        // Writing into a folder that does not exist fails at once.
        SheetExport nowhere;
        // Open fails at once because the folder is missing, and Close after a failed Open reports
        // RowRefused instead of Exported.
        QVERIFY(!nowhere.Open(path("missing/folder/a.xls"), blank));
        QCOMPARE(nowhere.Close(), ExportOutcome::RowRefused);
    }

    void exportIntoChineseFolder()
    {
        // The folder name has CJK characters and a space, so the export must handle a non-ASCII
        // path both when writing and when renaming into place.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("报名 名单")));
        const QString p = path(QStringLiteral("报名 名单/第一中学.xls"));
        SheetExport out;
        QVERIFY(out.Open(p, WorkbookTemplate::Load("EntryListExportTemplate")));
        QVERIFY(out.Insert({"序号", "参赛编号"}, {SheetValue::Number(1), SheetValue::Text("007")}));
        QCOMPARE(out.Close(), ExportOutcome::Exported);
        SheetReader sheet;
        QCOMPARE(sheet.Open(p), SheetReader::Opened::Ok);
        QCOMPARE(sheet.Text(0, "参赛编号"), QStringLiteral("007"));
        // Reads the same file with xlrd too, so the non-ASCII path works for both readers.
        QCOMPARE(Value(XlrdRead(p), 1, 1).toString(), QStringLiteral("007"));
    }

    void exportOutcomeMessages_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::newRow("exported") << int(ExportOutcome::Exported) << "恭喜您，导出成功！"
                                  << int(Dialogs::Icon::Information);
        // CannotOpen is shown with the database-connection text; RowRefused and QueryFailed share
        // one failure message.
        QTest::newRow("cannot open") << int(ExportOutcome::CannotOpen) << "数据库连接失败！"
                                     << int(Dialogs::Icon::Critical);
        QTest::newRow("row refused") << int(ExportOutcome::RowRefused) << "导出数据失败！"
                                     << int(Dialogs::Icon::Critical);
        // Cancelled shows nothing, so its row has an empty message and no icon.
        QTest::newRow("cancelled") << int(ExportOutcome::Cancelled) << "" << 0;
        QTest::newRow("query failed") << int(ExportOutcome::QueryFailed) << "导出数据失败！"
                                      << int(Dialogs::Icon::Critical);
    }
    void exportOutcomeMessages()
    {
        QFETCH(int, outcome);
        QFETCH(QString, message);
        QFETCH(int, icon);
        Dialogs::ScriptedResponder r;
        // The scripted responder records each dialog instead of showing one.
        Dialogs::SetResponder(&r);
        ShowExportOutcome(ExportOutcome(outcome));
        // The default is restored before any check, so a failing comparison cannot leave the
        // responder installed for later tests.
        Dialogs::SetResponder(nullptr);
        if (message.isEmpty()) {
            QVERIFY(r.calls.isEmpty());
        } else {
            QCOMPARE(r.messages(), QStringList{message});
            QCOMPARE(int(r.calls.first().icon), icon);
        }
    }

    // One job at a time per slot; the work runs off the user-interface
    // thread, its progress and its end arrive on it.
    void jobSlotRunsOneJobAtATime()
    {
        JobSlot slot;
        QSignalSpy progress(&slot, &JobSlot::Progress);
        // The work blocks on this semaphore, keeping the slot busy until the test releases it
        // after trying the second Start.
        QSemaphore release;
        Qt::HANDLE workThread = nullptr;
        Qt::HANDLE doneThread = nullptr;
        bool secondRan = false;
        QVERIFY(slot.Start(
            [&](JobContext& job) {
                workThread = QThread::currentThreadId();
                job.Report(QStringLiteral("已导出 1 条"));
                release.acquire();
            },
            [&] { doneThread = QThread::currentThreadId(); }));
        QVERIFY(slot.Busy());
        QVERIFY(!slot.Start([&](JobContext&) { secondRan = true; }));
        release.release();
        // QTRY_VERIFY runs the event loop while it waits, which lets the end and the `done`
        // callback reach this thread.
        QTRY_VERIFY(!slot.Busy());
        QCOMPARE(doneThread, QThread::currentThreadId());
        QVERIFY(workThread != QThread::currentThreadId());
        QVERIFY(!secondRan);
        // The single Report call arrives as one Progress signal carrying the reported text.
        QCOMPARE(progress.size(), 1);
        QCOMPARE(progress.first().first().toString(), QStringLiteral("已导出 1 条"));
        // Free again: the next job starts.
        bool third = false;
        QVERIFY(slot.Start([&](JobContext&) { third = true; }));
        // Wait blocks until the job ends, so `third` can be read with no event loop.
        slot.Wait();
        QVERIFY(third);
        QVERIFY(!slot.Busy());
    }

    // The export button's steps: cancel asks nothing more, an empty work ends
    // quietly, a started work's outcome is shown with the export's own text.
    void startSheetExport()
    {
        JobSlot slot;
        Dialogs::ScriptedResponder r;
        Dialogs::SetResponder(&r);
        int prepared = 0;
        auto prepare = [&](bool give) {
            // `give` is copied because it is a parameter of the outer lambda, gone before the
            // returned one runs; `prepared` lives on in the test and is taken by reference.
            return [&, give](const QString& path) {
                ++prepared;
                return give ? ExportWork([path](JobContext&) {
                    // The work says Exported only for a path ending in a.xls, so b.xls later gives
                    // the failure message.
                    return path.endsWith("a.xls") ? ExportOutcome::Exported : ExportOutcome::RowRefused;
                })
                            : ExportWork();
            };
        };
        // An empty file answer stands for a cancelled file dialog: StartSheetExport stops before
        // calling prepare.
        r.fileAnswers << QString();
        QVERIFY(!StartSheetExport(slot, prepare(true)));
        QCOMPARE(prepared, 0);
        r.fileAnswers << path("a.xls");
        // A chosen file with empty work from prepare returns false, starts no job and shows no
        // message.
        QVERIFY(!StartSheetExport(slot, prepare(false)));
        QCOMPARE(prepared, 1);
        QVERIFY(!slot.Busy());
        r.fileAnswers << path("a.xls");
        // Given text replaces the default success message, so this export shows "共导出1条".
        QVERIFY(StartSheetExport(slot, prepare(true), QStringLiteral("共导出1条")));
        slot.Wait();
        r.fileAnswers << path("b.xls");
        QVERIFY(StartSheetExport(slot, prepare(true)));
        slot.Wait();
        Dialogs::SetResponder(nullptr);
        // Only the two started exports showed a message; the cancel and the empty work showed
        // none.
        QCOMPARE(r.messages(), (QStringList{"共导出1条", "导出数据失败！"}));
    }

    // A window going away waits for its job but takes no report: `done`
    // does not run, and the slot is free again.
    void waitingWithoutTheReport()
    {
        JobSlot slot;
        std::atomic<bool> workEnded{false};
        bool done = false;
        QVERIFY(slot.Start(
            [&](JobContext&) {
                // The sleep keeps the work running when WaitWithoutDone is called, so the wait
                // really blocks.
                QThread::msleep(200);
                workEnded = true;
            },
            [&] { done = true; }));
        slot.WaitWithoutDone();
        QVERIFY(workEnded.load());
        QVERIFY(!slot.Busy());
        // Any late end notification is delivered here and must still not run `done`.
        QCoreApplication::processEvents();   // the thread's late end signal changes nothing
        QVERIFY(!done);
        // The slot takes a new job at once, and that job's `done` runs as usual.
        QVERIFY(slot.Start([](JobContext&) {}, [&] { done = true; }));
        slot.Wait();
        QVERIFY(done);
    }

    // Closing waits: Wait blocks until the work has ended and runs `done`.
    void waitingFinishesTheJob()
    {
        auto jobs = std::make_unique<JobSlots>();
        // Making a JobSlots registers it as Current, which this check confirms.
        QVERIFY(JobSlots::Current() == jobs.get());
        std::atomic<bool> workEnded{false};
        bool done = false;
        QVERIFY(jobs->Registration.Start(
            [&](JobContext&) {
                QThread::msleep(300);
                workEnded = true;
            },
            [&] { done = workEnded.load(); }));
        QVERIFY(jobs->Busy());
        // WaitForJobs blocks until the work ends and then runs `done` before it returns.
        jobs->WaitForJobs();
        QVERIFY(done);
        QVERIFY(!jobs->Busy());
        // Slots of one window are independent.
        QVERIFY(jobs->Registration.Start([](JobContext&) { QThread::msleep(100); }));
        // Checkin starts while Registration is still busy, so a busy slot does not block the other
        // slots of the same JobSlots.
        QVERIFY(jobs->Checkin.Start([](JobContext&) {}));
        // Destruction happens while Registration's 100 ms job may still run; the destructor waits
        // for it to end.
        jobs.reset();   // the destructor waits as well
    }
};

// QTEST_MAIN provides main, which builds the application object and runs the slots of
// TestWorkbook.
QTEST_MAIN(TestWorkbook)
#include "test_workbook.moc"
