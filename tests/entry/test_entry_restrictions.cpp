// The category's additional restrictions: counting statements over the
// athlete's pending entries (bmsj_tmp) and the stored ones, in xh order.

#include "entry_support.h"
#include "registration/entry_save.h"
#include "registration/other_restrictions.h"
#include "common/db/db_rows.h"

using namespace EntryTest;

namespace {

// A1 and A2 together: written as the administrator stores it, "&" for quotes.
const char* kBothA1A2 = "select count(*) from bmsj_tmp where mxxm=&A1& or mxxm=&A2&";

bool TempTableExists()
{
    DbRes* r = DbQuery(Session::DbConnection, QStringLiteral("select count(*) from bmsj_tmp"));
    const bool exists = r != nullptr;
    DbFreeResult(r);
    return exists;
}

void AddRule(int xh, const QString& tjxx, int tjjg, const QString& message)
{
    QString stored = tjxx;
    stored.replace("'", "''");
    QVERIFY(TestDb::RunScript("INSERT INTO wlh_lbqttj (lbdm,xh,tjxx,tjjg,message) VALUES ('C1',"
                              + QString::number(xh) + ",'" + stored + "'," + QString::number(tjjg)
                              + ",'" + message + "');"));
}

QList<PendingEntry> Pending(const QStringList& events)
{
    QList<PendingEntry> out;
    for (const QString& e : events) {
        PendingEntry p;
        p.yhm = "u1";
        p.xsxm = "张三";
        p.xb = "男";
        p.sfzh = "P1";
        p.zb = 32;
        p.lbdm = "C1";
        p.mxxm = e;
        out << p;
    }
    return out;
}

}

class TestEntryRestrictions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(TestDb::Create(QStringLiteral("entry_restrictions"), {BaseSql()})); }
    void init() { QVERIFY(Reset()); }
    void cleanupTestCase() { TestDb::Close(); }

    void noRulesAllows()
    {
        QString message = "unchanged";
        QVERIFY(CheckOtherRestrictions(Pending({"A1", "A2"}), "C1", &message));
        QCOMPARE(message, QStringLiteral("unchanged"));
        QVERIFY(!TempTableExists());
    }

    void ruleOverPendingEntries_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("A1 and A2") << QStringList{"A1", "A2"} << false;
        QTest::newRow("A1 only") << QStringList{"A1"} << true;
        QTest::newRow("A2 and A3: count equal to threshold") << QStringList{"A2", "A3"} << true;
    }
    void ruleOverPendingEntries()
    {
        QFETCH(QStringList, events);
        QFETCH(bool, allowed);
        AddRule(1, kBothA1A2, 1, "固定翼与直升机只能选一项");
        QString message;
        QCOMPARE(CheckOtherRestrictions(Pending(events), "C1", &message), allowed);
        QCOMPARE(message, allowed ? QString() : QStringLiteral("固定翼与直升机只能选一项"));
        QVERIFY(!TempTableExists());
    }

    // Values as long as the entry table takes them still count: a long
    // remark, same-group text, event code or participant number.
    void longValuesAreCounted_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("length");
        QTest::newRow("remark of 150 characters") << "xmpl" << 150;
        QTest::newRow("same group of 200 characters") << "tzbz" << 200;
        QTest::newRow("participant number of 50 characters") << "sfzh" << 50;
        QTest::newRow("member number of 30 characters") << "hyh" << 30;
    }
    void longValuesAreCounted()
    {
        QFETCH(QString, field);
        QFETCH(int, length);
        AddRule(1, "select count(*) from bmsj_tmp where mxxm=&A1&", 0, "A1 不能报名");
        QList<PendingEntry> pending = Pending({"A1"});
        const QString value(length, QLatin1Char('9'));
        if (field == QLatin1String("xmpl"))
            pending[0].xmpl = value;
        else if (field == QLatin1String("tzbz"))
            pending[0].tzbz = value;
        else if (field == QLatin1String("sfzh"))
            pending[0].sfzh = value;
        else
            pending[0].hyh = value;
        QString message;
        QVERIFY(!CheckOtherRestrictions(pending, "C1", &message));
        QCOMPARE(message, QStringLiteral("A1 不能报名"));
    }

    void lowerXhWinsAndLaterRulesDoNotRun()
    {
        // Stored out of order; both refuse.
        AddRule(2, "select count(*) from bmsj_tmp", 0, "第二条");
        AddRule(1, "select count(*) from bmsj_tmp where mxxm=&A1&", 0, "第一条");
        QString message;
        QVERIFY(!CheckOtherRestrictions(Pending({"A1"}), "C1", &message));
        QCOMPARE(message, QStringLiteral("第一条"));
        QVERIFY(!TempTableExists());
    }

    void invalidRuleIsSkipped_data()
    {
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");
        QTest::newRow("then allowing") << "select count(*) from bmsj_tmp where mxxm=&Z9&" << "";
        QTest::newRow("then refusing") << "select count(*) from bmsj_tmp" << "第二条";
    }
    void invalidRuleIsSkipped()
    {
        QFETCH(QString, second);
        QFETCH(QString, message);
        AddRule(1, "select count(*) from no_such_table", 0, "坏规则");
        AddRule(2, second, 0, "第二条");
        QString got;
        QCOMPARE(CheckOtherRestrictions(Pending({"A1"}), "C1", &got), message.isEmpty());
        QCOMPARE(got, message);
        QVERIFY(!TempTableExists());
    }

    // A rule that runs alone but not beside the others (two columns of the
    // same name) still counts, and the rules after it still run in order.
    void ruleThatOnlyRunsAloneStillCounts_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("message");
        QTest::newRow("it refuses") << QStringList{"A1", "A2"} << "两列";
        QTest::newRow("it allows, the next refuses") << QStringList{"A1"} << "下一条";
        QTest::newRow("both allow") << QStringList{"A3"} << "";
    }
    void ruleThatOnlyRunsAloneStillCounts()
    {
        QFETCH(QStringList, events);
        QFETCH(QString, message);
        AddRule(1, "select count(*),count(*) from bmsj_tmp", 1, "两列");
        AddRule(2, "select count(*) from bmsj_tmp where mxxm=&A1&", 0, "下一条");
        QString got;
        QCOMPARE(CheckOtherRestrictions(Pending(events), "C1", &got), message.isEmpty());
        QCOMPARE(got, message);
    }

    // A table bmsj_tmp in the database (left by an older installation, or
    // made by anything else: the program's account makes no tables, not even
    // temporary ones) neither mixes its rows into the rules nor is touched by
    // the check.
    void tableInTheDatabaseDoesNotMixIn()
    {
        QVERIFY(TestDb::RunScript(QStringLiteral("CREATE TABLE bmsj_tmp (sfzh VARCHAR(50),mxxm VARCHAR(20));"
                                                 "INSERT INTO bmsj_tmp VALUES ('OLD','A1'),('OLD','A2');")));
        AddRule(1, kBothA1A2, 1, "固定翼与直升机只能选一项");
        AddRule(2, "select count(*) from bmsj_tmp where sfzh=&OLD&", 0, "旧行");
        QString message;
        QVERIFY(CheckOtherRestrictions(Pending({"A1"}), "C1", &message));
        QVERIFY(!CheckOtherRestrictions(Pending({"A1", "A2"}), "C1", &message));
        QCOMPARE(message, QStringLiteral("固定翼与直升机只能选一项"));
        QCOMPARE(DbSelect(Session::DbConnection, QStringLiteral("select count(*) from bmsj_tmp")).textAt(0),
                 QStringLiteral("2"));
        QVERIFY(TestDb::RunScript(QStringLiteral("DROP TABLE bmsj_tmp;")));
    }

    void ruleSeesStoredEntriesToo()
    {
        // The athlete's stored A1 plus the pending A2 make two.
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "INSERT INTO wlh_xsbm (yhm,xsxm,sfzh,zb,lbdm,mxxm) VALUES ('u1','张三','P1',32,'C1','A1');")));
        AddRule(1, "select count(*) from (select mxxm from wlh_xsbm where sfzh=&P1& and lbdm=&C1& "
                   "union all select mxxm from bmsj_tmp) t",
                1, "每人限报一项");
        QString message;
        QVERIFY(!CheckOtherRestrictions(Pending({"A2"}), "C1", &message));
        QCOMPARE(message, QStringLiteral("每人限报一项"));
    }

    void pendingRowsCarryWhatWasTyped()
    {
        // A quote and a backslash typed into the name reach the rule intact,
        // and cannot change the statement that inserts them.
        AddRule(1, "select count(*) from bmsj_tmp where xsxm=concat(&O&,char(39),&Neil&,char(92)) "
                   "and fdy=&李老师& and hyh=&M1& and xmpl=&72MHz& and zb=&32&",
                0, "名字原样到达");
        Opener op(1, "C1", AviationColumns());
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        Type(d, "P1", "O'Neil\\", "M1", " 李 老师");
        SetEvent(d, "A1", true, "72MHz");
        const EntryDialogState s = d.CollectEntryState();
        const QList<PendingEntry> pending = PendingEntries(op.ctx, s);
        QCOMPARE(pending.size(), 1);
        QString message;
        QVERIFY(!CheckOtherRestrictions(pending, "C1", &message));
        QCOMPARE(message, QStringLiteral("名字原样到达"));
    }

    // Where the save runs the check: last, and only when registering.
    void saveChecksRestrictionsOnlyInRegistrationModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("message");
        QTest::newRow("1 add") << 1 << "限制";
        QTest::newRow("2 modify") << 2 << "限制";
        QTest::newRow("3 check-in add") << 3 << "";
        QTest::newRow("4 check-in modify") << 4 << "";
    }
    void saveChecksRestrictionsOnlyInRegistrationModes()
    {
        QFETCH(int, mode);
        QFETCH(QString, message);
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,hyh,zb,lbdm,mxxm,user3) VALUES "
            "('u1','张三','男','P1','110101201001011234',32,'C1','B1',0);")));
        AddRule(1, kBothA1A2, 1, "限制");
        Opener op(mode, "C1", AviationColumns());
        if (mode == 2 || mode == 4)
            op.Choose(op.AddAthleteRow("P1", "张三"));
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        if (mode == 1 || mode == 3)
            Type(d, "P2", "李四", MemberNumberAged(14));
        SetEvent(d, "A1", true, "72MHz");
        SetEvent(d, "A2", true, "", "王五");
        QCOMPARE(CheckAthleteEntry(op.ctx, d.CollectEntryState(), QDate::currentDate().year()), message);
        QVERIFY(!TempTableExists());
    }

    // A save counts the restrictions in the round trip that begins its
    // writes' transaction: a rule that refuses shows its message and leaves
    // nothing written; a rule that only runs alone still refuses; an allowed
    // save is stored. The modify drops its stored event B1 (the score guard's
    // count goes in the same round trip) and ticks the events.
    void saveCountsTheRestrictionsWithItsWrites_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("maxTrips");   // 0: not counted
        // The checks, the restrictions with the transaction's locking reads
        // and the writes, the commit with the member sync (or the rollback).
        for (const int mode : {1, 2}) {
            const QString m = mode == 1 ? QStringLiteral("add, ") : QStringLiteral("modify, ");
            QTest::newRow(qPrintable(m + "refuses")) << mode << kBothA1A2 << QStringList{"A1", "A2"} << "限制" << 3;
            QTest::newRow(qPrintable(m + "only runs alone, refuses"))
                << mode << "select count(*),count(*) from bmsj_tmp" << QStringList{"A1", "A2"} << "限制" << 0;
            QTest::newRow(qPrintable(m + "only runs alone, allows"))
                << mode << "select count(*),count(*) from bmsj_tmp" << QStringList{"A1"} << "" << 0;
            QTest::newRow(qPrintable(m + "allows")) << mode << kBothA1A2 << QStringList{"A1"} << "" << 3;
        }
    }
    void saveCountsTheRestrictionsWithItsWrites()
    {
        QFETCH(int, mode);
        QFETCH(QString, rule);
        QFETCH(QStringList, events);
        QFETCH(QString, message);
        QFETCH(int, maxTrips);
        const bool add = mode == 1;
        if (!add)
            QVERIFY(TestDb::RunScript(QStringLiteral(
                "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,hyh,zb,lbdm,mxxm,user3) VALUES "
                "('u1','李四','男','P2','110101201001011234',32,'C1','B1',0);")));
        AddRule(1, rule, 1, "限制");
        Opener op(mode, "C1", AviationColumns());
        if (!add)
            op.Choose(op.AddAthleteRow("P2", "李四"));
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        if (add)
            Type(d, "P2", "李四", MemberNumberAged(14));
        else
            SetEvent(d, "B1", false);
        for (const QString& e : events)
            SetEvent(d, e, true, e == "A1" ? "72MHz" : "", e == "A2" ? "王五" : "");
        ScopedResponder answers;
        EntryDialogState state = d.CollectEntryState();
        const auto trips = DbRoundTripCount();
        QCOMPARE(SaveAthleteEntry(op.ctx, state, QDate::currentDate().year()), message.isEmpty());
        if (maxTrips > 0)
            QVERIFY(DbRoundTripCount() - trips <= quint64(maxTrips));
        const QString saved = add ? QStringLiteral("报名成功") : QStringLiteral("修改成功");
        QCOMPARE(answers->messages(), QStringList{message.isEmpty() ? saved : message});
        const QStringList stored = message.isEmpty() ? events : (add ? QStringList{} : QStringList{"B1"});
        QCOMPARE(TestDb::Rows("select mxxm from wlh_xsbm where sfzh='P2' order by mxxm"), stored);
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_hyb"), message.isEmpty() ? "1" : "0");
        QVERIFY(!TempTableExists());
    }

    // A modify that would drop a scored event is refused for the scores
    // before any restriction is looked at, whether the rules run together
    // with the transaction's reads or each alone.
    void modifyScoresComeBeforeTheRestrictions_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::newRow("rules together") << "select count(*) from bmsj_tmp";
        QTest::newRow("each rule alone") << "select count(*),count(*) from bmsj_tmp";
    }
    void modifyScoresComeBeforeTheRestrictions()
    {
        QFETCH(QString, rule);
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,hyh,zb,lbdm,mxxm,user3) VALUES "
            "('u1','李四','男','P2','110101201001011234',32,'C1','B1',0);"
            "INSERT INTO wlh_cjb (yhm,lbdm,sfzh,mxxm,xsxm,xb,zb,cj1) VALUES ('u1','C1','P2','B1','李四','男',32,80);")));
        AddRule(1, rule, 0, "限制");
        Opener op(2, "C1", AviationColumns());
        op.Choose(op.AddAthleteRow("P2", "李四"));
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        SetEvent(d, "B1", false);
        SetEvent(d, "A1", true, "72MHz");
        ScopedResponder answers;
        EntryDialogState state = d.CollectEntryState();
        QVERIFY(!SaveAthleteEntry(op.ctx, state, QDate::currentDate().year()));
        QCOMPARE(answers->messages(), QStringList{"此运动员报名信息中已存在成绩数据,不得删除!"});
        QCOMPARE(TestDb::Rows("select mxxm from wlh_xsbm where sfzh='P2'"), QStringList{"B1"});
    }

    void restrictionComesAfterTheOtherChecks()
    {
        AddRule(1, "select count(*) from bmsj_tmp", 0, "限制");
        Opener op(1, "C1", AviationColumns());
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        Type(d, "P2", "李四", MemberNumberAged(14));
        QCOMPARE(CheckAthleteEntry(op.ctx, d.CollectEntryState(), QDate::currentDate().year()),
                 QStringLiteral("请至少选择一个项目！"));
        SetEvent(d, "B1", true);
        QCOMPARE(CheckAthleteEntry(op.ctx, d.CollectEntryState(), QDate::currentDate().year()),
                 QStringLiteral("限制"));
    }
};

QTEST_MAIN(TestEntryRestrictions)
#include "test_entry_restrictions.moc"
