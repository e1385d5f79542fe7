// Every action that runs its transaction again after a lock conflict, each
// made to lose a real deadlock on its first run. A second connection changes
// many rows of its own (so that the server ends the action's smaller
// transaction, not its own), then holds a lock the action will need; once the
// action waits for it, the second connection asks for a lock the action
// already holds. The server ends the action's transaction; the action must
// run it again and the server must then hold its result.

#include "common/db/session.h"
#include "membership/member_queries.h"
#include "ranking/composite_scores.h"
#include "ranking/event_ranking.h"
#include "ranking/score_corrections.h"
#include "ranking/score_resets.h"
#include "ranking/team_ranking.h"
#include "registration/athlete_import.h"
#include "registration/entry_save.h"
#include "registration/member_dues.h"
#include "registration/team_record.h"
#include "scoring/console_queries.h"
#include "scoring/score_upload.h"
#include "tests/concurrency/dues_rows.h"
#include "tests/concurrency/new_athlete.h"
#include "tests/export/xls_tools.h"
#include "tests/support/held_write.h"
#include "tests/support/testdb.h"

#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <functional>
#include <thread>

namespace {

// Category C1: unit u1 with athletes A1 (E1, E2) and A2 (E1), unit u2 with
// a team record and no athletes, unit u3 with athlete C7 (E1) and his score.
// Category R1, event E1: one scored athlete in each of the units r1 to r5,
// with composite scores, places and team sums; r1's team record names
// designated unit N. Member 110101200801010022 stands; members ...044 and
// ...055 stand with unpaid dues of 2026. `ballast` is the second
// connection's own weight.
const char* kFixture =
    "INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,qsrq,jsrq,zdxzxm,hyz) VALUES "
    " ('C1','航空模型','Y','2026-01-01','2026-12-31',5,'N'),('R1','车辆模型','Y','2026-01-01','2026-12-31',5,'N');"
    "INSERT INTO wlh_mxxm (lbdm,lbmc,mxxm,xmmc,xmdyzb,ljxzxm,cjs,cjbt,cjgs,pmfs,pmfs1,pmfs2,jjbl1,jjbl2,jjbl3) VALUES "
    " ('C1','航空模型','E1','手掷',32,'Y','1','成绩','cj1','cj11 desc',1,1,10,30,60),"
    " ('C1','航空模型','E2','弹射',32,'Y','1','成绩','cj1','cj11 desc',1,1,10,30,60),"
    " ('R1','车辆模型','E1','赛车',32,'Y','1','成绩|总分','cj1+1','cj11 desc',1,1,10,30,60);"
    "INSERT INTO wlh_bmxxb (yhm,mxlb,xx,zb,csrs,user6,dddw) VALUES ('u1','C1','一中',32,2,3,''),"
    " ('u2','C1','二中',32,0,0,''),('u3','C1','三中',32,1,1,''),('r1','R1','一队',32,1,1,'N');"
    "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,zb,lbdm,mxxm,user3) VALUES "
    " ('u1','张三','男','A1',32,'C1','E1',0),('u1','张三','男','A1',32,'C1','E2',0),"
    " ('u1','李四','女','A2',32,'C1','E1',1),('u3','王五','男','C7',32,'C1','E1',0);"
    "INSERT INTO wlh_cjb (yhm,xsxm,xb,sfzh,zb,lbdm,mxxm,cj1,sfyx) VALUES ('u3','王五','男','C7',32,'C1','E1',70,'N');"
    "INSERT INTO wlh_cjb (yhm,xsxm,xb,sfzh,zb,lbdm,mxxm,cj1,cj11,pm,ttmch,sfyx) VALUES "
    " ('r1','甲','男','S1',32,'R1','E1',50,100,3,3,'Y'),('r2','乙','男','S2',32,'R1','E1',40,80,4,4,'Y'),"
    " ('r3','丙','男','S3',32,'R1','E1',60,120,2,2,'Y'),('r4','丁','男','S4',32,'R1','E1',30,60,5,5,'Y'),"
    " ('r5','戊','男','S5',32,'R1','E1',70,140,1,1,'Y');"
    "INSERT INTO wlh_hyb (hyh,hyxz,xm,xb) VALUES ('110101200801010022','1','老会员','男'),"
    " ('110101200801010044','1','退会员','女'),('110101200801010055','1','缴费员','男');"
    "INSERT INTO wlh_hyjf (hyh,jfnd,jfbz,jfcs,jfje) VALUES ('110101200801010044',2026,100,0,0),"
    " ('110101200801010055',2026,100,0,0);"
    "CREATE TABLE ballast (id int primary key, v int not null default 0) ENGINE=InnoDB;"
    "INSERT INTO ballast (id) WITH RECURSIVE n (i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 59) "
    "SELECT a.i * 60 + b.i FROM n a, n b;";

// The entry dialog as it saves: an add of athlete N1 in E1 for u1, or a
// modify that renames A1 and keeps his events.
bool saveNewAthlete()
{
    EntryDialogState st = NewAthleteInE1(QStringLiteral("N1"), QStringLiteral("一中"));
    return WriteAthleteEntry(C1EntryDialog(1, QStringLiteral("u1"), QStringLiteral("u1")), st, nullptr, nullptr);
}

bool renameAthlete()
{
    const EntryDialogContext cx = C1EntryDialog(2, QStringLiteral("u1"), QStringLiteral("u1"));
    EntryDialogState st;
    st.AthleteKey = st.LoadedNumber = st.CurrentNumber = st.NumberBox = QStringLiteral("A1");
    st.CurrentName = st.NameBox = QStringLiteral("张三丰");
    st.ChosenSex = QStringLiteral("男");
    for (const QString event : {"E1", "E2"}) {
        EntryEventRow row;
        row.Code = row.Name = row.LoadedSelection = row.CurrentSelection = event;
        row.Ticked = true;
        st.Rows << row;
    }
    return WriteAthleteEntry(cx, st, nullptr, nullptr);
}

TeamRecordForm teamForm()
{
    TeamRecordForm f;
    f.Unit = QStringLiteral("九中");
    f.DesignatedUnit = QStringLiteral("M");
    for (QString& lodging : f.Lodging)
        lodging = QStringLiteral("0");
    return f;
}

bool importAthletes()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("u1.xls"));
    QJsonArray rows{XlsTools::Row({"序号", "参赛编号", "姓名", "性别", "身份证号", "辅导教师", "项目", "频率",
                                   "同组备注"})};
    rows.append(XlsTools::Row({"", "B7", "赵六", "男", "", "", "E1", "", ""}));
    rows.append(XlsTools::Row({"", "B8", "钱七", "女", "", "", "E2", "", ""}));
    if (!dir.isValid() || !XlsTools::XlwtWrite(file, {{"Sheet1", rows}}))
        return false;
    const AthleteImportResult r =
        ImportEntriesWorker(Session::DbConnection, {QStringLiteral("u1"), QStringLiteral("C1"), 32, file});
    return r.outcome == AthleteImportResult::Outcome::Imported && r.inserted == 2;
}

bool uploadScores()
{
    ScoreUploadInput in;
    in.scoreCount = 1;
    in.categoryCode = QStringLiteral("C1");
    in.eventCode = QStringLiteral("E1");
    in.userName = QStringLiteral("judge");
    in.serverNow = QDateTime(QDate(2026, 5, 1), QTime(9, 0));
    in.rows << ScoreUploadRow{1, "u1", "张三", "男", "A1", "青少年", {"81"}}
            << ScoreUploadRow{2, "u1", "李四", "女", "A2", "青少年", {"82"}};
    return ScoreUploadMessages(UploadScoresWorker(Session::DbConnection, in)) == QStringList{"上传成功（2)"};
}

bool consoleRound()
{
    QString message;
    return ConsoleStoreRound(Session::DbConnection, {"u3", "C1", "E1", "C7", "王五", "男", 32}, {{1, "91"}}, "judge",
                             &message)
           && message == QStringLiteral("成功");
}

bool importMembers()
{
    const QList<NewMember> members{{"110101200801010011", "新甲", "男"}, {"110101200801010033", "新乙", "女"}};
    const MemberImportCount c = ImportMemberRecords(Session::DbConnection, members);
    return c.Imported == 2 && c.Present == 0 && !c.LinkBroken && !c.FateUnknown;
}

bool payDues()
{
    const PaymentUpload paid = UploadPayments(
        Session::DbConnection, {DuesRowOwing("110101200801010055", QStringLiteral("缴费员"), "C1", "E1", 60)}, "u1",
        QStringLiteral("现金"), QString());
    return paid.outcome == PaymentUpload::Outcome::Uploaded && PaymentUploadMessage(paid) == QStringLiteral("上传成功！");
}

struct RetriedAction {
    QString name;
    // What the second connection locks first: something the action needs
    // late in its transaction.
    QString held;
    // What it asks for once the action waits: something the action has
    // locked by then.
    QString then;
    // Runs the action on the session's connection; true when it says it is done.
    std::function<bool()> run;
    // What the server holds afterwards, and what it must be.
    QString check;
    QString expected;
};

const QString kTeamU1 = QStringLiteral("select yhm from wlh_bmxxb where yhm='u1' and mxlb='C1' for update");
const QString kCategories = QStringLiteral("select lbdm from wlh_mxlb for update");
const QString kEntriesU1 = QStringLiteral("select sfzh from wlh_xsbm where yhm='u1' for update");
// The record of the designated-unit index behind the gap where a record of
// C1 with unit M goes, and that gap.
const QString kUnitGap =
    QStringLiteral("select yhm from wlh_bmxxb force index (bmxxb_mxlb) where mxlb='R1' and dddw='N' for update");
const QString kR3 = QStringLiteral("select yhm from wlh_cjb where yhm='r3' for update");
const QString kEventR1 = QStringLiteral("select yhm from wlh_cjb where lbdm='R1' and mxxm='E1' for update");
// r3's score row read under a shared lock: a write of that row alone then
// waits, and the other connection's own write of it meets the waiting one.
const QString kR3Shared = QStringLiteral("select yhm from wlh_cjb where yhm='r3' lock in share mode");
const QString kCountsU1 = QStringLiteral("select concat(csrs,'/',user6) from wlh_bmxxb where yhm='u1'");

QList<RetriedAction> retriedActions()
{
    return {
        {"athlete save, add", kTeamU1, kCategories, saveNewAthlete,
         "select concat(group_concat(sfzh order by sfzh),' ',(" + kCountsU1
             + ")) from (select distinct sfzh from wlh_xsbm where yhm='u1') a",
         "A1,A2,N1 3/4"},
        {"athlete save, modify", kTeamU1, kCategories, renameAthlete,
         "select group_concat(xsxm order by mxxm) from wlh_xsbm where sfzh='A1'", "张三丰,张三丰"},
        {"team record insert", kUnitGap,
         "select yhm from wlh_bmxxb where yhm='u9' and mxlb='C1' lock in share mode",
         [] { return InsertTeamRecord("u9", "C1", 32, teamForm(), "7"); },
         "select concat(xx,' ',dddw,' ',yjcsrs) from wlh_bmxxb where yhm='u9'", "九中 M 7"},
        {"team record update", kUnitGap,
         "select yhm from wlh_bmxxb where yhm='u1' and mxlb='C1' lock in share mode",
         [] { return UpdateTeamRecord("u1", "C1", teamForm(), "7") == TeamUpdateResult::Updated; },
         "select concat(xx,' ',dddw,' ',yjcsrs) from wlh_bmxxb where yhm='u1'", "九中 M 7"},
        {"team record delete", "select yhm from wlh_bmxxb where yhm='u2' for update", kCategories,
         [] { return DeleteEmptyTeamRecord("u2", "C1") == TeamRecordDeleteResult::Deleted; },
         "select group_concat(yhm order by yhm) from wlh_bmxxb where mxlb='C1'", "u1,u3"},
        {"athlete delete", kTeamU1, kEntriesU1,
         [] { return DeleteAthleteEntries("u1", "C1", "A2", nullptr, nullptr) == AthleteDeleteResult::Deleted; },
         "select concat(group_concat(distinct sfzh),' ',(" + kCountsU1 + ")) from wlh_xsbm where yhm='u1'", "A1 1/2"},
        {"all athletes delete", kTeamU1, kEntriesU1,
         [] { return DeleteAllAthleteEntries("u1", "C1", nullptr, nullptr) == AthleteDeleteResult::Deleted; },
         "select concat(count(*),' ',(" + kCountsU1 + ")) from wlh_xsbm where yhm='u1'", "0 0/0"},
        {"athlete import", kTeamU1, kCategories, importAthletes,
         "select concat(group_concat(concat(sfzh,mxxm,':',user3) order by user3,sfzh,mxxm),' ',(" + kCountsU1
             + ")) from wlh_xsbm where yhm='u1'",
         "A1E1:0,A1E2:0,A2E1:1,B7E1:2,B8E2:3 4/5"},
        // The score rows of u1 in C1 (none): the gap where the upload's rows go.
        {"score upload", "select yhm from wlh_cjb where yhm='u1' and lbdm='C1' for update", kEntriesU1, uploadScores,
         "select group_concat(concat(sfzh,mxxm,':',cj1) order by sfzh,mxxm) from wlh_cjb where lbdm='C1'",
         "A1E1:81,A2E1:82,C7E1:70"},
        {"console round", "select yhm from wlh_cjb where yhm='u3' and sfzh='C7' for update",
         "select sfzh from wlh_xsbm where yhm='u3' for update", consoleRound,
         "select concat(cj1,sfyx) from wlh_cjb where sfzh='C7'", "91Y"},
        {"composite scores", kR3, kEventR1, [] { return ComputeEventCompositeScores("R1", "E1", nullptr); },
         "select group_concat(cj11 order by yhm) from wlh_cjb where lbdm='R1'", "51,41,61,31,71"},
        {"event ranking", kR3, kEventR1,
         [] {
             const EventRankingResult r = RankEventEntries("R1", "E1", "cj11 desc", 1, 1);
             return r.ok && r.updated == 5;
         },
         "select group_concat(concat(pm,':',jjh) order by yhm) from wlh_cjb where lbdm='R1'", "3:3,4:3,2:2,5:0,1:1"},
        // The button's ranking: by the definition read, in one round trip.
        {"event ranking as defined", kR3, kEventR1,
         [] {
             const EventDefinition held = ReadEventDefinition(Session::DbConnection, "R1", "E1");
             const EventRankingResult r = RankEventAsDefined("R1", "E1", held);
             return r.ok && r.updated == 5;
         },
         "select group_concat(concat(pm,':',jjh) order by yhm) from wlh_cjb where lbdm='R1'", "3:3,4:3,2:2,5:0,1:1"},
        {"team statistics", kR3, kEventR1,
         [] {
             const TeamTotalsResult r = ComputeTeamTotals("R1", "E1", 1, 0, 0, "cj11 desc");
             return r.ok && r.teams == 5;
         },
         "select group_concat(concat(ttpm,':',ttcj1,':',ttmch) order by yhm) from wlh_cjb where lbdm='R1'",
         "1:100:3,1:80:4,1:120:2,1:60:5,1:140:1"},
        {"team ranking", kR3, kEventR1,
         [] {
             const TeamRankingResult r = RankEventTeams("R1", "E1");
             return r.ok && r.updated == 5;
         },
         "select group_concat(concat(ttmc,':',ttjjh) order by yhm) from wlh_cjb where lbdm='R1'",
         "3:2,4:3,2:2,5:3,1:1"},
        // The writes of the score statistics page and its correction windows,
        // each one statement: the resets and 删除全部成绩 lock the event's
        // rows in turn and wait at r3's; a write of r3's row alone waits for
        // the shared lock on it.
        {"composite scores cleared", kR3, kEventR1, [] { return ClearEventCompositeScores("R1", "E1"); },
         "select group_concat(cj11 order by yhm) from wlh_cjb where lbdm='R1'", "0,0,0,0,0"},
        {"places cleared", kR3, kEventR1, [] { return ClearEventRanking("R1", "E1"); },
         "select group_concat(concat(pm,':',jjh,':',jjm) order by yhm) from wlh_cjb where lbdm='R1'",
         "0:0:,0:0:,0:0:,0:0:,0:0:"},
        {"team results cleared", kR3, kEventR1, [] { return ClearEventTeamResults("R1", "E1"); },
         "select group_concat(ttmch order by yhm) from wlh_cjb where lbdm='R1'", "0,0,0,0,0"},
        {"selected score delete", kR3Shared, kR3, [] { return DeleteAthleteScoreRow("R1", "E1", "r3", "S3"); },
         "select group_concat(yhm order by yhm) from wlh_cjb where lbdm='R1'", "r1,r2,r4,r5"},
        // Of the units with a team record, only r1 has a score in R1.
        {"filtered scores delete", kR3, kEventR1, [] { return DeleteFilteredScoreRows("R1", "E1", ResultsSelection{}); },
         "select group_concat(yhm order by yhm) from wlh_cjb where lbdm='R1'", "r2,r3,r4,r5"},
        {"score correction", kR3Shared, kR3,
         [] { return SaveScoreCorrection({"R1", "E1", "r3", "S3"}, {{"65"}, "7", "", "0"}, nullptr); },
         "select concat(cj1,':',pm) from wlh_cjb where yhm='r3'", "65:7"},
        {"team correction", kR3Shared, kR3,
         [] { return SaveTeamCorrection({"R1", "E1", "r3"}, {"9", "2", "二等奖"}, nullptr); },
         "select concat(ttmch,':',ttmc,':',ttjj) from wlh_cjb where yhm='r3'", "9:2:二等奖"},
        // The member that stands lies between the two new ones: the first
        // goes in, the second waits on the gap behind the standing one.
        {"member import", "select hyh from wlh_hyb where hyh>'110101200801010022' for update",
         "select hyh from wlh_hyb where hyh='110101200801010011' lock in share mode", importMembers,
         "select group_concat(concat(hyh,xm) order by hyh) from wlh_hyb where hyh<'110101200801010040'",
         "110101200801010011新甲,110101200801010022老会员,110101200801010033新乙"},
        // The delete locks the member, then waits on his dues row.
        {"member delete", "select hyh from wlh_hyjf where hyh='110101200801010044' for update",
         "select hyh from wlh_hyb where hyh='110101200801010044' for update",
         [] { return DeleteMemberRows(Session::DbConnection, "110101200801010044") == MemberDeleteResult::Deleted; },
         "select concat((select count(*) from wlh_hyb where hyh='110101200801010044'),' ',"
         "(select count(*) from wlh_hyjf where hyh='110101200801010044'))",
         "0 0"},
        // The payment locks the dues row, then its record waits on the gap
        // where the member's payment records go.
        {"dues payment", "select hyh from wlh_hyjfmx where hyh='110101200801010055' for update",
         "select hyh from wlh_hyjf where hyh='110101200801010055' for update", payDues,
         "select concat((select group_concat(concat(jfje,' ',jflb,' ',jfxm)) from wlh_hyjfmx),' ',"
         "(select concat(jfcs,':',jfje) from wlh_hyjf where hyh='110101200801010055'))",
         "60 C1 E1 1:60"},
    };
}

struct DeadlockRace {
    bool waited = false;        // the action waited for the other's lock
    bool otherWentOn = false;   // the other's second lock was granted: the action lost the deadlock
    bool done = false;          // what the action returned
};

// The second connection changes the ballast and takes `held`; the action runs
// in a thread; once it waits, the second connection asks for `then`, and
// when that is granted rolls back, freeing the action's run again.
DeadlockRace RaceIntoDeadlock(const QString& held, const QString& then, const std::function<bool()>& action)
{
    DeadlockRace race;
    DbConn* other = TestDb::Connect();
    DbConn* watcher = TestDb::AdminConnect();
    const int waiter = TestDb::ScalarOn(Session::DbConnection, QStringLiteral("select connection_id()")).toInt();
    if (!other || !watcher || !TestDb::ExecuteText(other, QStringLiteral("start transaction"))
        || !TestDb::ExecuteText(other, QStringLiteral("update ballast set v=v+1"))
        || !TestDb::ExecuteText(other, held)) {
        QTest::qFail("the other connection could not take its locks", __FILE__, __LINE__);
        DbDisconnect(other);
        DbDisconnect(watcher);
        return race;
    }
    std::atomic<bool> finished{false};
    std::thread t([&] {
        race.done = action();
        finished = true;
    });
    race.waited = AwaitLockWaits(watcher, 1, waiter, [&] { return bool(finished); });
    if (race.waited)
        race.otherWentOn = TestDb::ExecuteText(other, then);
    TestDb::ExecuteText(other, QStringLiteral("rollback"));
    t.join();
    DbDisconnect(other);
    DbDisconnect(watcher);
    return race;
}

}

class TestRetriedActions : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(TestDb::Create(QStringLiteral("retried_actions"), {QString::fromUtf8(kFixture)})); }
    void cleanup() { TestDb::Close(); }

    void actionLosesADeadlockAndRunsAgain_data()
    {
        QTest::addColumn<int>("index");
        const QList<RetriedAction> actions = retriedActions();
        for (int i = 0; i < actions.size(); ++i)
            QTest::newRow(qPrintable(actions[i].name)) << i;
    }
    void actionLosesADeadlockAndRunsAgain()
    {
        QFETCH(int, index);
        const RetriedAction a = retriedActions().at(index);
        // A deadlock is ended at once; a lock wait would have to outlast this.
        QVERIFY(TestDb::ExecuteText(Session::DbConnection, QStringLiteral("set session innodb_lock_wait_timeout=30")));
        const int deadlocksBefore = ServerDeadlocks();
        const DeadlockRace race = RaceIntoDeadlock(a.held, a.then, a.run);
        QVERIFY2(race.waited, "the action never waited for the other connection's lock");
        QVERIFY2(race.otherWentOn, "the other connection, not the action, lost the deadlock");
        QVERIFY(ServerDeadlocks() > deadlocksBefore);
        QVERIFY2(race.done, "the action gave up after the deadlock");
        QCOMPARE(TestDb::Scalar(a.check), a.expected);
        QVERIFY(!DbInTransaction(Session::DbConnection));
    }
};

QTEST_GUILESS_MAIN(TestRetriedActions)
#include "test_retried_actions.moc"
