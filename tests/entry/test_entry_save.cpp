// Saving the athlete entry dialog: the refusals in each mode's order, the
// rows written, the team's counts, the opener's grid row, and a failed write
// reported as such with nothing half saved.

#include "entry_support.h"
#include "registration/entry_grid.h"
#include "registration/entry_save.h"
#include "registration/team_record.h"
#include "registration/member_sync.h"
#include "tests/support/commit_cutter.h"
#include "tests/support/write_obstacles.h"

#include <QElapsedTimer>
#include <QScopeGuard>

using namespace EntryTest;

namespace {

// "A1:72MHz:;A2::组" — ticked events with their remark and same-group value.
void TickAll(AthleteEntryDialog& d, const QString& ticks)
{
    // Each ';'-separated piece is code:remark:same-group. p.value gives an empty string for a
    // missing part, so "A3" ticks A3 with both values empty and "A1:72MHz:" gives A1 the remark
    // 72MHz. Empty pieces are skipped, so an empty string ticks nothing, which the "nothing
    // ticked" rows rely on.
    for (const QString& t : ticks.split(';', Qt::SkipEmptyParts)) {
        const QStringList p = t.split(':');
        SetEvent(d, p.value(0), true, p.value(1), p.value(2));
    }
}

// Expected refusals shared by several data rows: kLimit2 when more than two counted events are
// ticked, kTaken when the participant number is already stored (u2's P99), and kMember when the
// member number fails MemberNumberValid or is left empty in C1.
const QString kLimit2 = QStringLiteral("该模型类别最多可参加2个项目！");
const QString kTaken = QStringLiteral("该参赛者编号已存在！");
const QString kMember = QStringLiteral("会员编号（身份证号）输入有误，请查看！");

}

// Each slot starts from the database Reset leaves plus LoadTeam's rows, so u1 already has two
// athletes and three entries in C1; slots that need an empty unit delete u1's rows themselves.
// Refusal slots call CheckAthleteEntry alone, while save slots click the dialog's 按钮1 and read the
// boxes through ScopedResponder.
class TestEntrySave : public QObject {
    Q_OBJECT

    // u1's athlete P01 (sequence 5): A1 with a remark, A2 with a same-group
    // value; P02 (sequence 6) in A1. u2 has P99 in the category.
    void LoadTeam()
    {
        // The team record is set to csrs=2 and user6=3 to match these rows: P01's two events and
        // P02's one. P01's rows share sequence 5, which a modify must keep, and his coach and
        // remark are the values the modify slots expect to survive.
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,hyh,zb,lbdm,mxxm,xmpl,tzbz,fdy,user3) VALUES "
            "('u1','王芳','女','P01','110101201001011234',32,'C1','A1','72MHz','','李老师',5),"
            "('u1','王芳','女','P01','110101201001011234',32,'C1','A2','','张三','李老师',5),"
            "('u1','赵六','男','P02','110101201101011234',32,'C1','A1','40MHz','','',6),"
            "('u2','别校','男','P99','',32,'C1','B1','','','',0);"
            "UPDATE wlh_bmxxb SET csrs=2,user6=3 WHERE yhm='u1' AND mxlb='C1';")));
    }
    // The opener's row of P01 as the registration list shows it.
    static int ListP01(Opener& op)
    {
        // Columns 6 to 9 are A1's tick and remark, then A2's tick and same-group value, the layout
        // EventCells reads back. They mirror P01's stored rows, so a modify starts from what the
        // list would show.
        const int row = op.AddAthleteRow("P01", "王芳");
        for (auto [c, t] : {std::pair{6, "√"}, {7, "72MHz"}, {8, "√"}, {9, "张三"}})
            op.grid.setItem(row, c, new QTableWidgetItem(QString::fromUtf8(t)));
        // The index is handed to op.Choose, which makes this row the athlete the modify dialog
        // opens.
        return row;
    }

private slots:
    // The database is built from BaseSql once for the whole class; init resets it before each
    // slot.
    void initTestCase()
    {
        QVERIFY(TestDb::Create(QStringLiteral("entry_save"), {BaseSql()}));
        // Pins the session's server time to one fixed moment, so any result that reads it does not
        // change with the day the suite runs.
        Session::ServerNow = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
    }
    void init()
    {
        // Reset runs before LoadTeam, so every slot and every data row sees the same starting
        // rows, whatever the previous one wrote.
        QVERIFY(Reset());
        LoadTeam();
    }
    void cleanupTestCase() { TestDb::Close(); }

    // The member number has 18 characters, and the birth year is at characters 7 to 10. With 2024
    // passed in, 2024 gives age 0 and is refused, 1924 gives 100 and passes, and 1923 gives 101
    // and is refused. A final X is accepted, while 17 or 19 characters or a non-numeric year are
    // refused.
    void memberNumberRule_data()
    {
        QTest::addColumn<QString>("hyh");
        QTest::addColumn<bool>("valid");
        QTest::newRow("born this year") << "110101202401011234" << false;
        QTest::newRow("aged 100") << "110101192401011234" << true;
        QTest::newRow("aged 101") << "110101192301011234" << false;
        QTest::newRow("aged 14, X at the end") << "11010120100101123X" << true;
        QTest::newRow("17 characters") << "11010120100101123" << false;
        QTest::newRow("19 characters") << "1101012010010112345" << false;
        QTest::newRow("year not a number") << "110101abcd01011234" << false;
        QTest::newRow("nine Chinese characters") << "一二三四五六七八九" << false;
    }
    void memberNumberRule()
    {
        QFETCH(QString, hyh);
        QFETCH(bool, valid);
        // The year is passed in rather than read from the clock, so these rows hold whenever the
        // test runs.
        QCOMPARE(MemberNumberValid(hyh, 2024), valid);
    }

    // An empty expected message means every check passed. The rows pin the add-mode order: the
    // member number before any event row, the first event lacking its value before later ones, and
    // the participant number before the event limit. Spaces in the typed number are removed before
    // the lookup, so " P 99 " hits u2's P99. B1 does not count toward the limit while A1, A2 and
    // A3 do, so A1, A3 and B1 pass under 2, and B1 alone passes under 0.
    void addModeRefusals_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("ticks");
        QTest::addColumn<int>("maxEvents");   // -1: the category's 2
        QTest::addColumn<QString>("message");
        // A member number whose holder is 14 in the current year, so it passes MemberNumberValid
        // and only the column under test decides the outcome.
        const QString ok = MemberNumberAged(14);
        QTest::newRow("no name") << 1 << "P1" << "" << ok << "B1" << -1 << "请输入完整信息！";
        QTest::newRow("no number") << 3 << "" << "张三" << ok << "B1" << -1 << "请输入完整信息！";
        QTest::newRow("member number short") << 1 << "P1" << "张三" << ok.left(17) << "B1" << -1 << kMember;
        QTest::newRow("member born this year") << 3 << "P1" << "张三" << MemberNumberAged(0) << "B1" << -1 << kMember;
        QTest::newRow("member aged 100") << 1 << "P1" << "张三" << MemberNumberAged(100) << "B1" << -1 << "";
        QTest::newRow("member before the rows") << 1 << "P1" << "张三" << "" << "A1::" << -1 << kMember;
        QTest::newRow("first row lacking a value decides")
            << 1 << "P1" << "张三" << ok << "A1::;A2::" << -1 << "A1.固定翼 的备注信息必须填写频率";
        QTest::newRow("same-group value required")
            << 3 << "P1" << "张三" << ok << "A1:72MHz:;A2::" << -1 << "A2.直升机 的同组信息必须填写同组人";
        QTest::newRow("nothing ticked") << 1 << "P1" << "张三" << ok << "" << -1 << "请至少选择一个项目！";
        QTest::newRow("number of another unit") << 1 << "P99" << "张三" << ok << "B1" << -1 << kTaken;
        QTest::newRow("number of another unit, spaced") << 3 << " P 99 " << "张三" << ok << "B1" << -1 << kTaken;
        // A1 and A2 carry the values they require, so the third counted event is the only fault.
        QTest::newRow("three counted events")
            << 1 << "P1" << "张三" << ok << "A1:f:;A2::g;A3" << -1 << kLimit2;
        QTest::newRow("uncounted event not counted")
            << 1 << "P1" << "张三" << ok << "A1:f:;A3;B1" << -1 << "";
        QTest::newRow("limit 0 refuses a counted event")
            << 3 << "P1" << "张三" << ok << "A3" << 0 << "该模型类别最多可参加0个项目！";
        QTest::newRow("limit 0 lets an uncounted one")
            << 1 << "P1" << "张三" << ok << "B1" << 0 << "";
        // The same three events as above, but under u2's P99. In an add the duplicate number is
        // reported first; modifyModeRefusals shows the opposite order for a modify.
        QTest::newRow("duplicate before limit when adding")
            << 1 << "P99" << "张三" << ok << "A1:f:;A2::g;A3" << -1 << kTaken;
    }
    void addModeRefusals()
    {
        QFETCH(int, mode);
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, member);
        QFETCH(QString, ticks);
        QFETCH(int, maxEvents);
        QFETCH(QString, message);
        Opener op(mode, "C1", AviationColumns());
        // Overridden only for the limit-0 rows; -1 keeps the limit the opener set for C1.
        if (maxEvents >= 0)
            op.ctx.CategoryMaxEvents = maxEvents;
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        Type(d, number, name, member);
        TickAll(d, ticks);
        // Only the checks run, so nothing is written and init's rows stay untouched for the next
        // data row.
        QCOMPARE(CheckAthleteEntry(op.ctx, d.CollectEntryState(), QDate::currentDate().year()), message);
    }

    // Modes 2 and 4 edit P01. Keeping his own number skips the duplicate test, and a changed
    // number is looked up: u2's P99 is refused and P50 is free. In a modify the event limit is
    // checked before the duplicate number, so ticking A3 beside P01's A1 and A2 gives three
    // counted events and that message wins over P99.
    void modifyModeRefusals_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("untick");
        QTest::addColumn<QString>("ticks");
        QTest::addColumn<QString>("message");
        // An emptied name or number in a modify gets its own message, not the one the add modes
        // give.
        QTest::newRow("name emptied") << 2 << "P01" << "" << "" << "" << "参赛证号及姓名必须填写！";
        QTest::newRow("number emptied") << 4 << "" << "王芳" << "" << "" << "参赛证号及姓名必须填写！";
        QTest::newRow("all unticked") << 2 << "P01" << "王芳" << "A1,A2" << "" << "请至少选择一个项目！";
        QTest::newRow("remark emptied on a kept event")
            << 4 << "P01" << "王芳" << "" << "A1::" << "A1.固定翼 的备注信息必须填写频率";
        QTest::newRow("unchanged number not tested") << 2 << "P01" << "王芳" << "" << "B1" << "";
        QTest::newRow("changed number tested") << 4 << "P99" << "王芳" << "" << "" << kTaken;
        QTest::newRow("changed to a free number") << 2 << "P50" << "王芳" << "" << "" << "";
        QTest::newRow("limit before duplicate when modifying")
            << 2 << "P99" << "王芳" << "" << "A3" << kLimit2;
    }
    void modifyModeRefusals()
    {
        QFETCH(int, mode);
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, untick);
        QFETCH(QString, ticks);
        QFETCH(QString, message);
        Opener op(mode, "C1", AviationColumns());
        // Choosing P01's list row makes the dialog open with his stored number, name, A1 and A2,
        // so untick and ticks act on top of them.
        op.Choose(ListP01(op));
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        // The boxes are set directly rather than through Type, so an empty value really empties
        // what the dialog filled from the stored rows.
        Child<QLineEdit>(d, "参赛者号_编辑框1")->setText(number);
        Child<QLineEdit>(d, "姓名_编辑框2")->setText(name);
        // untick is comma-separated; an empty string unticks nothing.
        for (const QString& code : untick.split(',', Qt::SkipEmptyParts))
            SetEvent(d, code, false);
        TickAll(d, ticks);
        QCOMPARE(CheckAthleteEntry(op.ctx, d.CollectEntryState(), QDate::currentDate().year()), message);
    }

    // A member number stands for one person in every category and unit: a
    // save is refused when another athlete (of any unit, in any category)
    // holds its member number under another name or sex, naming that athlete
    // (and his category when it is another), or when the number's member row
    // names another person; the box says that nothing was saved. The same
    // person under a second participant number or in another category, an
    // athlete's own rows, a member row that leaves the sex unknown and empty
    // member numbers are no reason. Nothing of a refused save is written.
    void memberNumberStandsForOnePerson_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("number");   // modify: P02 renumbered (or not) to it
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("female");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("stored");   // before the save
        QTest::addColumn<QString>("message");
        // P01's member number from LoadTeam; most rows reuse it so the save collides with 王芳
        // (female, in C1).
        const QString wang = QStringLiteral("110101201001011234");   // P01 王芳, 女, in C1
        // %1 takes the category phrase, which is empty when the holder is in the category being
        // saved. %2 takes the tail saying nothing was saved, which differs between add and modify.
        const QString held = QStringLiteral("该会员编号（身份证号）已被%1参赛证号为P01的运动员王芳（女）使用，"
                                            "同一会员编号只能是同一人，请查看！%2");
        const QString add = QStringLiteral("未保存任何项目！"), modify = QStringLiteral("未保存任何改动！");
        const QString heldByWang = held.arg(QString(), add);
        const QString sun = QStringLiteral("110101201201011234");
        // The member row stores the name with a space and its sex as %1. Typing 孙敏 for a female
        // passes, so the names match with the space ignored, and a member row with an empty sex
        // refuses no sex.
        const QString memberSun = "INSERT INTO wlh_hyb (hyh,hyxz,xm,xb) VALUES ('" + sun + "','个人会员','孙 敏','%1');";
        const QString memberRow =
            QStringLiteral("该会员编号（身份证号）已登记为会员孙 敏（女）的会员编号，同一会员编号只能是同一人，请查看！") + add;
        // Within C1, another name, another sex or another unit under 王芳's number all get the
        // message without a category phrase. u2 typing the same name and sex is saved, because one
        // person may hold a second participant number.
        QTest::newRow("add, another name") << 1 << "u1" << "C1" << "P7" << "李四" << true << wang << "" << heldByWang;
        QTest::newRow("add, another sex") << 3 << "u1" << "C1" << "P7" << "王芳" << false << wang << "" << heldByWang;
        QTest::newRow("add, another unit") << 1 << "u2" << "C1" << "P7" << "李四" << true << wang << "" << heldByWang;
        QTest::newRow("add, the same person again") << 1 << "u2" << "C1" << "P7" << "王芳" << true << wang << ""
                                                    << "报名成功";
        // From C3 or C2 the holder is in C1, so the message names that category. The same person
        // under P01 in C3 is saved.
        QTest::newRow("add, another category")
            << 1 << "u1" << "C3" << "P7" << "李四" << true << wang << "" << held.arg(QStringLiteral("模型类别C1中"), add);
        QTest::newRow("add, another category and unit, another sex")
            << 3 << "u2" << "C2" << "P01" << "王芳" << false << wang << "" << held.arg(QStringLiteral("模型类别C1中"), add);
        QTest::newRow("add, the same person in another category")
            << 1 << "u1" << "C3" << "P01" << "王芳" << true << wang << "" << "报名成功";
        QTest::newRow("add, member row of another name") << 1 << "u1" << "C3" << "P7" << "李四" << true << sun
                                                         << memberSun.arg("女") << memberRow;
        QTest::newRow("add, member row of another sex") << 3 << "u1" << "C3" << "P7" << "孙敏" << false << sun
                                                        << memberSun.arg("女") << memberRow;
        QTest::newRow("add, member row of the same person")
            << 1 << "u1" << "C3" << "P7" << "孙敏" << true << sun << memberSun.arg("女") << "报名成功";
        QTest::newRow("add, member row without a sex")
            << 3 << "u1" << "C3" << "P7" << "孙敏" << false << sun << memberSun.arg("") << "报名成功";
        // Empty member numbers never collide, not even with Q1's empty one in C2.
        QTest::newRow("add, empty member numbers") << 1 << "u1" << "C2" << "P7" << "李四" << true << "" << ""
                                                   << "报名成功";
        // In a modify, P02 taking 王芳's number is refused whether or not he is renumbered. Renaming
        // him under his own number passes, because his rows in the category being saved are not
        // counted. His row in C3 under the old name is treated as another athlete, so the rename
        // is refused there.
        QTest::newRow("modify, taking another's number")
            << 2 << "u1" << "C1" << "P02" << "赵六" << false << wang << "" << held.arg(QString(), modify);
        QTest::newRow("modify, renumbered and taking it")
            << 4 << "u1" << "C1" << "P03" << "赵六" << false << wang << "" << held.arg(QString(), modify);
        QTest::newRow("modify, own number, renamed")
            << 2 << "u1" << "C1" << "P02" << "赵小六" << false << "110101201101011234" << "" << "修改成功";
        QTest::newRow("modify, own number held in another category under the old name")
            << 2 << "u1" << "C1" << "P02" << "赵小六" << false << "110101201101011234"
            << "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,hyh,zb,lbdm,mxxm,user3) VALUES "
               "('u1','赵六','男','P02','110101201101011234',32,'C3','R1',0);"
            << QStringLiteral("该会员编号（身份证号）已被模型类别C3中参赛证号为P02的运动员赵六（男）使用，"
                              "同一会员编号只能是同一人，请查看！") + modify;
    }
    void memberNumberStandsForOnePerson()
    {
        QFETCH(int, mode);
        QFETCH(QString, account);
        QFETCH(QString, category);
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(bool, female);
        QFETCH(QString, member);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        // An athlete of C2 without a member number (not a members-only
        // category).
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,hyh,zb,lbdm,mxxm,user3) VALUES "
            "('u1','钱七','男','Q1','',32,'C2','H1',0);") + stored));
        // Snapshots taken after the setup, so a refused save can be shown to leave both tables
        // exactly as they were.
        const QStringList before = TestDb::Rows("select * from wlh_xsbm order by yhm,lbdm,sfzh,mxxm");
        const QStringList membersBefore = TestDb::Rows("select hyh,xm from wlh_hyb order by hyh");
        const bool add = mode == 1 || mode == 3;
        ScopedResponder answers;
        // Only C1 gets the aviation event columns; other categories open with none. The account
        // argument makes the dialog act for that unit.
        Opener op(mode, category, category == QLatin1String("C1") ? AviationColumns() : QList<EventColumn>{},
                  account);
        if (!add) {
            // Every modify row edits P02 (赵六, male), which is why female is false in those rows.
            const int row = op.AddAthleteRow("P02", "赵六");
            op.Choose(row);
        }
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        Child<QLineEdit>(d, "参赛者号_编辑框1")->setText(number);
        Child<QLineEdit>(d, "姓名_编辑框2")->setText(name);
        Child<QLineEdit>(d, "会员编号_编辑框1")->setText(member);
        // Here 单选框2 is the female choice and 单选框1 the male one.
        QTest::mouseClick(Child<QRadioButton>(d, female ? "单选框2" : "单选框1"), Qt::LeftButton);
        // An add ticks the first event of the dialog's table, so each add has exactly one event.
        // The remark r covers A1's required remark in C1.
        if (add)
            SetEvent(d, Child<QTableWidget>(d, "高级表格1")->item(0, 0)->text(), true, "r");
        // Clicking 按钮1 runs the whole save: checks, writes, boxes and the dialog's accept.
        QTest::mouseClick(Child<QPushButton>(d, "按钮1"), Qt::LeftButton);
        QCOMPARE(answers->messages(), QStringList{message});
        // Only the two success boxes mean the save went through; any other message is a refusal.
        const bool saved = message == QStringLiteral("报名成功") || message == QStringLiteral("修改成功");
        QCOMPARE(d.result() == QDialog::Accepted, saved);
        if (!saved) {
            // A refused save leaves both tables identical to the snapshots, including the member
            // table that the sync would write.
            QCOMPARE(TestDb::Rows("select * from wlh_xsbm order by yhm,lbdm,sfzh,mxxm"), before);
            QCOMPARE(TestDb::Rows("select hyh,xm from wlh_hyb order by hyh"), membersBefore);
        } else if (!member.isEmpty()) {
            // After a save, every row of that member number in the category carries the typed
            // name. A rename therefore rewrites all of the athlete's rows there, not just one.
            QCOMPARE(TestDb::Scalar("select group_concat(distinct xsxm) from wlh_xsbm where lbdm='" + category
                                    + "' and hyh='" + member + "'"),
                     name);
        }
    }

    // The number check refuses before anything is written. The dialog keeps what was typed and is
    // not accepted, u2's P99 row stays the only one, and the opener's list gains no row.
    void refusalLeavesTheDialogOpenAndWritesNothing()
    {
        ScopedResponder answers;
        Opener op(1, "C1", AviationColumns());
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        Type(d, "P99", "张三", MemberNumberAged(14));
        TickAll(d, "B1");
        QTest::mouseClick(Child<QPushButton>(d, "按钮1"), Qt::LeftButton);
        QCOMPARE(answers->messages(), QStringList{kTaken});
        QCOMPARE(answers->calls.first().icon, Dialogs::Icon::None);
        QCOMPARE(d.result(), 0);
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_xsbm where sfzh='P99'"), QStringLiteral("1"));
        QCOMPARE(op.grid.rowCount(), 0);
        QCOMPARE(Child<QLineEdit>(d, "参赛者号_编辑框1")->text(), QStringLiteral("P99"));
    }

    // Before any check of the form, text its column cannot take is refused by
    // the box's caption (events by code, name and column), with nothing written.
    void typedTextRefusals_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("coach");
        QTest::addColumn<QString>("ticks");
        QTest::addColumn<QString>("message");
        // Each row breaks one box. The NUL member number keeps 18 characters, so the control
        // character is its only fault. The remark has 201 characters, one more than the message
        // allows. The coach's emoji gets the message DbNotGbkMessage builds for that box, not the
        // control-character one.
        const QString member = MemberNumberAged(14);
        const QString control = QStringLiteral("中有换行或其他不能保存的控制字符，请删除后再保存。");
        QTest::newRow("NUL in the name") << "P7" << QStringLiteral("张") + QChar(0) << member << "" << "B1"
                                         << "“姓名”" + control;
        QTest::newRow("line break in the number") << "P7\n" << "张三" << member << "" << "B1"
                                                  << "“参赛证号”" + control;
        QTest::newRow("NUL in the member number") << "P7" << "张三" << member.left(17) + QChar(0) << "" << "B1"
                                                  << "“会员编号”" + control;
        QTest::newRow("emoji in the coach") << "P7" << "张三" << member << QStringLiteral("李😀") << "B1"
                                            << DbNotGbkMessage("辅导员");
        QTest::newRow("remark of 201 characters") << "P7" << "张三" << member << ""
                                                  << "A1:" + QString(201, QLatin1Char('M')) + ":"
                                                  << "“A1.固定翼（备注）”最多只能填写200个字符，请删减后再保存。";
        QTest::newRow("tab in a same-group value") << "P7" << "张三" << member << "" << "A2::同\t组"
                                                   << "“A2.直升机（同组）”" + control;
    }
    void typedTextRefusals()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, member);
        QFETCH(QString, coach);
        QFETCH(QString, ticks);
        QFETCH(QString, message);
        // Taken before the click. The comparison afterwards, together with the empty member table,
        // shows that nothing was written, not even a member row.
        const QStringList before = TestDb::Rows("select * from wlh_xsbm order by yhm,sfzh,mxxm");
        ScopedResponder answers;
        Opener op(1, "C1", AviationColumns());
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        Type(d, number, name, member, coach);
        TickAll(d, ticks);
        QTest::mouseClick(Child<QPushButton>(d, "按钮1"), Qt::LeftButton);
        QCOMPARE(answers->messages(), QStringList{message});
        QCOMPARE(d.result(), 0);
        QCOMPARE(TestDb::Rows("select * from wlh_xsbm order by yhm,sfzh,mxxm"), before);
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_hyb"), QStringLiteral("0"));
    }

    // u1's rows are deleted while the team record keeps csrs=2 and user6=3. The counts read
    // afterwards therefore show that they follow the stored rows, not the old values.
    void addWritesRowsCountsAndTheListRow()
    {
        QVERIFY(TestDb::RunScript(QStringLiteral("DELETE FROM wlh_xsbm WHERE yhm='u1';")));
        ScopedResponder answers;
        Opener op(1, "C1", AviationColumns());
        const QString hyh = MemberNumberAged(14);
        {
            AthleteEntryDialog d(op.ctx);
            op.Follow(d);
            // Spaces typed in the name and coach are removed in the stored rows (张三, 李老师) but kept
            // in the remark (72 MHz). The list row shows the name as typed.
            Type(d, "P1", "张 三", hyh, "李 老师");
            QTest::mouseClick(Child<QRadioButton>(d, "单选框2"), Qt::LeftButton);
            TickAll(d, "A1:72 MHz:;A3:r:g");
            QTest::mouseClick(Child<QPushButton>(d, "按钮1"), Qt::LeftButton);
            QCOMPARE(answers->messages(), QStringList{"报名成功"});
            QCOMPARE(d.result(), int(QDialog::Accepted));
        }
        // StoredEntries joins event, name, sex, member number, remark, same-group value, coach and
        // sequence. The first athlete of the emptied unit gets sequence 0 on both of his rows.
        QCOMPARE(StoredEntries("u1", "C1", "P1"),
                 (QStringList{"A1|张三|女|" + hyh + "|72 MHz||李老师|0", "A3|张三|女|" + hyh + "|r|g|李老师|0"}));
        // The count label shows athletes and events: one athlete with two events.
        QCOMPARE(op.count.text(), QStringLiteral("1人（共2项）"));
        // The stored counts are 1 athlete and 2 entries, replacing the 2/3 that LoadTeam wrote.
        QCOMPARE(TestDb::Scalar("select concat(csrs,'/',user6) from wlh_bmxxb where yhm='u1' and mxlb='C1'"),
                 QStringLiteral("1/2"));
        // Column 0 is the list row's 1-based position, followed by number, name, sex and two
        // further columns the opener fills for the unit.
        QCOMPARE(op.grid.rowCount(), 1);
        QCOMPARE(op.Cell(0, 0) + "|" + op.Cell(0, 1) + "|" + op.Cell(0, 2) + "|" + op.Cell(0, 3) + "|"
                     + op.Cell(0, 4) + "|" + op.Cell(0, 5),
                 QStringLiteral("1|P1|张 三|女|一中|青少年"));
        // A1 with its remark; A2 not entered; A3 with remark and same-group; B1 not entered.
        QCOMPARE(op.EventCells(0), QStringLiteral("√|72 MHz|||√|r|g|"));
        // The athlete became a member owned by the unit.
        QCOMPARE(TestDb::Scalar("select concat(xm,'/',user3) from wlh_hyb where hyh='" + hyh + "'"),
                 QStringLiteral("张三/u1"));

        // A second add on the same opener. The next sequence is 1, the label becomes 2 athletes
        // with 3 events, and the new list row is numbered 2 with only B1's tick, the last event
        // cell.
        answers->clear();
        AthleteEntryDialog second(op.ctx);
        op.Follow(second);
        Type(second, "P2", "李四", MemberNumberAged(15));
        TickAll(second, "B1");
        QTest::mouseClick(Child<QPushButton>(second, "按钮1"), Qt::LeftButton);
        QCOMPARE(answers->messages(), QStringList{"报名成功"});
        QCOMPARE(StoredEntries("u1", "C1", "P2").value(0).section('|', 7), QStringLiteral("1"));
        QCOMPARE(op.count.text(), QStringLiteral("2人（共3项）"));
        QCOMPARE(op.Cell(1, 0), QStringLiteral("2"));
        QCOMPARE(op.EventCells(1), QStringLiteral("|||||||√"));
    }

    // Mode 1 stores the coach with its spaces removed; mode 3 stores it exactly as typed, leading
    // space included.
    void coachSpacesByMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("stored");
        QTest::newRow("registration removes them") << 1 << "李老师";
        QTest::newRow("check-in keeps them") << 3 << " 李 老师";
    }
    void coachSpacesByMode()
    {
        QFETCH(int, mode);
        QFETCH(QString, stored);
        ScopedResponder answers;
        Opener op(mode, "C1", AviationColumns());
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        Type(d, "P3", "张三", MemberNumberAged(14), " 李 老师");
        TickAll(d, "B1");
        EntryDialogState state = d.CollectEntryState();
        // SaveAthleteEntry is called directly with the collected state, so the stored coach is
        // checked without any box or button in between.
        QVERIFY(::SaveAthleteEntry(op.ctx, state, QDate::currentDate().year()));
        QCOMPARE(TestDb::Scalar("select fdy from wlh_xsbm where sfzh='P3'"), stored);
    }

    // The list row of a new athlete carries the number the rows are stored
    // under, so 修改 on that row finds the athlete (and renumbers, not
    // duplicates, it).
    void listRowOfANewAthleteFindsItsRows_data()
    {
        // A space inside the number, spaces around it or an ideographic space (U+3000) are all
        // removed, so both the stored rows and the list row carry P7.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::newRow("space inside") << 1 << "P 7";
        QTest::newRow("spaces around") << 3 << " P7 ";
        QTest::newRow("ideographic space") << 1 << QStringLiteral("P\u30007");
        QTest::newRow("no space") << 3 << "P7";
    }
    void listRowOfANewAthleteFindsItsRows()
    {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        ScopedResponder answers;
        Opener op(mode, "C1", AviationColumns());
        {
            AthleteEntryDialog d(op.ctx);
            op.Follow(d);
            Type(d, typed, "张三", MemberNumberAged(14));
            TickAll(d, "B1");
            QTest::mouseClick(Child<QPushButton>(d, "按钮1"), Qt::LeftButton);
        }
        QCOMPARE(answers->messages(), QStringList{"报名成功"});
        QCOMPARE(op.Cell(0, 1), QStringLiteral("P7"));

        // mode + 1 turns each add mode into its matching modify (1 to 2, 3 to 4), so the second
        // dialog edits the row the first one added.
        op.ctx.EntryDialogMode = mode + 1;
        op.Choose(0);
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        QCOMPARE(Child<QLineEdit>(d, "姓名_编辑框2")->text(), QStringLiteral("张三"));
        // Column 4 of the dialog's event table holds the tick, and EventRow finds B1's row by its
        // code.
        QCOMPARE(Child<QTableWidget>(d, "高级表格1")->item(EventRow(d, "B1"), 4)->checkState(), Qt::Checked);
        Child<QLineEdit>(d, "辅导员_编辑框3")->setText("李老师");
        QTest::mouseClick(Child<QPushButton>(d, "按钮1"), Qt::LeftButton);
        QCOMPARE(answers->messages().last(), QStringLiteral("修改成功"));
        // The LIKE pattern would also match any spaced variant of P7. A single row proves the
        // modify changed the athlete in place rather than adding a second one.
        QCOMPARE(TestDb::Rows("select sfzh,xsxm,mxxm,fdy from wlh_xsbm where yhm='u1' and sfzh like 'P%7'"),
                 QStringList{"P7|张三|B1|李老师"});
    }

    // A modify that renumbers an athlete with score rows, or drops his scored
    // event, is refused with the delete's message; other changes go through.
    void modifyKeepsScoredEntries_data()
    {
        // P01 gets a score row on A1. Renumbering him in either modify mode, or unticking A1, is
        // refused with the delete's message; unticking A2, which has no score, is saved.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("untick");
        QTest::addColumn<QString>("message");
        const QString refused = QStringLiteral("此运动员报名信息中已存在成绩数据,不得删除!");
        QTest::newRow("registration, renumbered") << 2 << "P05" << "" << refused;
        QTest::newRow("check-in, renumbered") << 4 << "P05" << "" << refused;
        QTest::newRow("scored event unticked") << 2 << "P01" << "A1" << refused;
        QTest::newRow("unscored event unticked") << 4 << "P01" << "A2" << "修改成功";
    }
    void modifyKeepsScoredEntries()
    {
        QFETCH(int, mode);
        QFETCH(QString, number);
        QFETCH(QString, untick);
        QFETCH(QString, message);
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "INSERT INTO wlh_cjb (yhm,lbdm,sfzh,mxxm,xsxm,xb,zb,cj1) VALUES ('u1','C1','P01','A1','王芳','女',32,80);")));
        ScopedResponder answers;
        Opener op(mode, "C1", AviationColumns());
        op.Choose(ListP01(op));
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        Child<QLineEdit>(d, "参赛者号_编辑框1")->setText(number);
        if (!untick.isEmpty())
            SetEvent(d, untick, false);
        QTest::mouseClick(Child<QPushButton>(d, "按钮1"), Qt::LeftButton);
        QCOMPARE(answers->messages(), QStringList{message});
        const bool saved = message == QStringLiteral("修改成功");
        // A refusal keeps both of P01's rows, while the accepted save leaves only A1. The score
        // row stays, and no P05 row exists, in every case.
        QCOMPARE(StoredEntries("u1", "C1", "P01").size(), saved ? 1 : 2);
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_cjb where sfzh='P01'"), QStringLiteral("1"));
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_xsbm where sfzh='P05'"), QStringLiteral("0"));
        // Only a successful save writes the count label, so it stays empty after a refusal.
        QCOMPARE(op.count.text(), saved ? QStringLiteral("2人（共2项）") : QString());
    }

    void modifyRenumbersAndChangesOnlyWhatChanged()
    {
        ScopedResponder answers;
        Opener op(2, "C1", AviationColumns());
        op.Choose(ListP01(op));
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        Child<QLineEdit>(d, "参赛者号_编辑框1")->setText("P05");
        Child<QLineEdit>(d, "姓名_编辑框2")->setText("王 小芳");
        QTest::mouseClick(Child<QRadioButton>(d, "单选框1"), Qt::LeftButton);
        SetEvent(d, "A1", true, "80MHz");
        SetEvent(d, "A2", false);
        SetEvent(d, "A3", true, "新");
        // The checks; the locking reads (the category, the number, the
        // athlete's entries and his scores) with the writes; the commit with
        // the member sync.
        const auto trips = DbRoundTripCount();
        QTest::mouseClick(Child<QPushButton>(d, "按钮1"), Qt::LeftButton);
        // Exactly three round trips. Any statement sent on its own would raise this count.
        QCOMPARE(DbRoundTripCount() - trips, 3u);
        QCOMPARE(answers->messages(), QStringList{"修改成功"});
        QCOMPARE(d.result(), int(QDialog::Accepted));

        // P01's member number, which is kept while everything else changes.
        const QString hyh = "110101201001011234";
        // The rows move to P05 with the sequence 5 they had under P01. The name is stored without
        // its space, A1 takes the new remark, A2 is gone and A3 is added, and the coach carries
        // over.
        QCOMPARE(StoredEntries("u1", "C1", "P05"),
                 (QStringList{"A1|王小芳|男|" + hyh + "|80MHz||李老师|5", "A3|王小芳|男|" + hyh + "|新||李老师|5"}));
        QVERIFY(StoredEntries("u1", "C1", "P01").isEmpty());
        QCOMPARE(StoredEntries("u1", "C1", "P02").size(), 1);
        // The dialog's key follows the new number, so another save from the same dialog looks for
        // P05.
        QCOMPARE(d.State().AthleteKey, QStringLiteral("P05"));
        QCOMPARE(op.Cell(0, 1) + "|" + op.Cell(0, 2) + "|" + op.Cell(0, 3), QStringLiteral("P05|王小芳|男"));
        QCOMPARE(op.EventCells(0), QStringLiteral("√|80MHz|||√|新||"));
        // Two athletes: P05 with two events and P02 with one.
        QCOMPARE(op.count.text(), QStringLiteral("2人（共3项）"));
    }

    // Every stored event swapped for a new one: the new row keeps the
    // athlete's sequence number although the rows it was read from go in the
    // same save.
    void modifySwappingEveryEventKeepsTheSequence()
    {
        ScopedResponder answers;
        Opener op(2, "C1", AviationColumns());
        op.Choose(ListP01(op));
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        SetEvent(d, "A1", false);
        SetEvent(d, "A2", false);
        SetEvent(d, "A3", true, "新");
        QTest::mouseClick(Child<QPushButton>(d, "按钮1"), Qt::LeftButton);
        QCOMPARE(answers->messages(), QStringList{"修改成功"});
        // Besides the sequence, the new row keeps the coach and member number that P01's deleted
        // rows held.
        QCOMPARE(StoredEntries("u1", "C1", "P01"),
                 QStringList{"A3|王芳|女|110101201001011234|新||李老师|5"});
    }

    // Both messages say that nothing was saved, one for an add and one for a modify.
    void failedWriteIsReportedAndNothingIsHalfSaved_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("message");
        QTest::newRow("add") << 1 << "报名失败，未保存任何项目！";
        QTest::newRow("modify") << 2 << "修改失败，未保存任何改动！";
    }
    void failedWriteIsReportedAndNothingIsHalfSaved()
    {
        QFETCH(int, mode);
        QFETCH(QString, message);
        // Snapshot taken before the dialog, to show that the failed write leaves every row as it
        // was, including rows inserted before A3 failed.
        const QStringList before = TestDb::Rows("select * from wlh_xsbm order by yhm,sfzh,mxxm");
        ScopedResponder answers;
        Opener op(mode, "C1", AviationColumns());
        if (mode == 2)
            op.Choose(ListP01(op));
        const QString gridBefore = mode == 2 ? op.EventCells(0) : QString();
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        // A new athlete with a member number of his own; 王芳 renamed keeps hers.
        Type(d, mode == 1 ? "P7" : "P08", "改名", mode == 1 ? MemberNumberAged(14) : "110101201001011234", "李老师");
        // The server refuses the A3 row with the remark "x" after the others
        // were written.
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "CREATE TRIGGER refuse_a3 BEFORE INSERT ON wlh_xsbm FOR EACH ROW BEGIN IF NEW.mxxm='A3' AND "
            "NEW.xmpl='x' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; END IF; END")));
        // QCOMPARE returns from the slot when it fails. The guard still drops the trigger, so
        // later slots can write A3 rows.
        const auto dropTrigger =
            qScopeGuard([] { TestDb::RunScript(QStringLiteral("DROP TRIGGER IF EXISTS refuse_a3")); });
        SetEvent(d, "A1", true, "72MHz");
        // In a modify, A2 is unticked too, so the save both deletes and inserts before A3 fails.
        if (mode == 2)
            SetEvent(d, "A2", false);
        SetEvent(d, "A3", true, QStringLiteral("x"));
        QTest::mouseClick(Child<QPushButton>(d, "按钮1"), Qt::LeftButton);
        QCOMPARE(answers->messages(), QStringList{message});
        QCOMPARE(d.result(), 0);
        // The trigger fires after the save's earlier rows were written, so an unchanged table
        // shows the save was rolled back as a whole.
        QCOMPARE(TestDb::Rows("select * from wlh_xsbm order by yhm,sfzh,mxxm"), before);
        // The list and its count label change only after a successful save: a modify keeps P01's
        // row with its old cells, and an add adds no row.
        QVERIFY(op.count.text().isEmpty());
        QCOMPARE(op.grid.rowCount(), mode == 2 ? 1 : 0);
        if (mode == 2) {
            QCOMPARE(op.Cell(0, 1), QStringLiteral("P01"));
            QCOMPARE(op.EventCells(0), gridBefore);
        }
        // Corrected, the same dialog saves.
        answers->clear();
        // Only A3's remark changes. The trigger is still in place but refuses only the remark x.
        SetEvent(d, "A3", true, "ok");
        QTest::mouseClick(Child<QPushButton>(d, "按钮1"), Qt::LeftButton);
        QCOMPARE(answers->messages(), QStringList{mode == 1 ? "报名成功" : "修改成功"});
        // The add (A1 and A3) and the modify (A1 kept, A2 dropped, A3 added) each store two rows
        // under the new number.
        QCOMPARE(StoredEntries("u1", "C1", mode == 1 ? "P7" : "P08").size(), 2);
    }

    // The link breaks once the server has run the save's commit (and the
    // member rows sent with it), before its answer comes back: the athlete is
    // stored, and the user is told only that the save cannot be confirmed,
    // neither that it failed nor that it was saved. The dialog stays as
    // typed; the session works on a new link.
    void saveWhoseCommitAnswerIsLost_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("counts");    // the team's csrs/user6 afterwards
        QTest::addColumn<QString>("members");   // member rows made by the sync
        // The add makes 3 athletes with 4 entries: P01's two, P02's one and the new B1. The modify
        // adds B1 to P01, giving 2 athletes with 4 entries. Member rows appear for each athlete
        // with a member number: three for the add, two for the modify.
        QTest::newRow("registration add") << 1 << "P7" << "3/4" << "3";
        QTest::newRow("registration modify") << 2 << "P01" << "2/4" << "2";
        QTest::newRow("check-in add") << 3 << "P7" << "3/4" << "3";
        QTest::newRow("check-in modify") << 4 << "P01" << "2/4" << "2";
    }
    void saveWhoseCommitAnswerIsLost()
    {
        QFETCH(int, mode);
        QFETCH(QString, number);
        QFETCH(QString, counts);
        QFETCH(QString, members);
        const bool add = mode == 1 || mode == 3;
        CommitCutter cutter;
        // The cutter must open before the opener and dialog exist, and the test stops if it
        // cannot.
        QVERIFY(cutter.Open());
        ScopedResponder answers;
        Opener op(mode, "C1", AviationColumns());
        if (!add)
            op.Choose(ListP01(op));
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        if (add)
            Type(d, number, QStringLiteral("新人"), MemberNumberAged(14));
        SetEvent(d, "B1", true);
        // CutDuring runs the click while the cutter breaks the link; it returns whether the cut
        // happened.
        QVERIFY(cutter.CutDuring([&] { QTest::mouseClick(Child<QPushButton>(d, "按钮1"), Qt::LeftButton); }));
        // The only box is the lost-answer one, with neither a success nor a failure message.
        QCOMPARE(answers->messages(), QStringList{DbTroubleMessage(DbTrouble::Lost)});
        QCOMPARE(d.result(), 0);
        // Without an answer the save is not treated as done: an add shows no list row, and a
        // modify keeps P01's old one.
        QCOMPARE(op.grid.rowCount(), add ? 0 : 1);

        // The add stores the new B1 row; the modify leaves P01 with A1, A2 and B1.
        const QString entries = add ? "1" : "3";
        // ScalarOn reads through the session's own connection, which must work again after the
        // break.
        QCOMPARE(TestDb::ScalarOn(Session::DbConnection,
                                  "select count(*) from wlh_xsbm where yhm='u1' and sfzh='" + number + "'"),
                 entries);
        QCOMPARE(TestDb::ScalarOn(Session::DbConnection,
                                  "select concat(csrs,'/',user6) from wlh_bmxxb where yhm='u1' and mxlb='C1'"),
                 counts);
        QCOMPARE(TestDb::ScalarOn(Session::DbConnection, "select count(*) from wlh_hyb"), members);
        if (add) {
            // Saved again, the athlete is found there.
            answers->clear();
            // Saving the unchanged dialog again meets the stored athlete's number, which shows
            // that the first save landed.
            QTest::mouseClick(Child<QPushButton>(d, "按钮1"), Qt::LeftButton);
            QCOMPARE(answers->messages(), QStringList{"该参赛者编号已存在！"});
        }
    }

    // The dialog of P01 is open while another session deletes him (删除, or
    // 全部删除 and the team's record), maybe lets another unit take his
    // number, or deletes only the team's record; then the dialog saves.
    // Nothing comes back: the save is refused with a true message and the
    // server holds what the other session left, in the same 3 round trips.
    void modifyAfterAnotherSessionsDelete_data()
    {
        QTest::addColumn<QString>("meanwhile");   // "删除", "全部删除", "re-added", "record"
        QTest::addColumn<QString>("number");      // typed into the dialog
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tick");        // an event newly ticked ("" none)
        QTest::addColumn<QString>("message");
        const QString gone = QStringLiteral("该运动员已被删除，修改未保存！");
        // The first rows leave no P01 for the save: he is deleted, or everything of u1 in C1 goes
        // with the record, or his number is reused by u2. The last row removes only the team
        // record while P01 stands, and gets its own message.
        QTest::newRow("删除, renamed only") << "删除" << "P01" << "王芳芳" << "" << gone;
        QTest::newRow("删除, a new event") << "删除" << "P01" << "王芳" << "B1" << gone;
        QTest::newRow("删除, renumbered with a new event") << "删除" << "P05" << "王芳" << "B1" << gone;
        QTest::newRow("全部删除 and the record, a new event") << "全部删除" << "P01" << "王芳" << "B1" << gone;
        QTest::newRow("删除, number re-added by another unit") << "re-added" << "P01" << "王芳" << "B1" << gone;
        QTest::newRow("record deleted, athlete standing")
            << "record" << "P01" << "王芳" << "B1" << QStringLiteral("当前报名信息表已不存在，请重新选择模型类别！");
    }
    void modifyAfterAnotherSessionsDelete()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, tick);
        QFETCH(QString, message);
        ScopedResponder answers;
        Opener op(2, "C1", AviationColumns());
        op.Choose(ListP01(op));
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        Child<QLineEdit>(d, "参赛者号_编辑框1")->setText(number);
        Child<QLineEdit>(d, "姓名_编辑框2")->setText(name);
        if (!tick.isEmpty())
            SetEvent(d, tick, true);

        // The other session uses the same delete functions as the list, after the dialog has
        // already read P01.
        if (meanwhile == "全部删除") {
            QCOMPARE(DeleteAllAthleteEntries("u1", "C1", nullptr, nullptr), AthleteDeleteResult::Deleted);
            QCOMPARE(DeleteEmptyTeamRecord("u1", "C1"), TeamRecordDeleteResult::Deleted);
        } else if (meanwhile == "record") {
            QVERIFY(TestDb::RunScript(QStringLiteral("DELETE FROM wlh_bmxxb WHERE yhm='u1' AND mxlb='C1';")));
        } else {
            QCOMPARE(DeleteAthleteEntries("u1", "C1", "P01", nullptr, nullptr), AthleteDeleteResult::Deleted);
        }
        if (meanwhile == "re-added")
            QVERIFY(TestDb::RunScript(QStringLiteral(
                "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,zb,lbdm,mxxm,user3) VALUES ('u2','新人','男','P01',32,'C1','B1',1);")));
        // Snapshots taken after the other session, so the save is shown to change nothing it left.
        const QStringList before = TestDb::Rows("select * from wlh_xsbm order by yhm,sfzh,mxxm");
        const QStringList records = TestDb::Rows("select * from wlh_bmxxb order by yhm,mxlb");

        const auto trips = DbRoundTripCount();
        QTest::mouseClick(Child<QPushButton>(d, "按钮1"), Qt::LeftButton);
        // Exactly three round trips, the same as the accepted modify in
        // modifyRenumbersAndChangesOnlyWhatChanged.
        QCOMPARE(DbRoundTripCount() - trips, 3u);
        QCOMPARE(answers->messages(), QStringList{message});
        QCOMPARE(d.result(), 0);
        QCOMPARE(TestDb::Rows("select * from wlh_xsbm order by yhm,sfzh,mxxm"), before);
        QCOMPARE(TestDb::Rows("select * from wlh_bmxxb order by yhm,mxlb"), records);
        // The list row and the dialog's key still name P01, so nothing moves to the typed number.
        QCOMPARE(op.Cell(0, 1) + "|" + op.Cell(0, 2), QStringLiteral("P01|王芳"));
        QCOMPARE(d.State().AthleteKey, QStringLiteral("P01"));
    }

    // The link drops before the save's commit is sent (the server runs the
    // transaction's first statements, then nothing answers any more): the
    // server rolls the save back, and the user gets one box that says both
    // what became of the save and why.
    void oneBoxWhenTheLinkDropsBeforeTheCommit_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("failed");
        // The failure line that opens the single box, one for an add and one for a modify.
        QTest::newRow("add") << 1 << "报名失败，未保存任何项目！";
        QTest::newRow("modify") << 2 << "修改失败，未保存任何改动！";
    }
    void oneBoxWhenTheLinkDropsBeforeTheCommit()
    {
        QFETCH(int, mode);
        QFETCH(QString, failed);
        // Read on the test's own connection before the cutter opens, and compared again after the
        // block has closed the cutter and the dialog.
        const QStringList before = TestDb::Rows("select * from wlh_xsbm order by yhm,sfzh,mxxm");
        {
            CommitCutter cutter;
            QVERIFY(cutter.Open());
            ScopedResponder answers;
            Opener op(mode, "C1", AviationColumns());
            if (mode == 2)
                op.Choose(ListP01(op));
            AthleteEntryDialog d(op.ctx);
            op.Follow(d);
            if (mode == 1)
                Type(d, "P7", QStringLiteral("新人"), MemberNumberAged(14));
            SetEvent(d, "B1", true);
            // The outage is tied to the start transaction statement, which the save sends before
            // its writes.
            QVERIFY(cutter.ArmOutage(QStringLiteral("start transaction")));
            QVERIFY(cutter.CutDuring([&] { QTest::mouseClick(Child<QPushButton>(d, "按钮1"), Qt::LeftButton); },
                                     QString()));
            // The failure line and the unreachable reason are joined by a newline in one message,
            // and the responder is called exactly once.
            QCOMPARE(answers->messages(),
                     QStringList{failed + "\n" + DbTroubleMessage(DbTrouble::Unreachable)});
            QCOMPARE(answers->calls.size(), 1);
            QCOMPARE(d.result(), 0);
        }
        // Read after the block, with the cutter gone: the rolled-back transaction left the table
        // unchanged.
        QCOMPARE(TestDb::Rows("select * from wlh_xsbm order by yhm,sfzh,mxxm"), before);
    }

    // The writes of an add travel together and the member sync rides with
    // the commit: at most 4 round trips, and the sync still does its work
    // when the unit has no team record (nothing to read the counts from); when
    // the server refuses the member row, the dues statement goes alone and
    // makes no dues row without its member.
    void memberSyncAfterAnAdd_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<QStringList>("dues");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("stored");
        // There are three cases. With nothing in the way, the sync makes a member row owned by u1
        // and one dues row. If another session deletes the team record, the save is refused. A
        // trigger that refuses member rows lets the save stand with its two entries but leaves
        // both the member and dues tables empty.
        const QString born2010 = QStringLiteral("110101201001015678");
        const QStringList dues{born2010 + "|2024|50"};
        const QString saved = QStringLiteral("报名成功");
        QTest::newRow("member and dues missing") << QString() << QStringList{born2010 + "|新会员|u1"} << dues << saved
                                                 << 2;
        // The team record deleted meanwhile: the save finds it gone under the
        // category's lock and stores nothing, neither entries nor members.
        QTest::newRow("team record gone") << "DELETE FROM wlh_bmxxb WHERE yhm='u1' AND mxlb='C1'" << QStringList{}
                                          << QStringList{}
                                          << QStringLiteral("当前报名信息表已不存在，请重新选择模型类别！") << 0;
        QTest::newRow("member row refused")
            << "CREATE TRIGGER refuse_member BEFORE INSERT ON wlh_hyb FOR EACH ROW "
               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'"
            << QStringList{} << QStringList{} << saved << 2;
    }
    void memberSyncAfterAnAdd()
    {
        QFETCH(QString, setup);
        QFETCH(QStringList, members);
        QFETCH(QStringList, dues);
        QFETCH(QString, message);
        QFETCH(int, stored);
        const QString hyh = QStringLiteral("110101201001015678");   // 14 in 2024: dues of 50
        // The unit's other athletes would become members too.
        QVERIFY(TestDb::RunScript(QStringLiteral("DELETE FROM wlh_xsbm WHERE yhm='u1';")));
        // The guard drops the trigger whichever row ran, so it never outlives this test.
        const auto dropTrigger =
            qScopeGuard([] { TestDb::RunScript(QStringLiteral("DROP TRIGGER IF EXISTS refuse_member")); });
        ScopedResponder answers;
        Opener op(1, "C1", AviationColumns());
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        // 新会员 is the name the member row is expected to carry, owned by u1.
        Type(d, "P5", "新会员", hyh);
        TickAll(d, "A1:72MHz:;B1");
        // Another session meanwhile (the team record deleted after the dialog read it).
        if (!setup.isEmpty())
            QVERIFY(TestDb::RunScript(setup));
        const auto trips = DbRoundTripCount();
        QTest::mouseClick(Child<QPushButton>(d, "按钮1"), Qt::LeftButton);
        // At most four round trips for an add that writes two entries and runs the member sync.
        QVERIFY(DbRoundTripCount() - trips <= 4);
        QCOMPARE(answers->messages(), QStringList{message});
        QCOMPARE(StoredEntries("u1", "C1", "P5").size(), stored);
        QCOMPARE(TestDb::Rows("select concat(hyh,'|',xm,'|',user3) from wlh_hyb"), members);
        QCOMPARE(TestDb::Rows("select concat(hyh,'|',jfnd,'|',jfbz) from wlh_hyjf"), dues);
    }

    // Another session holds a row of the new athlete's member number (the
    // member row, read for update or being inserted, or his dues row being
    // inserted) past the server's lock wait: the save answers after that one
    // wait. The member row is read under lock by the save's own check, which
    // fails and stores nothing; the dues row is the sync's after the commit,
    // which waits once and stops: the save stands, and the next sync (the
    // dues window's opening) makes the dues row once the other session is done.
    void saveAnsweredAfterOneWait_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QStringList>("dues");   // after the next sync
        const QString hyh = QStringLiteral("110101201001015678");
        // In the first two rows the save is refused and stores nothing. In the dues row the save
        // stands with its two entries, and only the later sync makes the dues row.
        QTest::newRow("member row read for update")
            << "select * from wlh_hyb where hyh='" + hyh + "' for update" << "报名失败，未保存任何项目！" << 0
            << QStringList{};
        QTest::newRow("member row being inserted")
            << "insert into wlh_hyb (hyh,hyxz,xm) values ('" + hyh + "','个人会员','新会员')"
            << "报名失败，未保存任何项目！" << 0 << QStringList{};
        QTest::newRow("dues row being inserted")
            << "insert into wlh_hyjf (hyh,jfnd,jfbz) values ('" + hyh + "',2024,50)" << "报名成功" << 2
            << QStringList{hyh + "|2024|50"};
    }
    void saveAnsweredAfterOneWait()
    {
        QFETCH(QString, held);
        QFETCH(QString, message);
        QFETCH(int, stored);
        QFETCH(QStringList, dues);
        const QString hyh = QStringLiteral("110101201001015678");   // 14 in 2024: dues of 50
        QVERIFY(TestDb::RunScript(QStringLiteral("DELETE FROM wlh_xsbm WHERE yhm='u1';")));
        // Only the for-update row needs an existing member row to lock; the insert rows create
        // their own.
        if (held.contains(QStringLiteral("for update")))
            QVERIFY(TestDb::RunScript("INSERT INTO wlh_hyb (hyh,hyxz,xm,user3) VALUES ('" + hyh
                                      + "','个人会员','新会员','u1');"));
        ScopedResponder answers;
        Opener op(1, "C1", AviationColumns());
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        Type(d, "P5", "新会员", hyh);
        TickAll(d, "A1:72MHz:;B1");
        ObstacleRun run;
        {
            // Both objects live only for the click. The short lock wait on the session's
            // connection bounds how long the save waits, and HeldLock runs held in another
            // session.
            const ShortLockWait wait(Session::DbConnection, kObstacleLockWaitSeconds);
            HeldLock other(held);
            QVERIFY(wait.ok() && other.ok());
            QElapsedTimer took;
            took.start();
            QTest::mouseClick(Child<QPushButton>(d, "按钮1"), Qt::LeftButton);
            // Time of the click alone, which answeredAfterOneWait judges; it is printed if that
            // check fails.
            run.ms = took.elapsed();
        }
        QVERIFY2(run.answeredAfterOneWait(), qPrintable(QString::number(run.ms)));
        QCOMPARE(answers->messages(), QStringList{message});
        QCOMPARE(StoredEntries("u1", "C1", "P5").size(), stored);
        // No dues row yet in any case, not even where the save went through.
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_hyjf"), QStringLiteral("0"));
        // The other session is done: the next sync makes what is missing.
        SyncMembersAfterEntry(op.ctx);
        QCOMPARE(TestDb::Rows("select concat(hyh,'|',jfnd,'|',jfbz) from wlh_hyjf"), dues);
    }

    // The row the dialog writes into the registration list is the row the
    // list shows for that athlete when it is filled again.
    void listRowMatchesTheRefilledList()
    {
        // The opener starts with no event columns. BuildEntryGridHeader adds C1's columns for zb
        // 32, and FillEntryGrid lists u1's athletes.
        ScopedResponder answers;
        Opener op(1, "C1", {});
        QVERIFY(BuildEntryGridHeader(&op.grid, "C1", 32, &op.ctx.Maps));
        QVERIFY(FillEntryGrid(&op.grid, "u1", "C1", 1, op.ctx.Maps));
        QCOMPARE(op.grid.rowCount(), 3);   // headings, P01, P02
        {
            AthleteEntryDialog d(op.ctx);
            op.Follow(d);
            Type(d, "P3", "张三", MemberNumberAged(14));
            TickAll(d, "A1:72MHz:;A3:r:g;B1");
            QTest::mouseClick(Child<QPushButton>(d, "按钮1"), Qt::LeftButton);
        }
        // The same opener switches to modify mode. Row 1 is still P01 because the added athlete
        // went to the end.
        op.ctx.EntryDialogMode = 2;
        op.Choose(1);   // P01
        {
            AthleteEntryDialog d(op.ctx);
            op.Follow(d);
            Child<QLineEdit>(d, "参赛者号_编辑框1")->setText("P04");
            SetEvent(d, "A1", true, "80MHz");
            SetEvent(d, "A2", false);
            // A3 gets only a same-group value, so its remark cell must be empty in both lists.
            SetEvent(d, "A3", true, "", "组");
            QTest::mouseClick(Child<QPushButton>(d, "按钮1"), Qt::LeftButton);
        }
        QCOMPARE(answers->messages(), (QStringList{"报名成功", "修改成功"}));

        QTableWidget refilled;
        EntryGridMaps maps;
        QVERIFY(BuildEntryGridHeader(&refilled, "C1", 32, &maps));
        QVERIFY(FillEntryGrid(&refilled, "u1", "C1", 1, maps));
        QCOMPARE(refilled.rowCount(), op.grid.rowCount());
        QCOMPARE(refilled.columnCount(), op.grid.columnCount());
        // Row 0 holds the headings and is skipped. Each cell's text is compared with its position
        // attached, so a failure names the cell.
        for (int r = 1; r < refilled.rowCount(); ++r)
            for (int c = 0; c < refilled.columnCount(); ++c) {
                const QTableWidgetItem* want = refilled.item(r, c);
                const QTableWidgetItem* got = op.grid.item(r, c);
                const QString where = QString("row %1 column %2").arg(r).arg(c);
                QCOMPARE((got ? got->text() : QString()) + " @" + where,
                         (want ? want->text() : QString()) + " @" + where);
                // Flags and alignment are compared only where both cells exist and show text.
                if (got && want && !got->text().isEmpty()) {
                    QCOMPARE(got->flags(), want->flags());
                    QCOMPARE(got->textAlignment(), want->textAlignment());
                }
            }
    }

    // Quotes and a backslash in the number, name, coach and remark are stored exactly as typed.
    void typedQuotesAreStoredAsTyped()
    {
        QVERIFY(TestDb::RunScript(QStringLiteral("DELETE FROM wlh_xsbm WHERE yhm='u1';")));
        ScopedResponder answers;
        Opener op(1, "C1", AviationColumns());
        const QString name = QStringLiteral("O'Neil\\");
        {
            AthleteEntryDialog d(op.ctx);
            op.Follow(d);
            Type(d, "P'1", name, MemberNumberAged(14), "a'b");
            TickAll(d, "A1:7'2:");
            QTest::mouseClick(Child<QPushButton>(d, "按钮1"), Qt::LeftButton);
            QCOMPARE(answers->messages(), QStringList{"报名成功"});
        }
        QCOMPARE(TestDb::Rows("select sfzh,xsxm,xmpl,fdy from wlh_xsbm where yhm='u1'"),
                 QStringList{"P'1|" + name + "|7'2|a'b"});

        // Changing the athlete finds the rows by that number.
        answers->clear();
        Opener again(2, "C1", AviationColumns());
        // A new opener in modify mode finds the athlete by the quoted number.
        again.Choose(again.AddAthleteRow("P'1", name));
        AthleteEntryDialog m(again.ctx);
        again.Follow(m);
        QCOMPARE(Child<QLineEdit>(m, "姓名_编辑框2")->text(), name);
        SetEvent(m, "A1", true, "9'9");
        QTest::mouseClick(Child<QPushButton>(m, "按钮1"), Qt::LeftButton);
        QCOMPARE(answers->messages(), QStringList{"修改成功"});
        // The quote is doubled only inside this SQL literal; the stored value has a single one.
        QCOMPARE(TestDb::Scalar("select xmpl from wlh_xsbm where sfzh='P''1'"), QStringLiteral("9'9"));
    }
};

QTEST_MAIN(TestEntrySave)
#include "test_entry_save.moc"
