// 删除选定成绩 on the score statistics page, one row at a time, while
// another administrator's program ranks the same event with its 成绩排名
// button over and over. The ranking reads the event's rows under shared
// locks; a delete that meets it in a deadlock is run again. Whatever the
// server takes first, every delete is either stored (the row is gone on the
// server and from the grid) or refused with a box (the row stays on both),
// never a failure nobody is told of. The test holds only when deletes did
// meet the ranking in deadlocks: it deletes more rows until one has.

#include "common/db/db.h"
#include "common/db/session.h"
#include "ranking/score_stats_page.h"
#include "tests/concurrency/race_clients.h"
#include "tests/support/find_control.h"
#include "tests/support/held_write.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

// Event E1 of category K: six units of ten athletes, each with a score and
// its composite score.
constexpr int kUnits = 6;
constexpr int kAthletes = 10;

QString number(int unit, int athlete) { return QStringLiteral("s%1-%2").arg(unit).arg(athlete); }

QString fixture()
{
    QString sql = QStringLiteral(
        "INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,scrq) VALUES ('K','空模','Y','2026-01-01');"
        "INSERT INTO wlh_mxxm (lbdm,mxxm,xmmc,cjs,cjbt,cjgs,pmfs,pmfs1,pmfs2,jjbl1,jjbl2,jjbl3) VALUES "
        " ('K','E1','手掷','1','成绩|总分','cj1','cj11 desc',1,1,10,30,60);");
    for (int u = 1; u <= kUnits; ++u) {
        sql += QStringLiteral("INSERT INTO wlh_bmxxb (yhm,mxlb,xx,dddw,zb) VALUES ('u%1','K','%1中','甲',1);").arg(u);
        QStringList entries, scores;
        for (int a = 1; a <= kAthletes; ++a) {
            entries << QStringLiteral("('u%1','K','E1','%2','选手','男',1)").arg(u).arg(number(u, a));
            scores << QStringLiteral("('u%1','K','E1','%2','选手','男',1,%3,%3,'Y')")
                          .arg(u)
                          .arg(number(u, a))
                          .arg((u * 37 + a * 11) % 100);
        }
        sql += QStringLiteral("INSERT INTO wlh_xsbm (yhm,lbdm,mxxm,sfzh,xsxm,xb,zb) VALUES ")
               + entries.join(QLatin1Char(',')) + QLatin1Char(';')
               + QStringLiteral("INSERT INTO wlh_cjb (yhm,lbdm,mxxm,sfzh,xsxm,xb,zb,cj1,cj11,sfyx) VALUES ")
               + scores.join(QLatin1Char(',')) + QLatin1Char(';');
    }
    return sql;
}

using namespace Widgets;

}

class TestScoreDeleteRaces : public QObject {
    Q_OBJECT
    ScoreStatsPage* page = nullptr;

private slots:
    void initTestCase()
    {
        QVERIFY(TestDb::Create(QStringLiteral("score_delete_races"), {fixture()}));
        page = new ScoreStatsPage;
    }
    void cleanupTestCase()
    {
        delete page;
        TestDb::Close();
    }

    // Half the athletes' rows deleted one at a time, every unit's in turn.
    void deleteAgainstARankingInALoop()
    {
        page->Enter();
        QVERIFY(SelectItem(Find<QTreeWidget>(page, "模型类别_成绩统计_超级列表框1"), QStringLiteral("K")));
        QVERIFY(SelectItem(Find<QTreeWidget>(page, "模型项目_成绩统计_超级列表框1"), QStringLiteral("E1")));
        QTableWidget* grid = page->ResultsGrid();
        QCOMPARE(grid->rowCount(), kUnits * kAthletes);

        // The other program ranks by the event's definition, as the button does.
        RaceClients clients;
        QVERIFY2(clients.Start(1), qPrintable(clients.Error()));
        const int deadlocksBefore = ServerDeadlocks();
        QCOMPARE(clients.Ask(0, QStringLiteral("rankloop\tK\tE1\t*")), QStringLiteral("ready"));

        // Half the athletes' rows, every unit's in turn; then the other
        // half's while no delete has met the ranking in a deadlock yet.
        QStringList numbers;
        for (int first : {1, 2})
            for (int a = first; a <= kAthletes; a += 2)
                for (int u = 1; u <= kUnits; ++u)
                    numbers << number(u, a);
        ScopedResponder answers;
        int tried = 0, stored = 0, refused = 0;
        // Deletes the server ended in a deadlock and the program ran again:
        // more than their one statement went out.
        int ranAgain = 0;
        QStringList silent;
        for (const QString& n : numbers) {
            if (tried >= kUnits * kAthletes / 2 && ranAgain > 0)
                break;
            ++tried;
            grid->setCurrentCell(int(Column(grid, 1).indexOf(n)), 0);
            answers->clear();
            const std::uint64_t statements = DbStatementCount();
            Find<QPushButton>(page, "删除选定成绩_按钮7")->click();
            if (DbStatementCount() - statements > 1)
                ++ranAgain;
            const bool gone = TestDb::Scalar("select count(*) from wlh_cjb where sfzh='" + n + "'") == "0";
            const bool shown = Column(grid, 1).contains(n);
            const QStringList told = answers->messages();
            if (gone && !shown && told.isEmpty())
                ++stored;
            else if (!gone && shown && told == QStringList{"删除失败，" + n + "的成绩未删除！"})
                ++refused;
            else
                silent << QStringLiteral("%1: %2 on the server, %3 in the grid, told \"%4\"")
                              .arg(n, gone ? "gone" : "kept", shown ? "shown" : "gone", told.join(QLatin1Char('|')));
        }

        const QStringList loop = clients.Ask(0, QStringLiteral("stop")).split(QLatin1Char('\t'));
        QCOMPARE(loop.value(0), QStringLiteral("done"));
        QVERIFY2(silent.isEmpty(), qPrintable(silent.join(QLatin1Char('\n'))));
        QCOMPARE(stored + refused, tried);
        QCOMPARE(TestDb::Scalar(QStringLiteral("select count(*) from wlh_cjb")),
                 QString::number(kUnits * kAthletes - stored));
        // The rankings ran while the deletes did, and deletes met them in
        // deadlocks, each one counted by the server (other tests' may add
        // to its count).
        QVERIFY(loop.value(1).toInt() > 0);
        QVERIFY2(ranAgain > 0, qPrintable(QStringLiteral("none of %1 deletes met the ranking in a deadlock").arg(tried)));
        QVERIFY(ServerDeadlocks() - deadlocksBefore >= ranAgain);
        qInfo("%d deletes stored, %d refused with a box, %d run again after a deadlock; %s rankings meanwhile "
              "(failed: %s); %d deadlocks on the server",
              stored, refused, ranAgain, qPrintable(loop.value(1)),
              qPrintable(loop.value(2).isEmpty() ? QStringLiteral("none") : loop.value(2)),
              ServerDeadlocks() - deadlocksBefore);
    }
};

QTEST_MAIN(TestScoreDeleteRaces)
#include "test_score_delete_races.moc"
