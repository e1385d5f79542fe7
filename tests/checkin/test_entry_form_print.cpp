// The printed registration form built from a grid page: its size, widths,
// form block merges, notes row and borders for page p of n.

#include "registration/entry_form_print.h"

#include <QTest>

namespace {

// A grid of `athletes` rows plus headings with 6 + `events` columns.
QList<QStringList> Grid(int athletes, int events)
{
    // Row 0 holds the headings "H0" onward and rows 1 to athletes hold "r{row}c{col}", so 3
    // athletes and 3 events give 4 rows of 9 cells; 0 athletes still leaves the heading row.
    QList<QStringList> rows;
    for (int r = 0; r <= athletes; ++r) {
        QStringList row;
        for (int c = 0; c < 6 + events; ++c)
            row << (r == 0 ? QStringLiteral("H%1").arg(c) : QStringLiteral("r%1c%2").arg(r).arg(c));
        rows << row;
    }
    return rows;
}

// Each of the six form-block rows gets a distinct text per column group (甲, 乙, 丙, 丁 with the row
// index), so the merge test can tell which text landed in which merged cell.
EntryFormPrint Form(int athletes, int events, const QString& page, const QString& pages)
{
    EntryFormPrint f;
    f.Title = QStringLiteral("航空模型——报到审核");
    f.DateText = QStringLiteral("2026-06-15");
    f.PageText = page;
    f.PageCountText = pages;
    for (int r = 0; r < 6; ++r)
        f.Form[r] = {QStringLiteral("甲%1").arg(r), QStringLiteral("乙%1").arg(r), QStringLiteral("丙%1").arg(r),
                     QStringLiteral("丁%1").arg(r)};
    f.Grid = Grid(athletes, events);
    f.Notes = QStringLiteral("项目说明");
    // 150 differs from PrintTable::kDefaultRowHeight, which lets the tests see from the last row's
    // height whether it is the notes row.
    f.NotesHeight = 150;
    return f;
}

}

class TestEntryFormPrint : public QObject {
    Q_OBJECT
private slots:
    void rowsAndNotesByPage_data()
    {
        QTest::addColumn<int>("athletes");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("pages");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("notes");
        // Expected rows are grid rows plus 8 (title, date line, six form rows), plus 1 when notes
        // are printed: 20 athletes on page 1 of 2 give 21 + 8 = 29 with no notes, while 3 athletes
        // on the last or only page give 4 + 8 + 1 = 13.
        QTest::newRow("page 1 of 2") << 20 << "1" << "2" << 21 + 8 << false;
        QTest::newRow("page 2 of 2") << 3 << "2" << "2" << 4 + 9 << true;
        QTest::newRow("one page") << 3 << "1" << "1" << 4 + 9 << true;
        // With no athletes the table is expected to hold 10 rows, the heading row plus 9, yet no
        // notes, so its last row keeps the default height, as the height check below requires.
        QTest::newRow("no athletes: page 1 of 0") << 0 << "1" << "0" << 1 + 9 << false;
    }
    void rowsAndNotesByPage()
    {
        QFETCH(int, athletes);
        QFETCH(QString, page);
        QFETCH(QString, pages);
        QFETCH(int, rows);
        QFETCH(bool, notes);
        PrintTable t;
        BuildEntryFormPrint(t, Form(athletes, 3, page, pages));
        QCOMPARE(t.RowCount(), rows);
        // Three events give 6 + 3 = 9 columns.
        QCOMPARE(t.ColumnCount(), 9);
        QCOMPARE(t.CellText(1, 1), QStringLiteral("航空模型——报到审核"));
        QCOMPARE(t.CellAt(1, 1).fontName, QStringLiteral("黑体"));
        QCOMPARE(t.CellAt(1, 1).fontSize, 60);
        QCOMPARE(t.RowHeight(1), 100);
        QCOMPARE(t.CellText(2, 1), QStringLiteral("打印日期：2026-06-15"));
        QCOMPARE(t.CellText(2, 4), QStringLiteral("页 数：") + page + QStringLiteral(" / ") + pages);
        QCOMPARE(t.CellAt(2, 4).align, int(kAlignRight));
        // The grid's headings and athletes from row 9 on.
        QCOMPARE(t.CellText(9, 1), QStringLiteral("H0"));
        QVERIFY(t.CellAt(9, 9).bold);
        if (athletes > 0) {
            // Column 9 shows the grid's zero-based column 8, and the last athlete on the page sits
            // at row 9 + athletes because row 9 holds the headings.
            QCOMPARE(t.CellText(9 + athletes, 9), QStringLiteral("r%1c8").arg(athletes));
            QCOMPARE(t.CellAt(10, 2).align, int(kAlignLeft));
            QCOMPARE(t.CellAt(10, 3).align, int(kAlignCentre));
            QCOMPARE(t.CellAt(10, 5).align, int(kAlignLeft));
            QCOMPARE(t.CellAt(10, 7).align, int(kAlignCentre));
        }
        const int last = t.RowCount();
        QStringList firstColumn;
        for (int r = 1; r <= last; ++r)
            firstColumn << t.CellText(r, 1);
        QCOMPARE(firstColumn.contains(QStringLiteral("项目说明")), notes);
        if (notes)
            QCOMPARE(t.CellText(last, 1), QStringLiteral("项目说明"));
        QCOMPARE(t.RowHeight(last), notes ? 150 : PrintTable::kDefaultRowHeight);
        // Lines: from the form block down to the last athlete when the notes
        // are printed (the notes stand without a frame), else to the last row.
        const int framedTo = notes ? last - 1 : last;
        QVERIFY(t.CellAt(framedTo, 1).sides.bottom);
        // Row 3 is the first form row, so its top edge opens the framed area, while row 2, the
        // date line, stays without a bottom line.
        QVERIFY(t.CellAt(3, 9).sides.top);
        QVERIFY(!t.CellAt(2, 1).sides.bottom);
        if (notes)
            QVERIFY(!t.CellAt(last, 1).sides.bottom);
    }

    void columnWidths_data()
    {
        QTest::addColumn<int>("events");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("eventWidth");
        // The six fixed columns keep their widths and the event columns share 1200 by integer
        // division: 1200 / 2 = 600, 1200 / 10 = 120, and 1200 / 7 = 171 with the remainder
        // dropped.
        QTest::newRow("two event columns") << 2 << 8 << 600;
        QTest::newRow("ten event columns") << 10 << 16 << 120;
        QTest::newRow("seven event columns") << 7 << 13 << 171;
        // With no events the grid has only 6 columns, yet the table still gets a seventh column
        // taking the full 1200.
        QTest::newRow("no event column: one column for the values") << 0 << 7 << 1200;
    }
    void columnWidths()
    {
        QFETCH(int, events);
        QFETCH(int, columns);
        QFETCH(int, eventWidth);
        PrintTable t;
        BuildEntryFormPrint(t, Form(2, events, "1", "1"));
        QCOMPARE(t.ColumnCount(), columns);
        const QList<int> fixed{120, 420, 180, 120, 500, 120};
        for (int c = 1; c <= 6; ++c)
            QCOMPARE(t.ColumnWidth(c), fixed[c - 1]);
        for (int c = 7; c <= columns; ++c)
            QCOMPARE(t.ColumnWidth(c), eventWidth);
    }

    // The form block: caption columns 1-2, value 3-5, caption from 6 over
    // K + 1 columns, value from K + 7 to the edge (K = event columns / 3).
    void formBlockMerges_data()
    {
        QTest::addColumn<int>("events");
        QTest::addColumn<int>("secondCaptionColumns");
        QTest::addColumn<int>("valueColumn");
        // Nine events give K = 9 / 3 = 3, so the second caption spans 4 columns (6 to 9) and the
        // value starts at 3 + 7 = 10; two or zero events give K = 0, a one-column caption and a
        // value from column 7.
        QTest::newRow("nine event columns") << 9 << 4 << 10;
        QTest::newRow("two event columns") << 2 << 1 << 7;
        QTest::newRow("no event column") << 0 << 1 << 7;
    }
    void formBlockMerges()
    {
        QFETCH(int, events);
        QFETCH(int, secondCaptionColumns);
        QFETCH(int, valueColumn);
        PrintTable t;
        BuildEntryFormPrint(t, Form(1, events, "1", "1"));
        for (int r = 3; r <= 8; ++r) {
            // i picks the Form entry that belongs to table row r, since the form block starts at
            // row 3.
            const int i = r - 3;
            // The rectangle reads (column, row, width, height), so columns 1-2 form the first
            // caption and 3-5 the first value.
            QCOMPARE(t.MergeAt(r, 1), QRect(1, r, 2, 1));
            QCOMPARE(t.MergeAt(r, 3), QRect(3, r, 3, 1));
            QCOMPARE(t.MergeAt(r, 6), QRect(6, r, secondCaptionColumns, 1));
            // QRect::right() is left + width - 1, so this checks that the last value reaches the
            // table's final column whatever its width.
            QCOMPARE(t.MergeAt(r, valueColumn).right(), t.ColumnCount());
            QCOMPARE(t.CellText(r, 1), QStringLiteral("甲%1").arg(i));
            QCOMPARE(t.CellText(r, 3), QStringLiteral("乙%1").arg(i));
            QCOMPARE(t.CellText(r, 6), QStringLiteral("丙%1").arg(i));
            QCOMPARE(t.CellText(r, valueColumn), QStringLiteral("丁%1").arg(i));
            QVERIFY(t.CellAt(r, 1).bold && t.CellAt(r, 6).bold);
            QVERIFY(!t.CellAt(r, 3).bold);
            QCOMPARE(t.CellAt(r, 6).align, int(kAlignCentre));
        }
    }

    // The forms set their slots and keep every other slot of the record.
    void settingsKeepOtherSlots()
    {
        PrintTable t;
        // Slots 7, 15 and 18 get values before the form settings are written, so reading back
        // shows which of them the form overwrites.
        PrintSettings s = t.ReadPrintSettings();
        s.SetSlot(7, 6);
        s.SetSlot(15, 3);
        s.SetSlot(18, 35);
        t.WritePrintSettings(s);
        SetEntryFormPrintSettings(t);
        const PrintSettings got = t.ReadPrintSettings();
        // Slots 1 to 7 must end at these values; slot 15 keeps its 3, while slot 18 goes from 35
        // to 0 and slot 19 becomes -2.
        const QList<int> want{2, 1, 100, 100, 100, 100, 6};
        for (int n = 1; n <= 7; ++n)
            QCOMPARE(got.Slot(n), want[n - 1]);
        QCOMPARE(got.Slot(15), 3);
        QCOMPARE(got.Slot(18), 0);
        QCOMPARE(got.Slot(19), -2);
    }
};

QTEST_MAIN(TestEntryFormPrint)
#include "test_entry_form_print.moc"
