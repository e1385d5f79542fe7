// The results grid of a full-size event: 2,000 rows read from the server in
// order, each row's cells from its own score row.
#include "common/db/session.h"
#include "ranking/results_grid.h"
#include "ranking/results_selection.h"
#include "tests/support/testdb.h"

#include <QHash>
#include <QTableWidget>
#include <QTest>

class TestResultsGridVolume : public QObject {
    Q_OBJECT
    QHash<QString, QString> m_cells;   // participant number -> its cells from 参赛编号 on
private slots:
    void initTestCase()
    {
        // 100 units of 20 athletes; scores in halves so that the server's
        // text and the grid's text of a single-precision value agree.
        QString sql = "INSERT INTO wlh_mxlb (lbdm,lbmc,scrq) VALUES ('G','大赛','2026-01-01');"
                      "INSERT INTO wlh_mxxm (lbdm,mxxm,xmmc,cjs,cjbt) VALUES ('G','G1','大项',2,'成绩,用时|总分');"
                      "INSERT INTO wlh_bmxxb (yhm,mxlb,xx,dddw,zb) VALUES ";
        for (int u = 0; u < 100; ++u)
            sql += QStringLiteral("%1('g%2','G','学校%3','单位%4',%5)")
                       .arg(u ? "," : "").arg(u).arg(99 - u).arg(u % 7).arg(u % 3 ? 1 : 2);
        QString entries = ";INSERT INTO wlh_xsbm (yhm,lbdm,sfzh,mxxm,xsxm,xb,zb) VALUES ";
        QString scores = ";INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xb,zb,cj1,cj2,cj11,pm,sfyx) VALUES ";
        for (int i = 0; i < 2000; ++i) {
            const int u = i % 100;
            const QString sex = (i / 100) % 2 ? QStringLiteral("男") : QStringLiteral("女");
            const int zb = u % 3 ? 1 : 2;
            entries += QStringLiteral("%1('g%2','G','n%3','G1','选手%3','%4',%5)")
                           .arg(i ? "," : "").arg(u).arg(i, 4, 10, QLatin1Char('0')).arg(sex).arg(zb);
            const double cj1 = (i * 37) % 500 / 2.0;
            const int pm = 1 + (i * 13) % 400;
            const QString number = QStringLiteral("n%1").arg(i, 4, 10, QLatin1Char('0'));
            scores += QStringLiteral("%1('g%2','G','G1','%3','%4',%5,%6,%7,%8,%9,'Y')")
                          .arg(i ? "," : "").arg(u).arg(number).arg(sex).arg(zb)
                          .arg(cj1).arg(i % 60).arg(cj1 * 2).arg(pm);
            // What the grid is to show for this athlete after its row number.
            m_cells.insert(number, QStringList{number, QStringLiteral("选手%1").arg(i, 4, 10, QLatin1Char('0')),
                                               QStringLiteral("学校%1").arg(99 - u), QString::number(cj1),
                                               QString::number(i % 60), QString::number(cj1 * 2),
                                               QString::number(pm), QStringLiteral("g%1").arg(u)}
                                       .join(QLatin1Char('|')));
        }
        QVERIFY(TestDb::Create(QStringLiteral("results_grid_volume"), {sql + entries + scores + ";"}));
    }
    void cleanupTestCase() { TestDb::Close(); }

    void everyRowShowsItsOwnScores()
    {
        QTableWidget grid;
        ResultsSelection s;
        s.Chosen.categoryCode = QStringLiteral("G");
        s.Chosen.eventCode = QStringLiteral("G1");
        RefreshResultsGrid(&grid, QStringLiteral("G"), QStringLiteral("G1"), s);
        QCOMPARE(grid.rowCount(), 2000);

        // Columns: 0 序号, 1 参赛编号, 2 姓名, 4 单位, 6-7 成绩/用时, 8 总分, 9 名次, 11 用户名.
        QStringList shown;
        for (int r = 0; r < grid.rowCount(); ++r) {
            QStringList cells;
            for (int c : {0, 1, 2, 4, 6, 7, 8, 9, 11})
                cells << (grid.item(r, c) ? grid.item(r, c)->text() : QString());
            shown << cells.join(QLatin1Char('|'));
        }
        // The athletes in the grid's order (place, group, school, sex,
        // number) as the server sorts them; each row's cells as written.
        const QStringList numbers = TestDb::Rows(
            "select x.sfzh from wlh_xsbm x join wlh_bmxxb b on b.yhm=x.yhm and b.mxlb=x.lbdm "
            "join wlh_cjb c on c.yhm=x.yhm and c.sfzh=x.sfzh and c.lbdm=x.lbdm and c.mxxm=x.mxxm "
            "where x.lbdm='G' and x.mxxm='G1' order by pm,x.zb,xx,x.xb,x.sfzh");
        QCOMPARE(numbers.size(), 2000);
        QStringList expected;
        for (int i = 0; i < numbers.size(); ++i)
            expected << QString::number(i + 1) + QLatin1Char('|') + m_cells.value(numbers[i]);
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(shown[i] == expected[i], qPrintable(QStringLiteral("row %1: %2 instead of %3")
                                                             .arg(i).arg(shown[i], expected[i])));
    }
};

QTEST_MAIN(TestResultsGridVolume)
#include "test_results_grid_volume.moc"
