// The inner page 竞赛缴费查询: what members and teams owe and have paid as
// competition fees, the designated-unit and team filters, and the export.

#include "common/db/session.h"
#include "membership/fee_query_panel.h"
#include "membership/members_page.h"
#include "tests/export/xls_tools.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// Q1 charges 120 per category, Q2 per event (E1 10, E2 10, E3 20, E4 free),
// Q0 nothing; N1 is not membership-based. All in the year 2026.
const QString kData = QStringLiteral(
    "INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,qsrq,jsrq,hyz,scrq) VALUES "
    " ('Q0','无费类别','Y','2026-01-01','2026-12-31','Y','2026-01-01'),"
    " ('Q1','按类收费','Y','2026-01-01','2026-12-31','Y','2026-01-02'),"
    " ('Q2','按项收费','Y','2026-01-01','2026-12-31','Y','2026-01-03'),"
    " ('QX','停用类别','N','2026-01-01','2026-12-31','Y','2026-01-04'),"
    " ('N1','非会员类','Y','2026-01-01','2026-12-31','N','2026-01-05');"
    "INSERT INTO wlh_hyxmsf (sflb,sfxm,sffs,sfje) VALUES ('Q1','',1,120),('Q2','E1',2,10),('Q2','E2',2,10),"
    " ('Q2','E3',2,20);"
    "INSERT INTO wlh_bmxxb (yhm,xx,xxdz,lxdh,mxlb,zb,csrs,user6,dddw,ldxm,lddh,jlxm,jldh) VALUES "
    " ('a1','甲校','东路1号','0571-1','Q1',32,1,2,'城东','甲领队','131','甲教练','132'),"
    " ('a1','甲校','东路1号','0571-1','Q2',32,2,4,'城东','甲领队','131','甲教练','132'),"
    " ('a1','甲校','东路1号','0571-1','Q0',32,1,1,'城东','甲领队','131','甲教练','132'),"
    " ('a2','乙校','西路2号','0571-2','Q2',32,2,6,'城西','乙领队','133','乙教练','134');"
    "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,hyh,zb,lbdm,mxxm,user3) VALUES "
    " ('a1','张一','男','P1','H1',32,'Q1','Q1A',1),('a1','张一','男','P1','H1',32,'Q1','Q1B',1),"
    " ('a1','张一','男','P1','H1',32,'Q0','Z1',1),"
    " ('a1','王二','男','P2','H2',32,'Q2','E1',1),('a1','王二','男','P2','H2',32,'Q2','E2',1),"
    " ('a1','王二','男','P2','H2',32,'Q2','E3',1),('a1','李三','女','P3','H3',32,'Q2','E4',2),"
    " ('a2','赵四','男','P4','H4',32,'Q2','E1',1),('a2','赵四','男','P4','H4',32,'Q2','E2',1),"
    " ('a2','赵四','男','P4','H4',32,'Q2','E3',1),('a2','钱五','女','P5','H5',32,'Q2','E1',2),"
    " ('a2','钱五','女','P5','H5',32,'Q2','E2',2),('a2','钱五','女','P5','H5',32,'Q2','E3',2),"
    " ('a2','无号','女','P6','',32,'Q2','E1',3);"
    "INSERT INTO wlh_hyjf (hyh,jfnd,jfbz,jfcs,jfje) VALUES ('H1',2026,100,1,60),('H1',2025,50,1,50),"
    " ('H2',2026,100,0,0),('H3',2026,100,1,12.5),('H4',2026,100,1,7.5),('H5',2026,10,0,0);"
    "INSERT INTO wlh_hyjfmx (hyh,jfnd,jfrq,jfje,jfyhm,jflb) VALUES ('H1',2026,'2026-03-01 10:00:00',60,'a1','Q1'),"
    " ('H1',2025,'2025-03-01 10:00:00',50,'a1','Q1'),('H3',2026,'2026-03-02 10:00:00',12.5,'a1','Q2'),"
    " ('H4',2026,'2026-03-03 10:00:00',7.5,'a2','Q2');");

}

// Each test rebuilds the page with enterAs against one database made in initTestCase, so the tests
// do not depend on each other's page state.
class TestFeeQuery : public QObject {
    Q_OBJECT

    MembersPage* page = nullptr;
    // Lives as long as the test object, so the exported file can still be read after the export
    // click returns.
    QTemporaryDir dir;

    // Looks up a named child of the current page, so every helper below needs enterAs to have run
    // first.
    template <class T> T* W(const char* name) const { return Widgets::Child<T>(page, name); }
    QTreeWidget* teams() const { return W<QTreeWidget>("超级列表框4"); }
    QTableWidget* grid() const { return W<QTableWidget>("高级表格9"); }
    QComboBox* units() const { return W<QComboBox>("定点单位_会员_组合框1"); }

    // The session fields are set before the page is built and entered, because the category list
    // depends on them: account type 3 sees four categories, type 1 with 城东 sees three
    // (categoriesByAccount). The old page is deleted first, and the inner tab at index 1 is chosen
    // before any lookup.
    void enterAs(const QString& type, const QString& designated = QString())
    {
        Session::CurrentUserType = type;
        Session::CurrentUserName = QStringLiteral("a1");
        Session::CurrentDesignatedUnit = designated;
        delete page;
        page = new MembersPage;
        page->Enter();
        W<QTabWidget>("高级选择夹7")->setCurrentIndex(1);
    }
    // Only makes the row current, and each test reads the lists right after, so the page refreshes
    // during this call and not in a later event.
    void choose(const QString& category)
    {
        auto* list = W<QTreeWidget>("模型类别_超级列表框7");
        list->setCurrentItem(Widgets::FindItem(list, category));
    }
    // Team lines as "school due paid open".
    QStringList teamLines() const
    {
        // Columns 0, 1, 13, 14 and 15 of each team line, e.g. "1 甲校 100 60 40" for Q1.
        QStringList out;
        for (int i = 0; i < teams()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* t = teams()->topLevelItem(i);
            out << QStringList{t->text(0), t->text(1), t->text(13), t->text(14), t->text(15)}.join(' ');
        }
        return out;
    }
    // Grid rows as "name events S P due paid open" (the total row as 合计 and its three totals).
    QStringList gridRows() const
    {
        // Columns 2 and 8 to 13 of each row; the row whose first cell is 合计 is rewritten to keep
        // only columns 11 to 13, e.g. "合计 40 60 -20".
        QStringList out;
        for (int r = 0; r < grid()->rowCount(); ++r) {
            QStringList cells;
            for (int c : {2, 8, 9, 10, 11, 12, 13})
                cells << grid()->item(r, c)->text();
            if (grid()->item(r, 0)->text() == QStringLiteral("合计"))
                cells = QStringList{"合计", grid()->item(r, 11)->text(), grid()->item(r, 12)->text(),
                                    grid()->item(r, 13)->text()};
            out << cells.join(' ');
        }
        return out;
    }

private slots:
    // A fixed font, and one database with kData shared by every test.
    void initTestCase()
    {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        QVERIFY(TestDb::Create(QStringLiteral("fee_query"), {kData}));
    }
    // The last page is deleted before the database closes.
    void cleanupTestCase()
    {
        delete page;
        TestDb::Close();
    }

    // Type 3 lists the disabled QX too but never N1, whose hyz is N.
    void categoriesByAccount()
    {
        enterAs(QStringLiteral("3"));
        QCOMPARE(Widgets::ListTexts(W<QTreeWidget>("模型类别_超级列表框7")),
                 (QStringList{"Q0 无费类别", "Q1 按类收费", "Q2 按项收费", "QX 停用类别"}));
        QCOMPARE(Widgets::Headings(grid()).size(), 14);
        enterAs(QStringLiteral("1"), QStringLiteral("城东"));
        QCOMPARE(W<QTreeWidget>("模型类别_超级列表框7")->topLevelItemCount(), 3);
    }

    // On a fresh page Q0 has no fee rows and no mode yet, so no team line is listed, while 张一
    // still shows his dues standard 100 and payment 60 against a fee of 0.
    void categoryWithoutFeesFirst()
    {
        enterAs(QStringLiteral("3"));
        choose(QStringLiteral("Q0"));
        QCOMPARE(teams()->topLevelItemCount(), 0);
        QCOMPARE(gridRows(), (QStringList{"张一 Z1 100 60 0 0 0", "合计 0 0 0"}));
    }

    // A category without fee rows keeps the last category's mode: its team
    // lines are listed as that mode charges (nothing here), in the same round
    // trip as the mode is read.
    void categoryWithoutFeesKeepsTheLastMode()
    {
        // Q2 sets mode 2, and Q0 then keeps it in a single round trip and lists 甲校 at 0; after Q1,
        // mode 1 is kept the same way.
        enterAs(QStringLiteral("3"));
        choose(QStringLiteral("Q2"));
        QCOMPARE(page->findChild<FeeQueryPanel*>()->FeeMode(), 2);
        const auto trips = DbRoundTripCount();
        choose(QStringLiteral("Q0"));
        QCOMPARE(DbRoundTripCount() - trips, 1u);
        QCOMPARE(page->findChild<FeeQueryPanel*>()->FeeMode(), 2);
        QCOMPARE(teamLines(), QStringList{"1 甲校 0 0 0"});
        QCOMPARE(gridRows(), (QStringList{"张一 Z1 100 60 0 0 0", "合计 0 0 0"}));
        choose(QStringLiteral("Q1"));
        QCOMPARE(page->findChild<FeeQueryPanel*>()->FeeMode(), 1);
        choose(QStringLiteral("Q0"));
        QCOMPARE(page->findChild<FeeQueryPanel*>()->FeeMode(), 1);
        QCOMPARE(teamLines(), QStringList{"1 甲校 0 0 0"});
    }

    // 张一 owes 120 for category Q1 with 60 paid, leaving 60 for the grid's fee column and 100 − 60
    // = 40 open on the team line.
    void workedExampleOfACategoryFee()
    {
        enterAs(QStringLiteral("3"));
        choose(QStringLiteral("Q1"));
        // S 100, P 60 of which H 60 for this category, F 120; the 2025 dues
        // row does not list the member twice.
        QCOMPARE(teamLines(), QStringList{"1 甲校 100 60 40"});
        QCOMPARE(gridRows(), (QStringList{"张一 Q1A,Q1B 100 60 40 60 -20", "合计 40 60 -20"}));
        // The total row's sixth cell is shown in yellow.
        QCOMPARE(grid()->item(1, 5)->background().color(), QColor(255, 255, 0));
        // The team line carries 青少年 in column 5 and the account a1 in column 16.
        QCOMPARE(teams()->topLevelItem(0)->text(5), QStringLiteral("青少年"));
        QCOMPARE(teams()->topLevelItem(0)->text(16), QStringLiteral("a1"));
    }

    // The fees are E1 10 + E2 10 + E3 20 = 40 for 王二, 赵四 and 钱五; 李三's E4 is free, so his 12.5
    // payment leaves −12.5. 钱五 is capped at his standard 10, and 无号 has no member number and is
    // left out. The totals are 40+0+40+10 = 90 due, 0+12.5+7.5+0 = 20 paid and 70 open.
    void perEventFeesAndTotals()
    {
        enterAs(QStringLiteral("3"));
        const auto trips = DbRoundTripCount();
        choose(QStringLiteral("Q2"));
        // The fee mode, the designated units, and the members read once for
        // both the team lines and the grid, all in one round trip.
        QCOMPARE(DbRoundTripCount() - trips, 1u);
        QCOMPARE(W<QComboBox>("定点单位_会员_组合框1")->isEnabled(), true);
        QCOMPARE(Widgets::ComboTexts(units()), (QStringList{"全部", "城东", "城西"}));
        // 钱五's standard 10 caps the fee 40: the team owes 40 + 10, not one
        // branch for both members.
        QCOMPARE(teamLines(), (QStringList{"1 甲校 40 12.5 27.5", "2 乙校 50 7.5 42.5"}));
        QCOMPARE(gridRows(), (QStringList{"王二 E1,E2,E3 100 0 40 0 40", "李三 E4 100 12.5 0 12.5 -12.5",
                                          "赵四 E1,E2,E3 100 7.5 40 7.5 32.5", "钱五 E1,E2,E3 10 0 10 0 10",
                                          "合计 90 20 70"}));

        // A team line narrows the grid; another designated unit refills the
        // team list and leaves the grid.
        teams()->setCurrentItem(teams()->topLevelItem(1));
        QCOMPARE(gridRows(), (QStringList{"赵四 E1,E2,E3 100 7.5 40 7.5 32.5", "钱五 E1,E2,E3 10 0 10 0 10",
                                          "合计 50 7.5 42.5"}));
        // Index 1 is 城东, after 全部.
        units()->setCurrentIndex(1);
        QCOMPARE(teamLines(), QStringList{"1 甲校 40 12.5 27.5"});
        // The grid still holds 赵四, 钱五 and the total.
        QCOMPARE(grid()->rowCount(), 3);
        // A new category choice shows every team again.
        choose(QStringLiteral("Q1"));
        choose(QStringLiteral("Q2"));
        QCOMPARE(grid()->rowCount(), 5);
    }

    void designatedUnitUserIsLocked()
    {
        // A designated-unit account is locked to its own unit, and its only school is numbered 1.
        enterAs(QStringLiteral("1"), QStringLiteral("城西"));
        choose(QStringLiteral("Q2"));
        QVERIFY(!units()->isEnabled());
        QCOMPARE(Widgets::ComboTexts(units()), QStringList{"城西"});
        QCOMPARE(teamLines(), QStringList{"1 乙校 50 7.5 42.5"});
        QCOMPARE(grid()->rowCount(), 3);
    }

    void exportTeamLines()
    {
        QVERIFY(dir.isValid());
        enterAs(QStringLiteral("3"));
        choose(QStringLiteral("Q2"));
        const QString file = dir.filePath(QStringLiteral("fees.xls"));
        // The responder hands the file path to the save request and records the message shown.
        ScopedResponder answers;
        answers->fileAnswers = {file};
        W<QPushButton>("按钮40_导出单位缴费")->click();
        QCOMPARE(answers->messages(), QStringList{"恭喜您，导出成功，已导出2条!！"});
        const QJsonObject dump = XlsTools::XlrdRead(file);
        const QJsonArray rows = dump["rows"].toArray();
        // A heading row and the two team lines.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(XlsTools::Value(dump, 0, 13).toString(), QStringLiteral("应缴金额"));
        // The team number is written as text, while due and open amounts are numbers, in the same
        // column positions as the team list.
        QCOMPARE(XlsTools::Ctype(dump, 2, 0), int(XlsTools::XlText));
        QCOMPARE(XlsTools::Value(dump, 2, 0).toString(), QStringLiteral("2"));
        QCOMPARE(XlsTools::Value(dump, 2, 1).toString(), QStringLiteral("乙校"));
        QCOMPARE(XlsTools::Ctype(dump, 2, 13), int(XlsTools::XlNumber));
        QCOMPARE(XlsTools::Value(dump, 2, 13).toDouble(), 50.0);
        QCOMPARE(XlsTools::Value(dump, 2, 15).toDouble(), 42.5);
        QCOMPARE(rows[0].toArray().size(), 16);
    }
};

QTEST_MAIN(TestFeeQuery)
#include "test_fee_query.moc"
