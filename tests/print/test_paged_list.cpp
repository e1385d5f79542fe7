// The shared builder of lists printed as page blocks.
#include "common/print/paged_list.h"

#include <QTest>

class TestPagedList : public QObject {
    Q_OBJECT

    // Two title rows, three data rows per block; runs merged in column 2.
    static PagedList list(int rows)
    {
        PagedList l;
        l.titles = {{QStringLiteral("点名册"), 120, 90, kAlignCentre}, {QStringLiteral("项目：X1"), 90, 50, kAlignLeft}};
        l.span = 4;
        l.columns = {{QStringLiteral("序号"), 100}, {QStringLiteral("单位"), 300, kAlignLeft}, {QStringLiteral("备注"), 0}};
        l.rowsPerBlock = 3;
        l.footer = QStringLiteral("第页");
        l.mergedColumns = {2};
        for (int i = 1; i <= rows; ++i) {
            const QString unit = i <= 4 ? QStringLiteral("一中") : QStringLiteral("二中");
            l.rows << QStringList{QString::number(i), unit, QString()};
            l.runKeys << unit;
        }
        return l;
    }

private slots:
    void rowCounts_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("tableRows");
        QTest::newRow("one short block") << 1 << 5;
        QTest::newRow("one full block") << 3 << 7;
        QTest::newRow("two full blocks and one row") << 7 << 19;
    }
    void rowCounts()
    {
        QFETCH(int, rows);
        QFETCH(int, tableRows);
        PrintTable t;
        BuildPagedList(t, list(rows));
        QCOMPARE(t.RowCount(), tableRows);
        QCOMPARE(PagedListRowCount(list(rows), rows), tableRows);
    }

    void everyBlockHasTitlesHeadingsAndFooter()
    {
        PrintTable t;
        BuildPagedList(t, list(7));
        for (int base : {0, 7, 14}) {
            QCOMPARE(t.CellText(base + 1, 1), QStringLiteral("点名册"));
            QCOMPARE(t.RowHeight(base + 1), 120);
            QCOMPARE(t.MergeAt(base + 1, 1).width(), 3);   // the span, clipped to the table
            QCOMPARE(t.CellText(base + 2, 1), QStringLiteral("项目：X1"));
            QCOMPARE(t.CellText(base + 3, 2), QStringLiteral("单位"));
        }
        QCOMPARE(t.CellText(4, 1), QStringLiteral("1"));
        QCOMPARE(t.CellText(6, 1), QStringLiteral("3"));
        QCOMPARE(t.CellText(7, 1), QStringLiteral("第页"));
        QCOMPARE(t.RowHeight(7), 180);
        QCOMPARE(t.CellText(11, 1), QStringLiteral("4"));
        QCOMPARE(t.CellText(18, 1), QStringLiteral("7"));
        QCOMPARE(t.CellText(19, 1), QStringLiteral("第页"));
        QCOMPARE(t.ColumnWidth(3), 0);
    }

    void runsMergeWithinABlockOnly()
    {
        PrintTable t;
        BuildPagedList(t, list(7));
        // 一中 holds rows 1-4: rows 1-3 fill the first block, row 4 starts the second.
        QCOMPARE(t.MergeAt(4, 2), QRect(2, 4, 1, 3));
        QCOMPARE(t.MergeAt(11, 2), QRect(2, 11, 1, 1));
        // 二中 holds rows 5-7: rows 5 and 6 end the second block, row 7 is alone in the third.
        QCOMPARE(t.MergeAt(12, 2), QRect(2, 12, 1, 2));
        QCOMPARE(t.MergeAt(18, 2), QRect(2, 18, 1, 1));
    }
};

QTEST_MAIN(TestPagedList)
#include "test_paged_list.moc"
