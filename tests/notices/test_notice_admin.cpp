// Page 通知管理 and the notice editor: publishing, changing and deleting
// notices, driven through the page's buttons and the editor's boxes.

#include "common/db/db.h"
#include "common/db/session.h"
#include "session/notice_admin_page.h"
#include "session/notice_editor.h"
#include "tests/support/commit_cutter.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Qt Test suite that drives NoticeAdminPage and its NoticeEditor windows through buttons and boxes
// found by object name, then checks the rows left in table wlh_xxb and the messages and prompts
// the page produced. init gives every test a fresh ScopedResponder and a shown page, and cleanup
// deletes any editors, the page and the responder, then empties the table, so every test starts
// with no notices. Each test seeds rows directly through TestDb when it needs them and calls
// page->Enter() before touching the list, so the list reflects the seeded rows. The helpers below
// find the open editor, fill its three boxes and read the table back as '|'-joined rows for exact
// comparison.
QStringList items(QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Pointers to the editor's title, body and date boxes and its first button (publish or change); a
// box the editor does not have stays null.
struct EditorBoxes {
    QLineEdit* title = nullptr;
    QPlainTextEdit* body = nullptr;
    QLineEdit* date = nullptr;
    QPushButton* publish = nullptr;
};
}

class TestNoticeAdmin : public QObject {
    Q_OBJECT

    NoticeAdminPage* page = nullptr;
    // Created per test; the tests script confirmation answers through it and read back every
    // message and prompt in the order they were given.
    ScopedResponder* answers = nullptr;

    QListWidget* list() { return page->findChild<QListWidget*>(QStringLiteral("通知管理_列表框2")); }
    // findChild searches all descendants, and an open editor also names its body box 编辑框2.
    QPlainTextEdit* shown() { return page->findChild<QPlainTextEdit*>(QStringLiteral("编辑框2")); }
    void click(const char* button)
    {
        QPushButton* b = page->findChild<QPushButton*>(QString::fromUtf8(button));
        // A failed QVERIFY here only leaves this helper; the calling test goes on with its next
        // line.
        QVERIFY(b);
        b->click();
    }

    // The editor the page has open (the last one opened).
    NoticeEditor* editor()
    {
        // Deleted editors drop out of the page's children, and walking the list backwards makes
        // the most recently created visible editor win; hidden ones are skipped, and null means
        // none is open.
        const QList<NoticeEditor*> open = page->findChildren<NoticeEditor*>();
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if ((*it)->isVisible())
                return *it;
        return nullptr;
    }
    static EditorBoxes boxes(NoticeEditor* e)
    {
        return {e->findChild<QLineEdit*>(QStringLiteral("编辑框1")),
                e->findChild<QPlainTextEdit*>(QStringLiteral("编辑框2")),
                e->findChild<QLineEdit*>(QStringLiteral("编辑框3")),
                e->findChild<QPushButton*>(QStringLiteral("按钮1"))};
    }
    static void fill(NoticeEditor* e, const QString& title, const QString& body, const QString& date)
    {
        const EditorBoxes b = boxes(e);
        b.title->setText(title);
        b.body->setPlainText(body);
        b.date->setText(date);
    }
    void closeEditors()
    {
        // Deleting rather than hiding removes each editor from findChildren, so the next editor()
        // call cannot return one left over from an earlier step.
        for (NoticeEditor* e : page->findChildren<NoticeEditor*>())
            delete e;
    }
    // Each row becomes "xh|bt|nr|sq|yxbz", lowest number first, e.g.
    // "1|比赛通知|第一行\n第二行|2026-12-01|Y".
    static QStringList rows() { return TestDb::Rows(QStringLiteral("select xh,bt,nr,sq,yxbz from wlh_xxb order by xh")); }

private slots:
    void initTestCase()
    {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        // Every test uses this one database; if it cannot be created, the whole run stops here.
        QVERIFY(TestDb::Create(QStringLiteral("notice_admin")));
    }
    void cleanupTestCase() { TestDb::Close(); }

    void init()
    {
        // The responder is made before the page and deleted after it, so it is in place for the
        // page's whole life.
        answers = new ScopedResponder;
        page = new NoticeAdminPage;
        page->show();
    }
    void cleanup()
    {
        closeEditors();
        delete page;
        delete answers;
        // Emptying the table after every test is what lets a first publish expect number 1.
        QVERIFY(TestDb::RunScript(QStringLiteral("DELETE FROM wlh_xxb;")));
    }

    void publishingNumbersFromOneAndKeepsTheEditorOpen()
    {
        page->Enter();
        QCOMPARE(list()->count(), 0);
        click("发布新通知");
        NoticeEditor* e = editor();
        QVERIFY(e);
        QVERIFY(e->isModal());
        // Mode 1 is the publish mode; the change editor reports mode 2.
        QCOMPARE(page->NoticeEditorMode(), 1);
        QCOMPARE(e->windowTitle(), QStringLiteral("发布新通知"));
        QCOMPARE(e->size(), QSize(624, 429));
        EditorBoxes b = boxes(e);
        QCOMPARE(b.publish->text(), QStringLiteral("发布"));
        // A new notice's date box starts with today's date as yyyy-MM-dd, while title and body
        // start empty.
        QCOMPARE(b.date->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        QVERIFY(b.title->text().isEmpty());
        QVERIFY(b.body->toPlainText().isEmpty());

        fill(e, QStringLiteral("比赛通知"), QStringLiteral("第一行\n第二行"), QStringLiteral("2026-12-01"));
        b.publish->click();
        // Exactly one message, so a success box plus any other box would fail.
        QCOMPARE((*answers)->messages(), QStringList{QStringLiteral("发布成功！")});
        QCOMPARE(rows(), QStringList{QStringLiteral("1|比赛通知|第一行\n第二行|2026-12-01|Y")});
        // List entries read "number.title".
        QCOMPARE(items(list()), QStringList{QStringLiteral("1.比赛通知")});

        // The editor is still open; a second publish takes the next number.
        QVERIFY(e->isVisible());
        // Only the title changes; body and date stay as typed, and the second row gets number 2.
        b.title->setText(QStringLiteral("补充通知"));
        b.publish->click();
        QCOMPARE(TestDb::Scalar(QStringLiteral("select bt from wlh_xxb where xh=2")), QStringLiteral("补充通知"));
        // The list puts the newest number first.
        QCOMPARE(items(list()), (QStringList{QStringLiteral("2.补充通知"), QStringLiteral("1.比赛通知")}));

        // 清空 empties the boxes, 取消 closes the window.
        e->findChild<QPushButton*>(QStringLiteral("按钮2"))->click();
        // Clearing empties the date box too, not only title and body.
        QVERIFY(b.title->text().isEmpty() && b.body->toPlainText().isEmpty() && b.date->text().isEmpty());
        e->findChild<QPushButton*>(QStringLiteral("按钮3"))->click();
        // A null result means no editor is visible any more.
        QVERIFY(!editor());
    }

    void deletingTheNewestFreesItsNumber()
    {
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "INSERT INTO wlh_xxb VALUES (3,'旧通知','正文','2026-01-01','Y'),(9,'新通知','正文','2026-02-01','Y');")));
        // Rows 3 and 9 are seeded and 9 is removed before the page reads the table, so only number
        // 3 remains.
        QVERIFY(TestDb::RunScript(QStringLiteral("DELETE FROM wlh_xxb WHERE xh=9;")));
        page->Enter();
        click("发布新通知");
        fill(editor(), QStringLiteral("再发"), QStringLiteral("正文"), QStringLiteral("2026-03-01"));
        boxes(editor()).publish->click();
        // The next number is the current maximum plus one: max 3 gives 4, not 10 as if 9 were
        // still counted.
        QCOMPARE(TestDb::Scalar(QStringLiteral("select max(xh) from wlh_xxb")), QStringLiteral("4"));
    }

    void missingFieldIsRefused_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("date");
        QTest::newRow("no title") << "" << "正文" << "2026-12-01";
        QTest::newRow("no body") << "标题" << "" << "2026-12-01";
        QTest::newRow("no date") << "标题" << "正文" << "";
    }
    // Each data row is tried with both buttons on an empty table; the change editor with nothing
    // chosen opens with empty boxes, so the refusal must come from the empty field alone.
    void missingFieldIsRefused()
    {
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(QString, date);
        page->Enter();
        for (const char* button : {"发布新通知", "修改通知"}) {
            (*answers)->clear();
            click(button);
            NoticeEditor* e = editor();
            fill(e, title, body, date);
            boxes(e).publish->click();
            QCOMPARE((*answers)->messages(), QStringList{QStringLiteral("请将各项填写完整！")});
            // No row at all means neither button wrote anything before refusing.
            QVERIFY(rows().isEmpty());
            // What was typed stays in the boxes.
            QCOMPARE(boxes(e).title->text(), title);
            QCOMPARE(boxes(e).body->toPlainText(), body);
            // Removing this editor keeps the next pass's editor() from finding it.
            closeEditors();
        }
    }

    void quotesAndBackslashesAreStoredAsTyped()
    {
        // 乗 and 圽 have a backslash as their second GBK byte.
        const QString title = QStringLiteral("O'Brien的\\通知 乗");
        // Quotes, backslashes, a semicolon and SQL words in the body; the stored row must match
        // them character for character.
        const QString body = QStringLiteral("路径 C:\\temp\\ 和 'x' \\' 圽 \"引号\"; drop table wlh_xxb; --");
        const QString date = QStringLiteral("2026年'12月");
        page->Enter();
        click("发布新通知");
        fill(editor(), title, body, date);
        boxes(editor()).publish->click();
        QCOMPARE((*answers)->messages(), QStringList{QStringLiteral("发布成功！")});
        // The whole row is compared at once: number 1, the three texts exactly as typed, and flag
        // Y.
        QCOMPARE(rows(), QStringList{QStringLiteral("1|") + title + QLatin1Char('|') + body
                                     + QLatin1Char('|') + date + QStringLiteral("|Y")});

        // Read back into the editor and changed again, still unchanged.
        list()->setCurrentRow(0);
        QCOMPARE(page->SelectedNoticeNumber(), QStringLiteral("1"));
        QVERIFY(shown()->toPlainText().contains(body));
        // The publish editor is still open here; it is deleted so editor() returns the change
        // editor.
        closeEditors();
        click("修改通知");
        NoticeEditor* e = editor();
        QCOMPARE(page->NoticeEditorMode(), 2);
        QCOMPARE(e->windowTitle(), QStringLiteral("修改通知"));
        QCOMPARE(boxes(e).publish->text(), QStringLiteral("修改"));
        QCOMPARE(boxes(e).title->text(), title);
        QCOMPARE(boxes(e).body->toPlainText(), body);
        QCOMPARE(boxes(e).date->text(), date);
        // A backslash as the very last character of the body must also survive the change.
        boxes(e).body->setPlainText(body + QStringLiteral("\\"));
        boxes(e).publish->click();
        // lastMessage is used because the earlier 发布成功！ is still in the responder.
        QCOMPARE((*answers)->lastMessage(), QStringLiteral("修改通知成功!"));
        QCOMPARE(TestDb::Scalar(QStringLiteral("select nr from wlh_xxb where xh=1")), body + QStringLiteral("\\"));
    }

    void textGbkCannotHoldIsRefused_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        // Every row here expects one message naming the field and no row written; DbNotGbkMessage
        // builds the message from the field's label.
        QTest::newRow("emoji in the body") << QStringLiteral("通知") << QStringLiteral("表情 😀")
                                           << QStringLiteral("2026-12-01") << DbNotGbkMessage(QStringLiteral("正文"));
        // The euro sign has a code in Windows' Chinese code page, not in GBK.
        QTest::newRow("euro in the title") << QStringLiteral("报名费100€") << QStringLiteral("正文")
                                           << QStringLiteral("2026-12-01") << DbNotGbkMessage(QStringLiteral("标题"));
        QTest::newRow("Korean in the date") << QStringLiteral("通知") << QStringLiteral("正文")
                                            << QStringLiteral("12월 1일") << DbNotGbkMessage(QStringLiteral("日期"));
        // Control characters and lengths the columns cannot take.
        QTest::newRow("line break in the title") << QStringLiteral("通\n知") << QStringLiteral("正文")
                                                 << QStringLiteral("2026-12-01")
                                                 << QStringLiteral("“标题”中有换行或其他不能保存的控制字符，请删除后再保存。");
        // NUL gets its own message, which, unlike the title's, does not mention line breaks.
        QTest::newRow("NUL in the body") << QStringLiteral("通知") << QStringLiteral("正") + QChar(0)
                                         << QStringLiteral("2026-12-01")
                                         << QStringLiteral("“正文”中有不能保存的控制字符，请删除后再保存。");
        // The body's column counts bytes: 32,768 Chinese characters take 65,536.
        QTest::newRow("body of 65,536 bytes") << QStringLiteral("通知") << QString(32768, QChar(0x6587))
                                              << QStringLiteral("2026-12-01")
                                              << QStringLiteral("“正文”最多只能填写65535个字节（一个汉字占2个字节），请删减后再保存。");
    }
    void textGbkCannotHoldIsRefused()
    {
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(QString, date);
        QFETCH(QString, message);
        page->Enter();
        click("发布新通知");
        fill(editor(), title, body, date);
        boxes(editor()).publish->click();
        // The refusal is the only message, so no success box follows it.
        QCOMPARE((*answers)->messages(), QStringList{message});
        QVERIFY(rows().isEmpty());
    }

    void changingFindsTheNotice_data()
    {
        QTest::addColumn<int>("choose");        // list row chosen first, -1 none
        QTest::addColumn<bool>("deleteFirst");  // the notice goes before the change
        QTest::addColumn<bool>("sameTexts");    // saved with the texts it holds
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("body");      // body of notice 5 afterwards
        // Rows are seeded as 7 and 5 and the list shows newest first, so row 1 is notice 5.
        QTest::newRow("chosen notice") << 1 << false << false << "修改通知成功!" << "新正文";
        QTest::newRow("unchanged texts still succeed") << 1 << false << true << "修改通知成功!" << "正文五";
        // With nothing chosen, boxes typed with notice 5's own title are still refused: the change
        // goes by the chosen notice, not by the title.
        QTest::newRow("nothing chosen") << -1 << false << false << "要修改的通知不存在，未修改！" << "正文五";
        // An empty expected body means no row with number 5 is left.
        QTest::newRow("deleted meanwhile") << 1 << true << false << "要修改的通知不存在，未修改！" << "";
    }
    void changingFindsTheNotice()
    {
        QFETCH(int, choose);
        QFETCH(bool, deleteFirst);
        QFETCH(bool, sameTexts);
        QFETCH(QString, message);
        QFETCH(QString, body);
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "INSERT INTO wlh_xxb VALUES (7,'七号','正文七','2026-07-01','Y'),(5,'五号','正文五','2026-05-01','Y');")));
        page->Enter();
        if (choose >= 0)
            list()->setCurrentRow(choose);
        click("修改通知");
        NoticeEditor* e = editor();
        QCOMPARE(e->windowTitle(), QStringLiteral("修改通知"));
        if (choose < 0) {
            // Nothing chosen: the editor opens with empty boxes.
            QVERIFY(boxes(e).title->text().isEmpty());
            QVERIFY(boxes(e).body->toPlainText().isEmpty());
            QVERIFY(boxes(e).date->text().isEmpty());
            // Same title and date as notice 5, only the body differs.
            fill(e, QStringLiteral("五号"), QStringLiteral("新正文"), QStringLiteral("2026-05-01"));
        } else {
            QCOMPARE(boxes(e).body->toPlainText(), QStringLiteral("正文五"));
            if (!sameTexts)
                boxes(e).body->setPlainText(QStringLiteral("新正文"));
        }
        // The notice is deleted after the editor opened with its texts and before saving, so the
        // change must look it up again at save time.
        if (deleteFirst)
            QVERIFY(TestDb::RunScript(QStringLiteral("DELETE FROM wlh_xxb WHERE xh=5;")));
        boxes(e).publish->click();
        QCOMPARE((*answers)->messages(), QStringList{message});
        QCOMPARE(TestDb::Scalar(QStringLiteral("select nr from wlh_xxb where xh=5")), body);
        QCOMPARE(TestDb::Scalar(QStringLiteral("select nr from wlh_xxb where xh=7")), QStringLiteral("正文七"));
        // The count shows a refused change never inserts a new row in place of the missing one.
        QCOMPARE(TestDb::Scalar(QStringLiteral("select count(*) from wlh_xxb")), deleteFirst ? QStringLiteral("1") : QStringLiteral("2"));
    }

    // The link breaks once the server has run the notice's write, before its
    // answer comes back: it is stored, and the one box says it cannot be
    // confirmed, not "发布失败！" nor a success.
    void writeWhoseAnswerIsLost_data()
    {
        // cutAt is the statement text at which the link is cut; stored is the expected rows
        // afterwards as "xh|bt" joined by ';'.
        QTest::addColumn<QString>("name");   // the page's button
        QTest::addColumn<QString>("cutAt");
        QTest::addColumn<QString>("stored");
        // Publishing after notice 7 takes number 8.
        QTest::newRow("published") << "发布新通知" << "insert into wlh_xxb" << "7|七号;8|新通知";
        QTest::newRow("changed") << "修改通知" << "update wlh_xxb" << "5|新通知;7|七号";
        QTest::newRow("deleted") << "删除通知" << "delete from wlh_xxb" << "7|七号";
    }
    void writeWhoseAnswerIsLost()
    {
        QFETCH(QString, name);
        QFETCH(QString, cutAt);
        QFETCH(QString, stored);
        // Only the publish case seeds notice 7 alone; the others also need notice 5 at list row 1
        // to choose.
        const bool publish = name == QStringLiteral("发布新通知");
        QVERIFY(TestDb::RunScript(publish ? QStringLiteral("INSERT INTO wlh_xxb VALUES (7,'七号','正文七','2026-07-01','Y');")
                                          : QStringLiteral("INSERT INTO wlh_xxb VALUES (7,'七号','正文七','2026-07-01','Y'),"
                                                           "(5,'五号','正文五','2026-05-01','Y');")));
        CommitCutter cutter;
        // The cutter is opened before the page reads the table.
        QVERIFY(cutter.Open());
        page->Enter();
        if (!publish)
            list()->setCurrentRow(1);
        // The actions run inside CutDuring, whose result must say the cut happened at cutAt.
        QVERIFY(cutter.CutDuring(
            [&] {
                if (name == QStringLiteral("删除通知")) {
                    click("删除通知");
                    return;
                }
                click(qPrintable(name));
                NoticeEditor* e = editor();
                // Inside the lambda a failed QVERIFY only returns from the lambda.
                QVERIFY(e);
                fill(e, QStringLiteral("新通知"), QStringLiteral("正文"), QStringLiteral("2026-05-01"));
                boxes(e).publish->click();
            },
            cutAt));
        // The one box is the lost-answer message from DbTroubleMessage, with no success or failure
        // box beside it.
        QCOMPARE((*answers)->messages(), QStringList{DbTroubleMessage(DbTrouble::Lost)});
        // Read on Session::DbConnection after the cut, to see what the server kept.
        QCOMPARE(TestDb::RowsOn(Session::DbConnection, "select concat(xh,'|',bt) from wlh_xxb order by xh").join(';'),
                 stored);
    }

    void deleteAsksForTheCurrentNotice()
    {
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "INSERT INTO wlh_xxb VALUES (7,'七号','正文七','2026-07-01','Y'),(5,'五号','正文五','2026-05-01','Y');")));
        page->Enter();
        list()->setCurrentRow(1);
        QVERIFY(shown()->toPlainText().contains(QStringLiteral("正文五")));

        // Cancel keeps the notice and what is shown.
        (*answers)->confirmAnswers = {false};
        click("删除通知");
        QCOMPARE((*answers)->calls.size(), 1);
        QCOMPARE((*answers)->calls[0].kind, QStringLiteral("confirm"));
        // The prompt names the notice as ‘number.title’.
        QCOMPARE((*answers)->calls[0].text, QStringLiteral("是否要删除‘5.五号’吗？"));
        QCOMPARE(TestDb::Scalar(QStringLiteral("select count(*) from wlh_xxb")), QStringLiteral("2"));
        QVERIFY(shown()->toPlainText().contains(QStringLiteral("正文五")));

        // OK removes it, refills the list and empties the box; nothing is said.
        (*answers)->clear();
        (*answers)->confirmAnswers = {true};
        click("删除通知");
        // An empty list means a successful delete says nothing.
        QCOMPARE((*answers)->messages(), QStringList{});
        QCOMPARE(rows(), QStringList{QStringLiteral("7|七号|正文七|2026-07-01|Y")});
        QCOMPARE(items(list()), QStringList{QStringLiteral("7.七号")});
        // The display box is emptied along with the refilled list.
        QVERIFY(shown()->toPlainText().isEmpty());
    }

    void deleteAfterAPublishAsksNothing()
    {
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "INSERT INTO wlh_xxb VALUES (5,'五号','正文五','2026-05-01','Y');")));
        page->Enter();
        list()->setCurrentRow(0);
        // Notice 5 is remembered as chosen before publishing refills the list.
        QCOMPARE(page->SelectedNoticeNumber(), QStringLiteral("5"));
        click("发布新通知");
        fill(editor(), QStringLiteral("六号"), QStringLiteral("正文六"), QStringLiteral("2026-06-01"));
        boxes(editor()).publish->click();
        closeEditors();
        // The refilled list has nothing current: the number remembered from
        // the earlier choice is not deleted behind the user's back.
        (*answers)->clear();
        click("删除通知");
        // Not even a confirmation prompt is shown.
        QVERIFY((*answers)->calls.isEmpty());
        // Both notices 5 and 6 are still there.
        QCOMPARE(TestDb::Scalar(QStringLiteral("select count(*) from wlh_xxb")), QStringLiteral("2"));
    }

    void deletingANoticeGoneMeanwhileOnlyRefills()
    {
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "INSERT INTO wlh_xxb VALUES (7,'七号','正文七','2026-07-01','Y'),(5,'五号','正文五','2026-05-01','Y');")));
        page->Enter();
        list()->setCurrentRow(1);
        // Notice 5 goes behind the page's back while it is still chosen in the list.
        QVERIFY(TestDb::RunScript(QStringLiteral("DELETE FROM wlh_xxb WHERE xh=5;")));
        click("删除通知");
        // The list is refilled from the table, now holding only notice 7.
        QCOMPARE(items(list()), QStringList{QStringLiteral("7.七号")});
        QCOMPARE(rows(), QStringList{QStringLiteral("7|七号|正文七|2026-07-01|Y")});
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot as a test.
QTEST_MAIN(TestNoticeAdmin)
#include "test_notice_admin.moc"
