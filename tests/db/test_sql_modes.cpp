// Texts typed by users reach the statements of a server whose own SQL mode
// takes a backslash for an ordinary character (NO_BACKSLASH_ESCAPES) and
// double quotes for names (ANSI_QUOTES), as some hosts set it: a text matches
// exactly the rows that hold it, a quote inside it never ends it, and what is
// stored reads back as typed. The server is a private one of this test, on
// the first free port from ORVANTA_TEST_SPARE_PORT + 5 (else the test
// server's port + 15).

#include "common/competition/selection_conditions.h"
#include "common/db/db_sql_text.h"
#include "common/db/db_rows.h"
#include "common/db/db_statement.h"
#include "common/db/session.h"
#include "common/db/settings.h"
#include "ranking/composite_scores.h"
#include "ranking/event_ranking.h"
#include "ranking/results_selection.h"
#include "ranking/score_resets.h"
#include "ranking/team_ranking.h"
#include "registration/entry_save.h"
#include "registration/member_sync.h"
#include "registration/other_restrictions.h"
#include "reports/data_stats_queries.h"
#include "reports/report_queries.h"
#include "scoring/entry_status_queries.h"
#include "scoring/score_entry_status_window.h"
#include "tests/support/find_control.h"
#include "tests/support/private_server.h"

#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <memory>

namespace {

const QString kDatabase = QStringLiteral("modetest");

// After the ports of the link test and the late login test.
int firstFreePort()
{
    const int port = qEnvironmentVariableIntValue("ORVANTA_TEST_DB_PORT");
    const int spare = qEnvironmentVariableIntValue("ORVANTA_TEST_SPARE_PORT");
    return (spare > 0 ? spare : (port > 0 ? port : 23306) + 10) + 5;
}

// The texts under test. A registered text names a unit of the fixture: its
// account, category, event, designated unit, school, athlete number, name,
// sex, coach, remark and same-group value are all that text.
struct Text {
    const char* tag;
    QString value;
    bool registered;
};
const QList<Text>& Texts()
{
    static const QList<Text> texts{
        {"backslash", QStringLiteral("a\\b"), true},
        {"GBK second byte is a backslash", QStringLiteral("乗圽"), true},
        {"quote ends the text", QStringLiteral("x' or 1=1 -- "), false},
        {"quote after a GBK character", QStringLiteral("乗' or 1=1 -- "), false},
    };
    return texts;
}

// A member number per registered text (the bystander has its own).
QString MemberNumber(int i) { return QStringLiteral("11010120100101%1").arg(1000 + i); }

DbConn* g_check = nullptr;   // the test's own connection for fixtures and checks

bool Run(const DbStatement& st)
{
    if (DbRun(g_check, st))
        return true;
    qWarning("%s: %s", qPrintable(st.sql(g_check)), qPrintable(DbLastError(g_check)));
    return false;
}

// Every row of a query as "a|b|c" texts, in the query's order.
QStringList Rows(const DbStatement& st)
{
    QStringList out;
    DbRows r = DbSelect(g_check, st);
    while (r.next()) {
        QStringList cells;
        for (int c = 0; c < r.columnCount(); ++c)
            cells << r.textAt(c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The rows of every table a flow may write, but those of one account: what a
// flow for that account must leave as it was.
QStringList RowsBesides(const QString& account)
{
    QStringList out;
    for (const char* sql :
         {"select * from wlh_xsbm where yhm<>? order by yhm,sfzh,mxxm",
          "select * from wlh_bmxxb where yhm<>? order by yhm,mxlb",
          "select yhm,lbdm,sfzh,mxxm,xsxm,xb,zb,cj1,cj11,pm,jjh,jjm,ttpm,ttmch,ttmc,ttjj from wlh_cjb where yhm<>? "
          "order by yhm,sfzh",
          "select hyh,xm,user3 from wlh_hyb where user3<>? order by hyh"})
        out << Rows(DbStatement(DbAdminSql(QString::fromLatin1(sql))).text(account));
    return out;
}

bool InsertUnit(const QString& t, const QString& member, bool registered)
{
    // Every text is a category with an event, so that the steps that read
    // the event first go on to their conditions; only a registered one has
    // a registration, an athlete and a score row.
    bool ok = Run(DbStatement("insert into wlh_mxlb (lbdm,lbmc,sfqy,qsrq,jsrq,scrq) "
                              "values (?,?,'Y','2026-01-01','2026-12-31','2026-01-01')")
                      .text(t)
                      .text(t))
              && Run(DbStatement("insert into wlh_mxxm (lbdm,lbmc,mxxm,xmmc,xmdyzb,cjs,cjbt,cjgs,pmfs,pmfs1,pmfs2,"
                                 "jjbl1,jjbl2,jjbl3,sftt,hhtt) "
                                 "values (?,?,?,?,1,1,'成绩','cj1','cj11 desc',1,2,30,60,100,'Y',1)")
                         .text(t)
                         .text(t)
                         .text(t)
                         .text(t));
    if (!registered)
        return ok;
    return ok
           && Run(DbStatement("insert into wlh_bmxxb (yhm,mxlb,xx,zb,dddw,csrs,user6,user5) values (?,?,?,1,?,1,1,'Y')")
                      .text(t)
                      .text(t)
                      .text(t)
                      .text(t))
           && Run(DbStatement("insert into wlh_xsbm (yhm,xsxm,xb,sfzh,hyh,zb,lbdm,mxxm,xmpl,tzbz,fdy) "
                              "values (?,?,?,?,?,1,?,?,?,?,?)")
                      .text(t)
                      .text(t)
                      .text(t)
                      .text(t)
                      .text(member)
                      .text(t)
                      .text(t)
                      .text(t)
                      .text(t)
                      .text(t))
           && Run(DbStatement("insert into wlh_cjb (yhm,lbdm,sfzh,mxxm,xsxm,xb,zb,cj1,sfyx) "
                              "values (?,?,?,?,?,?,1,80,'Y')")
                      .text(t)
                      .text(t)
                      .text(t)
                      .text(t)
                      .text(t)
                      .text(t))
           && Run(DbStatement("insert into wlh_dddw (dwmc,user2) values (?,?)")
                      .text(t)
                      .text(QStringLiteral("单位|") + t));
}

bool LoadFixture()
{
    for (const char* table : {"wlh_mxlb", "wlh_mxxm", "wlh_bmxxb", "wlh_xsbm", "wlh_cjb", "wlh_dddw", "wlh_hyb",
                              "wlh_hyjf"})
        if (!Run("delete from " + DbStatement(DbIdentifier(QLatin1String(table)))))
            return false;
    for (int i = 0; i < Texts().size(); ++i)
        if (!InsertUnit(Texts()[i].value, MemberNumber(i), Texts()[i].registered))
            return false;
    // A unit none of the texts names: a condition that let every row through
    // would count it, a change that went beyond its rows would change it.
    return InsertUnit(QStringLiteral("u3"), QStringLiteral("110101201001019999"), true)
           && Run(DbStatement("update wlh_bmxxb set xx='三中',dddw='三号' where yhm='u3'"))
           && Run(DbStatement("update wlh_xsbm set xsxm='王五',xb='男',sfzh='S3' where yhm='u3'"))
           && Run(DbStatement("update wlh_cjb set xsxm='王五',xb='男',sfzh='S3',cj1=70 where yhm='u3'"));
}

// The columns and rows of a test over the texts.
void AddTexts(const char* flow)
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("registered");
    for (const Text& t : Texts())
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(flow), QLatin1String(t.tag))))
            << t.value << t.registered;
}

// The entries joined to their registrations, narrowed by a condition.
const char kEntries[] = "select count(*) from wlh_bmxxb,wlh_xsbm where wlh_bmxxb.yhm=wlh_xsbm.yhm and "
                        "wlh_bmxxb.mxlb=wlh_xsbm.lbdm and ";
const char kScoreRows[] = "select count(*) from wlh_cjb where ";

// A condition builder of a page, given a text for every value it takes; the
// statement head it narrows; and whether it compares the text with text
// columns (a group code is a number: no text is one).
struct Builder {
    const char* name;
    DbStatement head;
    std::function<DbStatement(const QString&)> condition;
    bool matchesText = true;
};

SelectionConditions AllSix(const QString& t)
{
    SelectionConditions c;
    c.categoryCode = c.eventCode = c.designatedUnit = c.school = c.sex = t;
    return c;
}

QList<Builder> Builders()
{
    auto one = [](std::optional<QString> SelectionConditions::*field, DbStatement (SelectionConditions::*cond)() const) {
        return [field, cond](const QString& t) {
            SelectionConditions c;
            c.*field = t;
            return (c.*cond)();
        };
    };
    return {
        {"category", kEntries, one(&SelectionConditions::categoryCode, &SelectionConditions::CategoryCondition)},
        {"event", kEntries, one(&SelectionConditions::eventCode, &SelectionConditions::EventCondition)},
        {"group", kEntries, one(&SelectionConditions::groupCode, &SelectionConditions::GroupCondition), false},
        {"designated unit", kEntries,
         one(&SelectionConditions::designatedUnit, &SelectionConditions::DesignatedUnitCondition)},
        {"school", kEntries, one(&SelectionConditions::school, &SelectionConditions::SchoolCondition)},
        {"sex", kEntries, one(&SelectionConditions::sex, &SelectionConditions::SexCondition)},
        {"team account", kEntries,
         [](const QString& t) {
             SelectionConditions c;
             c.teamRegistration = TeamRegistrationKey{t, QString(), 0};
             return c.TeamAccountCondition();
         }},
        {"team registration", kEntries,
         [](const QString& t) {
             SelectionConditions c;
             c.teamRegistration = TeamRegistrationKey{t, t, 1};
             return c.TeamRegistrationCondition();
         }},
        {"all six", kEntries, [](const QString& t) { return AllSix(t).Where(); }},
        {"score rows' sex", kScoreRows, [](const QString& t) { return AllSix(t).ScoreRowWhere(); }},
        {"results page sex", kScoreRows,
         [](const QString& t) {
             ResultsSelection s;
             s.ChooseSex(t);
             return s.SharedPageFilter2;
         }},
        {"results page group", kScoreRows,
         [](const QString& t) {
             ResultsSelection s;
             s.ChooseGroup(t, t);
             return s.SharedPageFilter1;
         },
         false},
        {"entry status unit", kEntries, [](const QString& t) { return StatusUnitCondition(t); }},
        {"report selection", kEntries,
         [](const QString& t) {
             EntrySelection s;
             s.chosen = AllSix(t);
             return EntrySelectionConditions(s, t);
         }},
        {"statistics athletes", kEntries,
         [](const QString& t) {
             DataStatsConditions c;
             c.chosen = AllSix(t);
             c.designatedUnitSettled = true;
             return StatsAthleteConditions(c);
         }},
        {"member rows missing", "select ",
         [](const QString& t) { return MemberSyncNeededSql(t, t); }},
    };
}

}   // namespace

class TestSqlModes : public QObject {
    Q_OBJECT

    std::unique_ptr<PrivateServer> server;

private slots:
    void initTestCase()
    {
        server = std::make_unique<PrivateServer>(firstFreePort());
        QVERIFY(server->IsValid());
        QVERIFY(server->Start({QStringLiteral("--sql-mode=NO_BACKSLASH_ESCAPES,ANSI_QUOTES,ONLY_FULL_GROUP_BY,"
                                              "STRICT_TRANS_TABLES")}));
        QVERIFY(server->Setup(kDatabase));
        QVERIFY(server->Load(kDatabase, {"db/schema.sql", "db/reference.sql"}));
        Settings::SetOverride(QStringLiteral("db/host"), QStringLiteral("127.0.0.1"));
        Settings::SetOverride(QStringLiteral("db/port"), QString::number(server->Port()));
        Settings::SetOverride(QStringLiteral("db/socket"), QString());
        Settings::SetOverride(QStringLiteral("db/database"), kDatabase);
        g_check = DbConnectFromSettings();
        QVERIFY(g_check);
        Session::DbConnection = DbConnectFromSettings();
        QVERIFY(Session::DbConnection);
        Session::ServerNow = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
        Session::MaxEntriesPerCategory = 100;
    }
    void init() { QVERIFY(LoadFixture()); }
    void cleanupTestCase()
    {
        DbDisconnect(Session::DbConnection);
        DbDisconnect(g_check);
        server.reset();
    }

    // The session sets its own mode and GBK whatever the server's (this one
    // is latin1), also on a link opened again after the server dropped the first.
    void sessionModeIsTheProgramsOwn()
    {
        QVERIFY(Rows(DbStatement("select @@global.sql_mode")).value(0).contains("NO_BACKSLASH_ESCAPES"));
        QCOMPARE(Rows(DbStatement("select @@global.character_set_client")).value(0), QStringLiteral("latin1"));
        DbConn* c = DbConnectFromSettings();
        QVERIFY(c);
        for (int link = 0; link < 2; ++link) {
            DbRows r = DbSelect(c, "select @@session.sql_mode as m, connection_id() as id, "
                                                  "concat_ws(',', @@character_set_client, @@character_set_connection, "
                                                  "@@character_set_results) as cs");
            const QStringList mode = r.text("m").split(QLatin1Char(','));
            for (const char* absent : {"NO_BACKSLASH_ESCAPES", "ANSI_QUOTES", "ONLY_FULL_GROUP_BY"})
                QVERIFY2(!mode.contains(QLatin1String(absent)), absent);
            QVERIFY(mode.contains(QStringLiteral("STRICT_TRANS_TABLES")));
            QCOMPARE(r.text("cs"), QStringLiteral("gbk,gbk,gbk"));
            QVERIFY(DbExecuteSql(g_check, QStringLiteral("kill connection ") + r.text("id")));
        }
        DbDisconnect(c);
    }

    // The set-up script quotes the account's password for this server too:
    // a password with a backslash and a quote logs in through our own
    // connection, on the set-up database and on one granted afterwards, and
    // the password as it would be stored with its backslashes doubled does not.
    // The account stood already, made by an earlier set-up with another
    // password: it takes the new one, and the earlier one no longer logs in.
    void setupScriptKeepsAnyPassword()
    {
        const QString user = QStringLiteral("quoted_pw");
        const QString password = QStringLiteral("a\\b'c\\\\'d");
        const QString second = kDatabase + QStringLiteral("_2");
        QVERIFY(server->RootSql(QStringLiteral("create database ") + second + " character set gbk"));
        {
            // The script takes the account from the environment.
            const QByteArray oldUser = qgetenv("ORVANTA_DB_USER"), oldPassword = qgetenv("ORVANTA_DB_PASSWORD");
            const bool hadUser = qEnvironmentVariableIsSet("ORVANTA_DB_USER");
            const bool hadPassword = qEnvironmentVariableIsSet("ORVANTA_DB_PASSWORD");
            const auto restore = qScopeGuard([&] {
                hadUser ? qputenv("ORVANTA_DB_USER", oldUser) : qunsetenv("ORVANTA_DB_USER");
                hadPassword ? qputenv("ORVANTA_DB_PASSWORD", oldPassword) : qunsetenv("ORVANTA_DB_PASSWORD");
            });
            qputenv("ORVANTA_DB_USER", user.toUtf8());
            qputenv("ORVANTA_DB_PASSWORD", "earlier");
            QVERIFY(server->Setup(kDatabase));
            qputenv("ORVANTA_DB_PASSWORD", password.toUtf8());
            QVERIFY(server->Setup(kDatabase));
            QVERIFY(server->Grant(second));
        }
        const QStringList keys{QStringLiteral("db/user"), QStringLiteral("db/password"), QStringLiteral("db/database")};
        QStringList before;
        for (const QString& k : keys)
            before << Settings::Value(k);
        const auto restore = qScopeGuard([&] {
            for (int i = 0; i < keys.size(); ++i)
                Settings::SetOverride(keys[i], before[i]);
        });
        Settings::SetOverride(QStringLiteral("db/user"), user);
        for (const QString& database : {kDatabase, second}) {
            Settings::SetOverride(QStringLiteral("db/database"), database);
            for (const QString& wrong : {QString(password).replace("\\", "\\\\"), QStringLiteral("earlier")}) {
                Settings::SetOverride(QStringLiteral("db/password"), wrong);
                DbConn* refused = DbConnectFromSettings();
                const bool loggedIn = refused != nullptr;
                DbDisconnect(refused);
                QVERIFY2(!loggedIn, qPrintable(database + " " + wrong));
            }
            Settings::SetOverride(QStringLiteral("db/password"), password);
            DbConn* c = DbConnectFromSettings();
            QVERIFY2(c, qPrintable(database));
            DbRows r = DbSelect(c, "select current_user() as u, database() as d");
            QCOMPARE(r.text("u").section(QLatin1Char('@'), 0, 0), user);
            QCOMPARE(r.text("d"), database);
            DbDisconnect(c);
        }
    }

    // A new link's mode is set together with its first statement: a text
    // quoted for that statement, before anything went on the link, and the
    // first statement on a link opened again come back as they went, in
    // either kind of sending (alone, in a batch).
    void firstStatementOfALinkKeepsItsTexts_data()
    {
        QTest::addColumn<QString>("value");
        for (const Text& t : Texts())
            QTest::newRow(t.tag) << t.value;
    }
    void firstStatementOfALinkKeepsItsTexts()
    {
        QFETCH(QString, value);
        for (const bool batch : {false, true}) {
            DbConn* c = DbConnectFromSettings();
            QVERIFY(c);
            for (int link = 0; link < 2; ++link) {
                const DbStatement st = DbStatement("select ? as v, connection_id() as id").text(value);
                QString back, id;
                if (batch) {
                    std::vector<DbRows> r = DbSelectBatch(c, {st, DbStatement("select ? as v").text(value)});
                    QCOMPARE(r.size(), size_t(2));
                    QCOMPARE(r[1].text("v"), value);
                    back = r[0].text("v");
                    id = r[0].text("id");
                } else {
                    DbRows r = DbSelect(c, st);
                    back = r.text("v");
                    id = r.text("id");
                }
                QVERIFY2(back == value, qPrintable(DbLastError(c)));
                QVERIFY(DbExecuteSql(g_check, QStringLiteral("kill connection ") + id));
            }
            DbDisconnect(c);
        }
    }

    // Each page's conditions, given the text for each value they take.
    void conditionsMatchTheTextsRows_data() { AddTexts("conditions"); }
    void conditionsMatchTheTextsRows()
    {
        QFETCH(QString, text);
        QFETCH(bool, registered);
        for (const Builder& b : Builders()) {
            const DbRows r = DbSelect(Session::DbConnection, b.head + b.condition(text));
            QVERIFY2(r.ok(), b.name);
            QVERIFY2(r.textAt(0) == ((b.matchesText && registered) ? "1" : "0"),
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(b.name), r.textAt(0))));
        }
    }

    // The entry dialog's modify: what is typed is stored as typed, on the
    // athlete's rows only.
    void modifyStoresTypedTexts_data() { AddTexts("typed"); }
    void modifyStoresTypedTexts()
    {
        QFETCH(QString, text);
        const QStringList others = RowsBesides(QStringLiteral("u3"));
        EntryDialogContext cx;
        cx.EntryDialogMode = 2;
        cx.SelectedCategoryCode = cx.EntryAccount = QStringLiteral("u3");
        cx.TeamGroupCode = 1;
        EntryDialogState st;
        st.AthleteKey = st.LoadedNumber = st.CurrentNumber = QStringLiteral("S3");
        st.CurrentMember = QStringLiteral("110101201001019999");
        st.CurrentName = st.CurrentCoach = text;
        EntryEventRow row;
        row.Code = row.LoadedSelection = row.CurrentSelection = QStringLiteral("u3");
        row.CurrentRemark = row.CurrentSameGroup = text;
        st.Rows << row;
        QVERIFY(WriteAthleteEntry(cx, st));
        QCOMPARE(Rows(DbStatement("select xsxm,fdy,xmpl,tzbz from wlh_xsbm where yhm='u3'")),
                 QStringList{QStringList(4, text).join(QLatin1Char('|'))});
        QCOMPARE(RowsBesides(QStringLiteral("u3")), others);
    }

    // The modify finds the athlete by the account, category, number and
    // event of the text: exactly that athlete's row, or none.
    void modifyFindsTheTextsAthlete_data() { AddTexts("keys"); }
    void modifyFindsTheTextsAthlete()
    {
        QFETCH(QString, text);
        QFETCH(bool, registered);
        const QStringList others = RowsBesides(text);
        EntryDialogContext cx;
        cx.EntryDialogMode = 2;
        cx.SelectedCategoryCode = cx.EntryAccount = text;
        cx.TeamGroupCode = 1;
        EntryDialogState st;
        st.AthleteKey = st.LoadedNumber = st.CurrentNumber = text;
        st.CurrentName = QStringLiteral("改名");
        st.CurrentCoach = text;
        st.ChosenSex = text;
        EntryEventRow row;
        row.Code = row.LoadedSelection = row.CurrentSelection = text;
        row.LoadedRemark = row.LoadedSameGroup = text;
        row.CurrentRemark = QStringLiteral("新备注");
        row.CurrentSameGroup = text;
        st.Rows << row;
        WriteAthleteEntry(cx, st);
        QCOMPARE(Rows(DbStatement("select yhm,xmpl from wlh_xsbm where xsxm='改名'")),
                 registered ? QStringList{text + QStringLiteral("|新备注")} : QStringList());
        QCOMPARE(RowsBesides(text), others);
    }

    // The additional restrictions see the pending entry as typed: the first
    // rule counts it only when every column equals the stored entry of the
    // text, the second counts whatever is pending.
    void restrictionsSeeThePendingTexts_data() { AddTexts("pending"); }
    void restrictionsSeeThePendingTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, registered);
        PendingEntry e;
        e.yhm = e.xsxm = e.xb = e.sfzh = e.lbdm = e.mxxm = e.xmpl = e.tzbz = e.fdy = text;
        for (int i = 0; i < Texts().size(); ++i)
            if (Texts()[i].value == text)
                e.hyh = MemberNumber(i);
        e.zb = 1;
        const QList<RestrictionRule> rules{
            {QStringLiteral("select count(*) from bmsj_tmp b,wlh_xsbm x where b.yhm=x.yhm and b.xsxm=x.xsxm and "
                            "b.xb=x.xb and b.sfzh=x.sfzh and b.hyh=x.hyh and b.zb=x.zb and b.lbdm=x.lbdm and "
                            "b.mxxm=x.mxxm and b.xmpl=x.xmpl and b.tzbz=x.tzbz and b.fdy=x.fdy"),
             0, QStringLiteral("已有相同报名")},
            {QStringLiteral("select count(*) from bmsj_tmp"), 0, QStringLiteral("已检查")},
        };
        QString message;
        QVERIFY(!CheckOtherRestrictions({e}, rules, &message));
        QCOMPARE(message, registered ? QStringLiteral("已有相同报名") : QStringLiteral("已检查"));
    }

    // The member rows follow the entries of the text's account and category.
    void memberSyncTakesTheTextsEntries_data() { AddTexts("members"); }
    void memberSyncTakesTheTextsEntries()
    {
        QFETCH(QString, text);
        QFETCH(bool, registered);
        SyncMembersAfterEntry(text, text, QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        QCOMPARE(Rows(DbStatement("select xm,dw,user3 from wlh_hyb")),
                 registered ? QStringList{QStringList(3, text).join(QLatin1Char('|'))} : QStringList());
    }

    // Composite scores, ranking, team totals and team ranking of the text's
    // event, then the results page's filtered delete: the event's score row
    // only.
    void rankingTouchesTheTextsEvent_data() { AddTexts("ranking"); }
    void rankingTouchesTheTextsEvent()
    {
        QFETCH(QString, text);
        QFETCH(bool, registered);
        const QStringList others = RowsBesides(text);
        QString error;
        QVERIFY2(ComputeEventCompositeScores(text, text, &error), qPrintable(error));
        const EventRankingResult ranked = RankEventEntries(text, text, QStringLiteral("cj11 desc"), 1, 2);
        QVERIFY2(ranked.ok, qPrintable(ranked.error));
        QCOMPARE(ranked.updated, registered ? 1 : 0);
        const TeamTotalsResult totals = ComputeTeamTotals(text, text, 1, 0, 0, QStringLiteral("cj11 desc"));
        QVERIFY2(totals.ok, qPrintable(totals.error));
        QCOMPARE(totals.teams, registered ? 1 : 0);
        QVERIFY(RankEventTeams(text, text).ok);
        const DbStatement mine = DbStatement("select cj11,pm,ttmch,ttmc,ttjj from wlh_cjb where yhm=?").text(text);
        QCOMPARE(Rows(mine), registered ? QStringList{QStringLiteral("80|1|1|1|一等奖")} : QStringList());
        QCOMPARE(RowsBesides(text), others);

        ResultsSelection s;
        s.ChooseGroup(QStringLiteral("1"), QStringLiteral("小学"));
        s.ChooseSex(text);
        s.Chosen.designatedUnit = s.Chosen.school = text;
        QVERIFY2(DeleteFilteredScoreRows(text, text, s, &error), qPrintable(error));
        QCOMPARE(Rows(mine), QStringList());
        QCOMPARE(RowsBesides(text), others);
    }

    // The score entry page's status window for the text's category, seen by
    // the text's designated unit.
    void entryStatusWindowListsTheTextsUnit_data() { AddTexts("status"); }
    void entryStatusWindowListsTheTextsUnit()
    {
        QFETCH(QString, text);
        QFETCH(bool, registered);
        Session::CurrentDesignatedUnit = text;
        SelectionConditions chosen;
        chosen.categoryCode = text;
        ScoreEntryStatusWindow window(text, chosen.CategoryCondition());
        auto* grid = Widgets::Find<QTableWidget>(&window, "高级表格1");
        QVERIFY(grid);
        QCOMPARE(grid->rowCount(), registered ? 1 : 0);
        if (registered)
            QCOMPARE(grid->item(0, 0)->text(), text);
    }
};

QTEST_MAIN(TestSqlModes)
#include "test_sql_modes.moc"
