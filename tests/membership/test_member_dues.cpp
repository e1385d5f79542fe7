// The window 上传会员: member and dues rows created on opening, the athletes'
// dues and fees by fee mode with their total, the print, and the payment
// upload with its refusals, all or nothing.

#include "checkin/checkin_page.h"
#include "common/db/session.h"
#include "registration/member_dues_window.h"
#include "registration/registration_page.h"
#include "tests/support/commit_cutter.h"
#include "tests/support/pdf_text.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"
#include "tests/support/write_obstacles.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// K1 charges 60 per category, K2 10 for E1 only; members aged 16 in 2026 owe 100.
const QString kData = QStringLiteral(
    "DROP TRIGGER IF EXISTS refuse_dues; DELETE FROM wlh_mxlb; DELETE FROM wlh_hyxmsf; DELETE FROM wlh_hysfbz; "
    "DELETE FROM wlh_bmxxb; DELETE FROM wlh_xsbm; DELETE FROM wlh_hyb; DELETE FROM wlh_hyjf; DELETE FROM wlh_hyjfmx;"
    "INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,qsrq,jsrq,hyz) VALUES ('K1','固定翼','Y','2026-01-01','2026-12-31','Y'),"
    " ('K2','直升机','Y','2026-01-01','2026-12-31','Y'),('K3','无费用','Y','2026-01-01','2026-12-31','Y');"
    "INSERT INTO wlh_hyxmsf (sflb,sfxm,sffs,sfje) VALUES ('K1','',1,60),('K2','E1',2,10);"
    "INSERT INTO wlh_hysfbz (hyxz,hylx,hfbz,bztj) VALUES ('个人会员','学生会员',100,'/15/16/17/');"
    "INSERT INTO wlh_bmxxb (yhm,xx,mxlb,zb) VALUES ('u1','一中','K1',32),('u1','一中','K2',32),('u1','一中','K3',32);"
    "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,hyh,zb,lbdm,mxxm,user3) VALUES "
    " ('u1','甲','男','P1','330102201001010011',32,'K1','K1A',1),"
    " ('u1','乙','女','P2','330102201002020022',32,'K1','K1A',2),"
    " ('u1','丙','男','P3','',32,'K1','K1A',3),"
    " ('u1','戊','女','P5','330102201004040044',32,'K1','K1A',4),"
    " ('u1','甲','男','P1','330102201001010011',32,'K2','E1',1),"
    " ('u1','丁','男','P4','330102201003030033',32,'K2','E2',2);"
    "INSERT INTO wlh_hyb (hyh,hyxz,sfzh,xm,xb,dw,user3) VALUES "
    " ('330102201002020022','个人会员','330102201002020022','乙','女','一中','u1');"
    "INSERT INTO wlh_hyjf (hyh,jfnd,jfbz,jfcs,jfje) VALUES ('330102201002020022',2026,100,1,100);");

// One person under two participant numbers of a members-only category: 王五
// (…051) entered by u5 as R1 (event A) and R2 (event B), and by u6 as S1
// beside 赵六; yearly standard 60 at 16. M1 charges 50 per category, M2 per
// event: A 10, B 20 (R2 has A and B: A is charged once).
QString onePersonTwoNumbers(const QString& category)
{
    return QStringLiteral(
               "DELETE FROM wlh_hysfbz; INSERT INTO wlh_hysfbz (hyxz,hylx,hfbz,bztj) VALUES ('个人会员','学生会员',60,'/16/');"
               "INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,qsrq,jsrq,hyz) VALUES ('%1','会员类别','Y','2026-01-01','2026-12-31','Y');"
               "INSERT INTO wlh_hyxmsf (sflb,sfxm,sffs,sfje) VALUES %2;"
               "INSERT INTO wlh_bmxxb (yhm,xx,mxlb,zb) VALUES ('u5','五中','%1',32),('u6','六中','%1',32);"
               "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,hyh,zb,lbdm,mxxm,user3) VALUES "
               " ('u5','王五','男','R1','330102201005050051',32,'%1','A',1),"
               " ('u5','王五','男','R2','330102201005050051',32,'%1','A',2),"
               " ('u5','王五','男','R2','330102201005050051',32,'%1','B',2),"
               " ('u6','王五','男','S1','330102201005050051',32,'%1','A',1),"
               " ('u6','赵六','女','S2','330102201006060062',32,'%1','A',2);")
        .arg(category,
             category == QLatin1String("M1") ? QStringLiteral("('M1','',1,50)")
                                             : QStringLiteral("('M2','A',2,10),('M2','B',2,20)"));
}

MemberDuesContext context(int mode, const QString& category)
{
    return MemberDuesContext{mode, category, category == QLatin1String("K1") ? QStringLiteral("固定翼")
                                                                           : QStringLiteral("直升机"),
                             QStringLiteral("u1"), QStringLiteral("一中")};
}

template <class T> T* Child(const QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(QString::fromUtf8(name));
    if (!c)
        qWarning("no control %s", name);
    return c;
}

// Grid rows as "name events S P due paid topay".
QStringList rows(const MemberDuesWindow& w)
{
    const QTableWidget* g = Child<QTableWidget>(w, "高级表格1");
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r) {
        QStringList cells;
        for (int c : {0, 4, 7, 8, 9, 10, 11, 12})
            cells << g->item(r, c)->text();
        if (cells.first() == QStringLiteral("合计"))
            cells = QStringList{cells.first(), cells.last()};
        else
            cells.removeFirst();
        out << cells.join(' ');
    }
    return out;
}

}

class TestMemberDues : public QObject {
    Q_OBJECT

    QTemporaryDir pdfDir;

    void loginAs(const QString& type)
    {
        Session::CurrentUserType = type;
        Session::CurrentUserName = type == QLatin1String("1") ? QStringLiteral("u1") : QStringLiteral("boss");
        Session::ServerNow = QDateTime(QDate(2026, 5, 4), QTime(9, 0));
    }
    // Uploads with the method and account given; the messages shown.
    QStringList upload(MemberDuesWindow& w, int method, const QString& account, bool confirm = true)
    {
        ScopedResponder answers;
        answers->confirmAnswers = {confirm};
        Child<QComboBox>(w, "组合框1")->setCurrentIndex(method);
        Child<QLineEdit>(w, "编辑框1")->setText(account);
        Child<QPushButton>(w, "按钮1")->click();
        return answers->messages();
    }

private slots:
    void initTestCase()
    {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        QVERIFY(TestDb::Create(QStringLiteral("member_dues")));
        qputenv("ORVANTA_PRINT_PDF", qEnvironmentVariable("ORVANTA_PRINT_PDF", pdfDir.path()).toUtf8());
    }
    void init() { QVERIFY(TestDb::RunScript(kData)); }
    void cleanupTestCase() { TestDb::Close(); }

    void openingCreatesRowsAndListsEveryAthlete()
    {
        loginAs(QStringLiteral("1"));
        MemberDuesWindow w(context(1, QStringLiteral("K1")));
        // The new members and their dues of 2026 exist now; the non-member makes none.
        QCOMPARE(TestDb::Rows(QStringLiteral("select xm,user3,date(rhrq) from wlh_hyb order by hyh")),
                 (QStringList{"甲|u1|2026-05-04", "乙|u1|", "戊|u1|2026-05-04"}));
        QCOMPARE(TestDb::Rows(QStringLiteral("select hyh,jfnd,jfbz from wlh_hyjf order by hyh")),
                 (QStringList{"330102201001010011|2026|100", "330102201002020022|2026|100",
                              "330102201004040044|2026|100"}));
        // 乙 has paid the year's standard and nothing for the category: 0 due.
        QCOMPARE(rows(w), (QStringList{"甲 K1A 100 0 60 0 60.00", "乙 K1A 100 100 0 0 0.00",
                                       "丙 K1A 0 0 0 0 0.00", "戊 K1A 100 0 60 0 60.00", "合计 120.00"}));
        QCOMPARE(Child<QLabel>(w, "标签2")->text(), QStringLiteral("合计：120.00"));
        QCOMPARE(Child<QLabel>(w, "透明标签1")->text(), QStringLiteral("K1.固定翼"));
        QCOMPARE(Child<QLabel>(w, "透明标签2")->text(), QStringLiteral("一中——会员信息"));
        QCOMPARE(Child<QTableWidget>(w, "高级表格1")->item(4, 12)->background().color(), QColor(255, 255, 0));
        // The view mode shows no payment controls.
        QVERIFY(Child<QPushButton>(w, "按钮1")->isHidden());
        QVERIFY(Child<QComboBox>(w, "组合框1")->isHidden());
        QCOMPARE(Child<QLabel>(w, "标签2")->x(), 600);
        QCOMPARE(Child<QPushButton>(w, "按钮3")->x(), 500);
    }

    // Opening reads whether member or dues rows are missing, the fee mode and
    // the rows in one round trip; only when rows are missing are they made
    // (one round trip) and the rows read again.
    void openingIsOneRoundTripOnceTheRowsExist()
    {
        loginAs(QStringLiteral("1"));
        auto trips = DbRoundTripCount();
        QStringList first;
        {
            MemberDuesWindow w(context(1, QStringLiteral("K1")));
            first = rows(w);
        }
        QCOMPARE(DbRoundTripCount() - trips, 3u);
        QCOMPARE(first.size(), 5);
        trips = DbRoundTripCount();
        MemberDuesWindow again(context(1, QStringLiteral("K1")));
        QCOMPARE(DbRoundTripCount() - trips, 1u);
        QCOMPARE(rows(again), first);
        // A dues row deleted meanwhile is made again on the next opening.
        QVERIFY(TestDb::RunScript("DELETE FROM wlh_hyjf WHERE hyh='330102201004040044';"));
        MemberDuesWindow third(context(1, QStringLiteral("K1")));
        QCOMPARE(rows(third), first);
    }

    void perEventLeavesOutAthletesWithoutAChargedEvent()
    {
        loginAs(QStringLiteral("1"));
        MemberDuesWindow w(context(1, QStringLiteral("K2")));
        QCOMPARE(rows(w), (QStringList{"甲 E1 100 0 10 0 10.00", "合计 10.00"}));
        // The member rows are still made for every entry.
        QCOMPARE(TestDb::Scalar(QStringLiteral("select count(*) from wlh_hyb where xm='丁'")), QStringLiteral("1"));
    }

    void categoryWithoutFeesShowsNothing()
    {
        loginAs(QStringLiteral("1"));
        MemberDuesWindow w(context(1, QStringLiteral("K3")));
        QCOMPARE(Child<QTableWidget>(w, "高级表格1")->rowCount(), 0);
        QCOMPARE(Widgets::Headings(Child<QTableWidget>(w, "高级表格1")).size(), 13);
    }

    void printCarriesTheTitle()
    {
        loginAs(QStringLiteral("1"));
        MemberDuesWindow w(context(1, QStringLiteral("K1")));
        Child<QPushButton>(w, "按钮3")->click();
        QVERIFY(QFile::exists(w.LastPrintPath()));
        const QString text = PdfText::PageText(w.LastPrintPath());
        QVERIFY2(text.contains(QStringLiteral("K1.固定翼（一中——会员信息）")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("本期需缴")));
        QVERIFY(text.contains(QStringLiteral("120.00")));
        QVERIFY(!text.contains(QStringLiteral("参赛类别")));
    }

    void openedFromTheRegistrationPageNeedsACategory()
    {
        loginAs(QStringLiteral("1"));
        RegistrationPage page;
        bool opened = false;
        MemberDuesWindow::ShowHook = [&](MemberDuesWindow&) { opened = true; };
        ScopedResponder answers;
        Child<QPushButton>(page, "会员信息_超级按钮1")->click();
        MemberDuesWindow::ShowHook = nullptr;
        QCOMPARE(answers->messages(), QStringList{"请选择模型类别！"});
        QVERIFY(!opened);
    }

    void uploadRefusals_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("message");
        QTest::newRow("no method") << -1 << "" << "请选择缴费方式！";
        QTest::newRow("card without number") << 1 << "" << "请输入刷卡卡号！";
        QTest::newRow("transfer without account") << 2 << "" << "请输入汇款银行帐号！";
        QTest::newRow("Alipay without account") << 3 << "" << "请输入支付宝帐号！";
        // The account box is named as these refusals name it.
        QTest::newRow("line break in the card number")
            << 1 << "6222\n01" << "“刷卡卡号”中有换行或其他不能保存的控制字符，请删除后再保存。";
        QTest::newRow("bank account of 101 characters") << 2 << QString(101, QLatin1Char('6'))
                                                        << "“汇款银行帐号”最多只能填写100个字符，请删减后再保存。";
    }
    void uploadRefusals()
    {
        QFETCH(int, method);
        QFETCH(QString, account);
        QFETCH(QString, message);
        loginAs(QStringLiteral("3"));
        MemberDuesWindow w(context(2, QStringLiteral("K1")));
        QVERIFY(!Child<QPushButton>(w, "按钮1")->isHidden());
        QCOMPARE(upload(w, method, account), QStringList{message});
        QCOMPARE(TestDb::Scalar(QStringLiteral("select count(*) from wlh_hyjfmx")), QStringLiteral("0"));
    }

    void cancelledUploadWritesNothing()
    {
        loginAs(QStringLiteral("3"));
        MemberDuesWindow w(context(2, QStringLiteral("K1")));
        QVERIFY(upload(w, 0, QString(), false).isEmpty());
        QCOMPARE(TestDb::Scalar(QStringLiteral("select count(*) from wlh_hyjfmx")), QStringLiteral("0"));
        QCOMPARE(TestDb::Scalar(QStringLiteral("select sum(jfje) from wlh_hyjf")), QStringLiteral("100"));
    }

    void uploadRecordsEveryRowToPay()
    {
        loginAs(QStringLiteral("3"));
        MemberDuesWindow w(context(2, QStringLiteral("K1")));
        QCOMPARE(upload(w, 3, QStringLiteral("pay@o'brien")), QStringList{"上传成功！"});
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(TestDb::Rows(QStringLiteral("select hyh,jfnd,jfje,jfyhm,jflb,jfxm,jfbz,user1,jfrq is not null "
                                             "from wlh_hyjfmx order by hyh")),
                 (QStringList{"330102201001010011|2026|60|u1|K1|K1A|支付宝|pay@o'brien|1",
                              "330102201004040044|2026|60|u1|K1|K1A|支付宝|pay@o'brien|1"}));
        QCOMPARE(TestDb::Rows(QStringLiteral("select hyh,jfcs,jfje from wlh_hyjf order by hyh")),
                 (QStringList{"330102201001010011|1|60", "330102201002020022|1|100", "330102201004040044|1|60"}));
        // Paid now: nothing more to pay.
        MemberDuesWindow again(context(1, QStringLiteral("K1")));
        QCOMPARE(rows(again).last(), QStringLiteral("合计 0.00"));
    }

    // Two windows of one unit are open; the first pays. The second one's
    // amounts are out of date: it pays nobody past the yearly standard,
    // names those it left unpaid and stays open.
    void secondWindowPaysNobodyPastTheStandard()
    {
        loginAs(QStringLiteral("3"));
        MemberDuesWindow first(context(2, QStringLiteral("K1")));
        MemberDuesWindow second(context(2, QStringLiteral("K1")));
        QCOMPARE(upload(first, 0, QString()), QStringList{"上传成功！"});
        QCOMPARE(upload(second, 0, QString()),
                 QStringList{"已缴费0人，以下会员在本窗口打开后已有缴费，本次缴费将超过年度会费标准，未缴费（请重新打开本窗口）："
                             "甲（330102201001010011）、戊（330102201004040044）"});
        QVERIFY(second.result() != QDialog::Accepted);
        QCOMPARE(TestDb::Scalar(QStringLiteral("select concat(count(*),'/',sum(jfje)) from wlh_hyjfmx")),
                 QStringLiteral("2/120"));
        QCOMPARE(TestDb::Rows(QStringLiteral("select hyh,jfcs,jfje from wlh_hyjf order by hyh")),
                 (QStringList{"330102201001010011|1|60", "330102201002020022|1|100", "330102201004040044|1|60"}));
    }

    // Members deleted (or their dues rows of the year) once the window was
    // filled: the payment pays those that stand and names the others; with
    // none standing nothing is stored and the window stays open.
    void uploadPaysOnlyMembersThatStand_data()
    {
        QTest::addColumn<QString>("gone");   // run once the window is filled
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("payments");
        QTest::addColumn<QStringList>("dues");
        QTest::addColumn<bool>("closed");
        const QString jia = QStringLiteral("330102201001010011"), wu = QStringLiteral("330102201004040044");
        const QString memberGone = "DELETE FROM wlh_hyb WHERE hyh='%1';", duesGone = "DELETE FROM wlh_hyjf WHERE hyh='%1';";
        QTest::newRow("a member deleted")
            << memberGone.arg(wu) + duesGone.arg(wu) << "已缴费1人，以下会员已不存在，未缴费：戊（" + wu + "）"
            << QStringList{jia + "|60"} << QStringList{jia + "|1|60", "330102201002020022|1|100"} << true;
        QTest::newRow("a dues row deleted")
            << duesGone.arg(wu) << "已缴费1人，以下会员的年度会费记录已不存在，未缴费：戊（" + wu + "）"
            << QStringList{jia + "|60"} << QStringList{jia + "|1|60", "330102201002020022|1|100"} << true;
        QTest::newRow("both members deleted")
            << memberGone.arg(jia) + duesGone.arg(jia) + memberGone.arg(wu) + duesGone.arg(wu)
            << "已缴费0人，以下会员已不存在，未缴费：甲（" + jia + "）、戊（" + wu + "）" << QStringList{}
            << QStringList{"330102201002020022|1|100"} << false;
        // A dues row without its member row (made by a sync before it
        // required one): named as having no member record, not as deleted.
        QTest::newRow("a member never recorded")
            << memberGone.arg(wu) << "已缴费1人，以下人员没有会员记录，未缴费：戊（" + wu + "）"
            << QStringList{jia + "|60"}
            << QStringList{jia + "|1|60", "330102201002020022|1|100", wu + "|0|0"} << true;
        // A dues row without its member is not raised either.
        QTest::newRow("a member row and a dues row deleted")
            << memberGone.arg(jia) + duesGone.arg(wu)
            << "已缴费0人，以下人员没有会员记录，未缴费：甲（" + jia + "）；以下会员的年度会费记录已不存在，未缴费：戊（" + wu + "）"
            << QStringList{} << QStringList{jia + "|0|0", "330102201002020022|1|100"} << false;
    }
    void uploadPaysOnlyMembersThatStand()
    {
        QFETCH(QString, gone);
        QFETCH(QString, message);
        QFETCH(QStringList, payments);
        QFETCH(QStringList, dues);
        QFETCH(bool, closed);
        loginAs(QStringLiteral("3"));
        MemberDuesWindow w(context(2, QStringLiteral("K1")));
        QVERIFY(TestDb::RunScript(gone));
        QCOMPARE(upload(w, 0, QString()), QStringList{message});
        QCOMPARE(w.result() == QDialog::Accepted, closed);
        QCOMPARE(TestDb::Rows(QStringLiteral("select hyh,jfje from wlh_hyjfmx order by hyh")), payments);
        QCOMPARE(TestDb::Rows(QStringLiteral("select hyh,jfcs,jfje from wlh_hyjf order by hyh")), dues);
    }

    // A member who paid more than the year's standard has a negative amount
    // to pay: no payment below zero is recorded, nor taken off the dues row.
    void overpaidMemberGetsNoNegativePayment()
    {
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "UPDATE wlh_hyjf SET jfje=150 WHERE hyh='330102201002020022';")));
        loginAs(QStringLiteral("3"));
        MemberDuesWindow w(context(2, QStringLiteral("K1")));
        // Shown as nothing to pay: no negative amount, and the total is what is collected.
        QVERIFY2(rows(w).contains(QStringLiteral("乙 K1A 100 150 0 0 0.00")), qPrintable(rows(w).join(';')));
        QCOMPARE(rows(w).last(), QStringLiteral("合计 120.00"));
        QCOMPARE(upload(w, 0, QString()), QStringList{"上传成功！"});
        QCOMPARE(TestDb::Rows(QStringLiteral("select hyh,jfje from wlh_hyjfmx order by hyh")),
                 (QStringList{"330102201001010011|60", "330102201004040044|60"}));
        QCOMPARE(TestDb::Rows(QStringLiteral("select jfcs,jfje from wlh_hyjf where hyh='330102201002020022'")),
                 QStringList{"1|150"});
    }

    // The rows of one member number are one member: the first of them owes
    // the member's fee (of all its events, each once), the second shows 0
    // and names the first; one upload stores one payment for the number, and
    // afterwards no row and no total is negative, here or in another unit
    // that entered him.
    void oneFeePerMemberNumber_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("payment");   // hyh|jfje|jfxm
        QTest::addColumn<QStringList>("otherUnit");
        QTest::newRow("per category") << "M1"
            << QStringList{"王五 A 60 0 50 0 50.00", "王五 A,B（随R1缴） 60 0 0 0 0.00", "合计 50.00"}
            << "330102201005050051|50|A,B"
            << QStringList{"王五 A 60 50 50 50 0.00", "赵六 A 60 0 50 0 50.00", "合计 50.00"};
        QTest::newRow("per event") << "M2"
            << QStringList{"王五 A 60 0 30 0 30.00", "王五 A,B（随R1缴） 60 0 0 0 0.00", "合计 30.00"}
            << "330102201005050051|30|A,B"
            << QStringList{"王五 A 60 30 10 30 0.00", "赵六 A 60 0 10 0 10.00", "合计 10.00"};
    }
    void oneFeePerMemberNumber()
    {
        QFETCH(QString, category);
        QFETCH(QStringList, shown);
        QFETCH(QString, payment);
        QFETCH(QStringList, otherUnit);
        QVERIFY(TestDb::RunScript(onePersonTwoNumbers(category)));
        loginAs(QStringLiteral("3"));
        const MemberDuesContext u5{2, category, QStringLiteral("会员类别"), QStringLiteral("u5"), QStringLiteral("五中")};
        MemberDuesWindow w(u5);
        QCOMPARE(rows(w), shown);
        QCOMPARE(Child<QTableWidget>(w, "高级表格1")->item(1, 2)->toolTip(),
                 QStringLiteral("会员号与参赛编号R1相同，是同一会员：会费和参赛费只缴一次，随R1缴纳。"));
        QCOMPARE(upload(w, 0, QString()), QStringList{"上传成功！"});
        QCOMPARE(TestDb::Rows(QStringLiteral("select hyh,jfje,jfxm from wlh_hyjfmx")), QStringList{payment});
        QCOMPARE(TestDb::Rows(QStringLiteral("select jfcs,jfje from wlh_hyjf where hyh='330102201005050051'")),
                 QStringList{"1|" + payment.section('|', 1, 1)});
        MemberDuesWindow again(u5);
        QCOMPARE(rows(again).last(), QStringLiteral("合计 0.00"));
        QVERIFY2(!rows(again).join(' ').contains('-'), qPrintable(rows(again).join(';')));
        MemberDuesWindow other({2, category, QStringLiteral("会员类别"), QStringLiteral("u6"), QStringLiteral("六中")});
        QCOMPARE(rows(other), otherUnit);
    }

    // Rows given to the upload twice for one member (as a window of an older
    // client listed him) are paid once.
    void uploadPaysAMemberNumberOnce()
    {
        QVERIFY(TestDb::RunScript(onePersonTwoNumbers(QStringLiteral("M1"))));
        loginAs(QStringLiteral("3"));
        // Opening the window makes the member and dues rows.
        MemberDuesWindow w({1, QStringLiteral("M1"), QStringLiteral("会员类别"), QStringLiteral("u5"), QStringLiteral("五中")});
        DuesWindowRow row;
        row.hyh = row.Number = QStringLiteral("330102201005050051");
        row.Name = QStringLiteral("王五");
        row.S = 60;
        row.F = 50;
        row.Year = QStringLiteral("2026");
        row.Category = QStringLiteral("M1");
        row.Events = QStringLiteral("A");
        const PaymentUpload upload = UploadPayments(Session::DbConnection, {row, row}, QStringLiteral("u5"),
                                                    QStringLiteral("现金"), QString());
        QCOMPARE(int(upload.outcome), int(PaymentUpload::Outcome::Uploaded));
        QCOMPARE(upload.paid, 1);
        QCOMPARE(TestDb::Scalar(QStringLiteral("select concat(count(*),'/',sum(jfje)) from wlh_hyjfmx")),
                 QStringLiteral("1/50"));
        QCOMPARE(TestDb::Rows(QStringLiteral("select jfcs,jfje from wlh_hyjf where hyh='330102201005050051'")),
                 QStringList{"1|50"});
    }

    // 上传会员信息 of the check-in page opens the window in its payment mode
    // for the school chosen there and the category chosen there: a super
    // user records the payment; a designated unit's own account sees the
    // list without the payment controls.
    void paymentFromTheCheckinPage_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("pays");
        QTest::newRow("super user") << "3" << true;
        QTest::newRow("designated unit") << "1" << false;
    }
    void paymentFromTheCheckinPage()
    {
        QFETCH(QString, type);
        QFETCH(bool, pays);
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "DELETE FROM wlh_dddw; DELETE FROM wlh_mxjsdw;"
            "INSERT INTO wlh_dddw (dwmc, user2) VALUES ('城东少年宫', '城东少年宫|dd1');"
            "INSERT INTO wlh_mxjsdw (mxlb, dddw, qzcs, sfcy, jsgg) VALUES ('K1', '城东少年宫', 'Y', 'Y', '');"
            "INSERT INTO wlh_bmxxb (yhm,xx,mxlb,zb,dddw) VALUES ('u2','二中','K1',32,'城东少年宫');"
            "UPDATE wlh_bmxxb SET dddw='城东少年宫' WHERE yhm='u1' AND mxlb='K1';")));
        loginAs(type);
        Session::CurrentUserName = QStringLiteral("dd1");
        Session::CurrentDesignatedUnit = QStringLiteral("城东少年宫");
        CheckinPage page;
        page.Enter();
        QVERIFY(Widgets::ChooseComboItem(Child<QComboBox>(page, "组合框4"), QStringLiteral("K1.")));
        QVERIFY(Widgets::ChooseComboItem(Child<QComboBox>(page, "组合框3"), QStringLiteral("一中")));
        QVERIFY(Widgets::SelectItem(Child<QTreeWidget>(page, "模型类别_超级列表框5"), QStringLiteral("K1")));
        QPushButton* button = Child<QPushButton>(page, "上传会员信息_超级按钮18");
        QVERIFY(!button->isHidden());
        QStringList shown, messages;
        bool closed = false, controls = false;
        MemberDuesWindow::ShowHook = [&](MemberDuesWindow& w) {
            shown = rows(w);
            controls = !Child<QPushButton>(w, "按钮1")->isHidden() && !Child<QComboBox>(w, "组合框1")->isHidden();
            if (controls) {
                messages = upload(w, 2, QStringLiteral("6222 0200"));
                closed = w.result() == QDialog::Accepted;
            }
            QCOMPARE(Child<QLabel>(w, "透明标签1")->text(), QStringLiteral("K1.固定翼"));
            QCOMPARE(Child<QLabel>(w, "透明标签2")->text(), QStringLiteral("一中——会员信息"));
        };
        button->click();
        MemberDuesWindow::ShowHook = nullptr;
        QCOMPARE(shown.size(), 5);   // 一中's four athletes and the total
        QCOMPARE(shown.last(), QStringLiteral("合计 120.00"));
        QCOMPARE(controls, pays);
        QCOMPARE(messages, pays ? QStringList{"上传成功！"} : QStringList{});
        QCOMPARE(closed, pays);
        QCOMPARE(TestDb::Rows(QStringLiteral("select hyh,jfje,jfyhm,jflb,jfbz,user1 from wlh_hyjfmx order by hyh")),
                 (pays ? QStringList{"330102201001010011|60|u1|K1|汇款|6222 0200",
                                     "330102201004040044|60|u1|K1|汇款|6222 0200"}
                       : QStringList{}));
    }

    // The link breaks once the server has run a write of the window (the
    // member and dues rows made on opening, the payments' commit), before
    // its answer comes back: the rows are stored, and the one box says they
    // cannot be confirmed, no "上传成功！".
    void writeWhoseAnswerIsLost_data()
    {
        QTest::addColumn<bool>("payments");
        QTest::addColumn<QString>("cutAt");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("stored");
        QTest::newRow("member and dues rows made on opening")
            << false << "insert into wlh_hyb" << "select count(*) from wlh_hyjf" << "3";
        QTest::newRow("payments") << true << "commit" << "select concat(count(*),'/',sum(jfje)) from wlh_hyjfmx"
                                  << "2/120";
    }
    void writeWhoseAnswerIsLost()
    {
        QFETCH(bool, payments);
        QFETCH(QString, cutAt);
        QFETCH(QString, read);
        QFETCH(QString, stored);
        loginAs(QStringLiteral("3"));
        CommitCutter cutter;
        QVERIFY(cutter.Open());
        ScopedResponder answers;
        std::unique_ptr<MemberDuesWindow> w;
        if (payments)
            w = std::make_unique<MemberDuesWindow>(context(2, QStringLiteral("K1")));
        QVERIFY(cutter.CutDuring(
            [&] {
                if (!payments) {
                    w = std::make_unique<MemberDuesWindow>(context(2, QStringLiteral("K1")));
                    return;
                }
                Child<QComboBox>(*w, "组合框1")->setCurrentIndex(0);
                Child<QPushButton>(*w, "按钮1")->click();
            },
            cutAt));
        QCOMPARE(answers->messages(), QStringList{DbTroubleMessage(DbTrouble::Lost)});
        QVERIFY(w->result() != QDialog::Accepted);
        QCOMPARE(TestDb::ScalarOn(Session::DbConnection, read), stored);
    }

    // The upload meets a refusal of the server (a trigger on one member's
    // dues row), a lock another session holds on a dues row past the
    // server's lock wait (answered after one wait, not one per run), or a
    // link cut while it waits for that lock: one box says nothing was
    // stored, nothing is, and the window stays as it was, so that the same
    // upload goes through once the obstacle is gone.
    void failedUploadSaysSoAndStoresNothing_data() { ObstacleRows(QStringLiteral("上传失败，本次收费信息未保存！")); }
    void failedUploadSaysSoAndStoresNothing()
    {
        QFETCH(Obstacle, obstacle);
        QFETCH(QString, message);
        if (obstacle == Obstacle::Refused)
            QVERIFY(TestDb::RunScript(QStringLiteral(
                "CREATE TRIGGER refuse_dues BEFORE UPDATE ON wlh_hyjf FOR EACH ROW BEGIN IF "
                "NEW.hyh='330102201004040044' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF; END")));
        loginAs(QStringLiteral("3"));
        MemberDuesWindow w(context(2, QStringLiteral("K1")));
        const QStringList shown = rows(w);
        Child<QComboBox>(w, "组合框1")->setCurrentIndex(0);
        const ObstacleRun run =
            RunAgainstObstacle(obstacle, "select hyh from wlh_hyjf where hyh='330102201001010011' for update",
                               [&] { Child<QPushButton>(w, "按钮1")->click(); });
        QVERIFY(run.ready);
        QCOMPARE(run.messages, QStringList{message});
        QCOMPARE(run.lastIcon, Dialogs::Icon::Warning);
        if (obstacle == Obstacle::LockHeld)
            QVERIFY2(run.answeredAfterOneWait(), qPrintable(QString::number(run.ms)));
        QVERIFY(w.result() != QDialog::Accepted);
        QCOMPARE(rows(w), shown);
        QCOMPARE(TestDb::Scalar(QStringLiteral("select count(*) from wlh_hyjfmx")), QStringLiteral("0"));
        QCOMPARE(TestDb::Rows(QStringLiteral("select jfcs,jfje from wlh_hyjf where hyh='330102201001010011'")),
                 QStringList{"0|0"});

        QVERIFY(TestDb::RunScript(QStringLiteral("DROP TRIGGER IF EXISTS refuse_dues;")));
        QCOMPARE(upload(w, 0, QString()), QStringList{"上传成功！"});
        QCOMPARE(TestDb::Scalar(QStringLiteral("select concat(count(*),'/',sum(jfje)) from wlh_hyjfmx")),
                 QStringLiteral("2/120"));
    }
};

QTEST_MAIN(TestMemberDues)
#include "test_member_dues.moc"
