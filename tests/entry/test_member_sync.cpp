// Member and yearly dues rows that follow from a unit's entries.

#include "entry_support.h"
#include "registration/member_sync.h"
#include "tests/support/selected_rows.h"

using namespace EntryTest;

namespace {

// The constants go in as member numbers (hyh), not as the sfzh column; the expected member rows
// show the sync copies the member number into sfzh, and the ages in these tests come from the year
// inside that number.
const QString kBorn2010 = QStringLiteral("110101201001011234");   // 14 in 2024
const QString kBorn2009 = QStringLiteral("110101200901011234");   // 15 in 2024, 16 in 2025

// Values are pasted into the SQL between single quotes, so a caller must double any quote itself,
// as the quoted-account test does with "o''k"; sex and the group number 32 are the same for every
// entry made here.
void Enter(const QString& account, const QString& category, const QString& number,
           const QString& name, const QString& hyh, const QString& event)
{
    QVERIFY(TestDb::RunScript("INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,hyh,zb,lbdm,mxxm) VALUES ('" + account
                              + "','" + name + "','女','" + number + "','" + hyh + "',32,'" + category
                              + "','" + event + "');"));
}

QStringList Members()
{
    // date(rhrq) gives an empty field when the join date is null, which is how the no-date test
    // sees "||" before the account.
    return TestDb::Rows("select hyh,hyxz,sfzh,xm,xb,dw,date(rhrq),user3 from wlh_hyb order by hyh");
}
QStringList Dues()
{
    // Ordered by member number and then year, so a member with dues in two years is expected with
    // the earlier year first.
    return TestDb::Rows("select hyh,jfnd,jfbz,jfcs,jfje from wlh_hyjf order by hyh,jfnd");
}

}

class TestMemberSync : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(TestDb::Create(QStringLiteral("member_sync"), {BaseSql()}));
        // The dialog-context test passes no date, and its member rows are expected to carry this
        // server time as the join date.
        Session::ServerNow = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
    }
    // Each test starts again from the base data, so the entries and rows of one test never reach
    // the next.
    void init() { QVERIFY(Reset()); }
    void cleanupTestCase() { TestDb::Close(); }

    void newAthleteBecomesMemberWithDues()
    {
        // Two events of one athlete in one category: still one member row and one dues row, at 50
        // for age 14 in 2024.
        Enter("u1", "C1", "P1", "王芳", kBorn2010, "A1");
        Enter("u1", "C1", "P1", "王芳", kBorn2010, "A3");
        SyncMembersAfterEntry("C1", "u1", QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        QCOMPARE(Members(), QStringList{kBorn2010 + "|个人会员|" + kBorn2010 + "|王芳|女|一中|2026-03-01|u1"});
        QCOMPARE(Dues(), QStringList{kBorn2010 + "|2024|50|0|0"});
    }

    // Without a join date the member row is still made, with no date, and an
    // account with a quote is written as it stands.
    void noJoinDateAndQuotedAccount()
    {
        // The unit row for the quoted account, with the quote doubled for SQL; its school 三中 is
        // what the member row is expected to carry as dw.
        QVERIFY(TestDb::RunScript("INSERT INTO wlh_bmxxb (yhm,mxlb,xx,zb) VALUES ('o''k','C1','三中',32);"));
        Enter("o''k", "C1", "P1", "王芳", kBorn2010, "A1");
        // The account is passed with a single, unescaped quote, so the sync has to quote it itself
        // to find the rows inserted above.
        SyncMembersAfterEntry("C1", "o'k", QDateTime());
        QCOMPARE(Members(), QStringList{kBorn2010 + "|个人会员|" + kBorn2010 + "|王芳|女|三中||o'k"});
        QCOMPARE(Dues(), QStringList{kBorn2010 + "|2024|50|0|0"});
    }

    void rowsAreMadeOncePerMemberAndYear()
    {
        Enter("u1", "C1", "P1", "王芳", kBorn2009, "A1");
        SyncMembersAfterEntry("C1", "u1", QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        // A later sync with a later date must not move the join date; the check below still
        // expects 2026-03-01.
        SyncMembersAfterEntry("C1", "u1", QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
        // A second category of the same year.
        Enter("u1", "C2", "P1", "王芳", kBorn2009, "H1");
        SyncMembersAfterEntry("C2", "u1", QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
        QCOMPARE(Members().size(), 1);
        // Field 6 is date(rhrq) in the Members() column order (hyh, hyxz, sfzh, xm, xb, dw, date,
        // user3).
        QCOMPARE(Members().first().section('|', 6, 6), QStringLiteral("2026-03-01"));
        // C2 falls in the same year as C1, so no second dues row is made for 2024.
        QCOMPARE(Dues(), QStringList{kBorn2009 + "|2024|50|0|0"});
        // A category of the next year: that year's dues, by that year's age.
        Enter("u1", "C3", "P1", "王芳", kBorn2009, "R1");
        SyncMembersAfterEntry("C3", "u1", QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
        // C3's year is 2025, when this athlete is 16, and 16 gets 80, not the 50 of age 15.
        QCOMPARE(Dues(), (QStringList{kBorn2009 + "|2024|50|0|0", kBorn2009 + "|2025|80|0|0"}));
    }

    void existingRowsAreNotChanged()
    {
        // Member and dues rows that already exist with other values, including paid fields jfcs
        // and jfje.
        QVERIFY(TestDb::RunScript("INSERT INTO wlh_hyb (hyh,hyxz,xm,dw,user3) VALUES ('" + kBorn2010
                                  + "','个人会员','旧名','旧校','u9');"
                                  "INSERT INTO wlh_hyjf (hyh,jfnd,jfbz,jfcs,jfje) VALUES ('" + kBorn2010
                                  + "',2024,99,1,99);"));
        Enter("u1", "C1", "P1", "新名", kBorn2010, "A1");
        SyncMembersAfterEntry("C1", "u1", QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        // The sync leaves the existing name, school and account as they were, even though the
        // entry has a new name.
        QCOMPARE(TestDb::Rows("select xm,dw,user3 from wlh_hyb"), QStringList{"旧名|旧校|u9"});
        QCOMPARE(Dues(), QStringList{kBorn2010 + "|2024|99|1|99"});
    }

    void ageInNoStandardGivesNoDues()
    {
        // Age 24 matches no fee standard, so the member row is made but no dues row.
        Enter("u1", "C1", "P1", "成人", "110101200001011234", "A1");   // 24 in 2024
        SyncMembersAfterEntry("C1", "u1", QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        QCOMPARE(Members().size(), 1);
        QVERIFY(Dues().isEmpty());
    }

    void ageInTwoStandardsStillGivesEveryoneTheirDues()
    {
        // 14 is listed twice; the standards sort 单位会员 before 个人会员.
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "INSERT INTO wlh_hysfbz (hyxz,hylx,hfbz,bztj) VALUES ('单位会员','',30,'/14/');")));
        Enter("u1", "C1", "P1", "十四岁", kBorn2010, "A1");
        Enter("u1", "C1", "P2", "十六岁", "110101200801011234", "A1");
        SyncMembersAfterEntry("C1", "u1", QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        // The 2008 number sorts before the 2010 one, hence this order.
        QCOMPARE(Dues(), (QStringList{"110101200801011234|2024|80|0|0", kBorn2010 + "|2024|30|0|0"}));
    }

    void entriesWithoutAMemberNumberMakeNoMember()
    {
        // Entries with an empty member number make no member and do not stop the entry that has
        // one.
        Enter("u1", "C2", "P1", "甲", "", "H1");
        Enter("u1", "C2", "P2", "乙", "", "H1");
        Enter("u1", "C2", "P3", "丙", kBorn2010, "H2");
        SyncMembersAfterEntry("C2", "u1", QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        QCOMPARE(TestDb::Rows("select hyh,xm from wlh_hyb"), QStringList{kBorn2010 + "|丙"});
        QCOMPARE(Dues(), QStringList{kBorn2010 + "|2024|50|0|0"});
    }

    void numberWithoutABirthYearDoesNotStopTheOthers()
    {
        // Member number "A1" holds no birth year: it still gets a member row but no dues, and the
        // other athlete is not held up.
        Enter("u1", "C2", "A1", "甲", "A1", "H1");
        Enter("u1", "C2", "P3", "丙", kBorn2010, "H2");
        SyncMembersAfterEntry("C2", "u1", QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        // Digits sort before letters, so the numeric member number comes first.
        QCOMPARE(TestDb::Rows("select hyh,xm from wlh_hyb order by hyh"),
                 (QStringList{kBorn2010 + "|丙", "A1|甲"}));
        QCOMPARE(Dues(), QStringList{kBorn2010 + "|2024|50|0|0"});
    }

    void onlyTheAccountsEntriesInTheCategory()
    {
        Enter("u1", "C1", "P1", "一中生", kBorn2010, "A1");
        Enter("u2", "C1", "P2", "二中生", kBorn2009, "A1");
        // Only u2's entries count, even though u1 entered in the same category; the school
        // expected is the one tied to u2.
        SyncMembersAfterEntry("C1", "u2", QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        QCOMPARE(TestDb::Rows("select hyh,dw,user3 from wlh_hyb"), QStringList{kBorn2009 + "|二中|u2"});
    }

    // Two athletes of the unit entered under one member number with two
    // names (stored so before the entry dialog refused it, or imported): the
    // number makes one member row, of the athlete entered first (the lower
    // sequence number), and the unit's other athletes still get theirs. No
    // dues row is made for a member whose row is not there once the member
    // rows are made, and dues rows an earlier sync left without their member
    // get it.
    void repeatedMemberNumberMakesOneMember_data()
    {
        // SQL run after the shared entries and before the sync; empty for plain new entries.
        QTest::addColumn<QString>("stored");   // before the sync
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<QStringList>("dues");
        const QStringList both{kBorn2009 + "|丙", kBorn2010 + "|乙"};
        const QStringList bothDues{kBorn2009 + "|2024|50|0|0", kBorn2010 + "|2024|50|0|0"};
        QTest::newRow("new entries") << QString() << both << bothDues;
        QTest::newRow("dues rows stored without their members")
            << "INSERT INTO wlh_hyjf (hyh,jfnd,jfbz) VALUES ('" + kBorn2010 + "',2024,50),('" + kBorn2009 + "',2024,50);"
            << both << bothDues;
        // The member rows' statement fails (a refusal of the server for one of
        // them): only the member that stood already gets his dues.
        QTest::newRow("member rows refused")
            << "INSERT INTO wlh_hyb (hyh,hyxz,xm) VALUES ('" + kBorn2010 + "','个人会员','旧名');"
               "CREATE TRIGGER refuse_member BEFORE INSERT ON wlh_hyb FOR EACH ROW "
               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused';"
            << QStringList{kBorn2010 + "|旧名"} << QStringList{kBorn2010 + "|2024|50|0|0"};
    }
    void repeatedMemberNumberMakesOneMember()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, members);
        QFETCH(QStringList, dues);
        // user3 is the entries' sequence number: 乙 has 0, below 甲's 1, so 乙's name is expected for
        // the shared number, and 丙 is another athlete of the unit.
        QVERIFY(TestDb::RunScript("INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,hyh,zb,lbdm,mxxm,user3) VALUES "
                                  "('u1','甲','男','P1','" + kBorn2010 + "',32,'C1','A1',1),"
                                  "('u1','甲','男','P1','" + kBorn2010 + "',32,'C1','A3',1),"
                                  "('u1','乙','女','P2','" + kBorn2010 + "',32,'C1','A1',0),"
                                  "('u1','丙','女','P3','" + kBorn2009 + "',32,'C1','A1',2);"
                                  + stored));
        SyncMembersAfterEntry("C1", "u1", QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        // Dropped right after the sync and before the checks, so a failing comparison cannot leave
        // the trigger refusing later inserts; IF EXISTS covers the rows that never made it.
        QVERIFY(TestDb::RunScript(QStringLiteral("DROP TRIGGER IF EXISTS refuse_member;")));
        QCOMPARE(TestDb::Rows("select hyh,xm from wlh_hyb order by hyh"), members);
        QCOMPARE(Dues(), dues);
        // In every row no dues row is left without its member, whether it was stored before or
        // made by the sync.
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_hyjf j where not exists "
                                "(select * from wlh_hyb b where b.hyh=j.hyh)"),
                 QStringLiteral("0"));
    }

    // The condition a save reads to skip the sync must say "something to
    // write" exactly when the sync then writes a row, and "nothing" after it.
    void syncNeededAgreesWithTheSync_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("needed");
        const QString entry = "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,hyh,zb,lbdm,mxxm) VALUES ('u1','王芳','女','P1','"
                              + kBorn2010 + "',32,'C1','A1');";
        const QString member = "INSERT INTO wlh_hyb (hyh,hyxz,xm) VALUES ('" + kBorn2010 + "','个人会员','王芳');";
        const QString dues2024 = "INSERT INTO wlh_hyjf (hyh,jfnd,jfbz) VALUES ('" + kBorn2010 + "',2024,50);";
        // Each row sets up the tables; needed says whether the sync must then write a row for
        // account u1 in category C1.
        QTest::newRow("no entries") << QString() << false;
        QTest::newRow("entry without a member number")
            << "INSERT INTO wlh_xsbm (yhm,xsxm,sfzh,zb,lbdm,mxxm) VALUES ('u1','甲','P1',32,'C1','A1');" << false;
        QTest::newRow("new member") << entry << true;
        QTest::newRow("member, no dues for the year") << entry + member << true;
        QTest::newRow("member, dues of another year") << entry + member
            + "INSERT INTO wlh_hyjf (hyh,jfnd,jfbz) VALUES ('" + kBorn2010 + "',2023,50);" << true;
        QTest::newRow("member and dues") << entry + member + dues2024 << false;
        QTest::newRow("one number under two names") << entry
            + "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,hyh,zb,lbdm,mxxm) VALUES ('u1','李娜','女','P2','" + kBorn2010
            + "',32,'C1','A1');" << true;
        QTest::newRow("dues row without its member") << entry + dues2024 << true;
        QTest::newRow("age in no standard, member") << "INSERT INTO wlh_xsbm (yhm,xsxm,sfzh,hyh,zb,lbdm,mxxm) VALUES "
            "('u1','成人','P1','110101200001011234',32,'C1','A1');"
            "INSERT INTO wlh_hyb (hyh,hyxz,xm) VALUES ('110101200001011234','个人会员','成人');" << false;
        // Another unit's entry and an entry in another category must not make the check say there
        // is work for u1 in C1.
        QTest::newRow("another unit's new member") << "INSERT INTO wlh_xsbm (yhm,xsxm,sfzh,hyh,zb,lbdm,mxxm) VALUES "
            "('u2','乙','P2','" + kBorn2009 + "',32,'C1','A1');" << false;
        QTest::newRow("new member in another category") << "INSERT INTO wlh_xsbm (yhm,xsxm,sfzh,hyh,zb,lbdm,mxxm) VALUES "
            "('u1','乙','P2','" + kBorn2009 + "',32,'C2','H1');" << false;
    }
    void syncNeededAgreesWithTheSync()
    {
        QFETCH(QString, setup);
        QFETCH(bool, needed);
        if (!setup.isEmpty())
            QVERIFY(TestDb::RunScript(setup));
        // MemberSyncNeededSql yields an expression, so wrapping it in a select gives one row, "1"
        // or "0".
        const DbStatement ask = "select " + MemberSyncNeededSql("C1", "u1");
        QCOMPARE(SelectedRows::Of(ask), QStringList{needed ? QStringLiteral("1") : QStringLiteral("0")});
        const QStringList before = Members() + Dues();
        SyncMembersAfterEntry("C1", "u1", QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        // The tables change exactly when the check said so, comparing all member and dues rows
        // before and after.
        QCOMPARE(Members() + Dues() != before, needed);
        // After any sync the check must say there is nothing left, or a later save would run the
        // sync again for nothing.
        QCOMPARE(SelectedRows::Of(ask), QStringList{QStringLiteral("0")});
    }

    void dialogContextGivesCategoryAccountAndDate_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("made");
        QTest::newRow("1") << 1 << true;
        QTest::newRow("2") << 2 << true;
        QTest::newRow("3 check-in, chosen school") << 3 << true;
        QTest::newRow("4 check-in, chosen school") << 4 << true;
        // Mode 0 makes no member and no dues, while modes 1 to 4 all do.
        QTest::newRow("no mode") << 0 << false;
    }
    void dialogContextGivesCategoryAccountAndDate()
    {
        QFETCH(int, mode);
        QFETCH(bool, made);
        Enter("u2", "C1", "P2", "二中生", kBorn2010, "A1");
        EntryDialogContext ctx;
        ctx.EntryDialogMode = mode;
        ctx.SelectedCategoryCode = "C1";
        ctx.EntryAccount = "u2";
        // The context carries no date, and the expected join date is the session's server time set
        // in initTestCase.
        SyncMembersAfterEntry(ctx);
        QCOMPARE(TestDb::Rows("select hyh,dw,date(rhrq),user3 from wlh_hyb"),
                 made ? QStringList{kBorn2010 + "|二中|2026-03-01|u2"} : QStringList{});
        QCOMPARE(Dues().size(), made ? 1 : 0);
    }
};

QTEST_MAIN(TestMemberSync)
#include "test_member_sync.moc"
