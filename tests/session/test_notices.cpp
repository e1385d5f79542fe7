// Reading notices: the login window's title list, the 通知 page's list and the
// notice shown in its box.

#include "common/db/gbk_text.h"
#include "common/db/session.h"
#include "session/login_window.h"
#include "session/notice_page.h"
#include "session/notice_viewer.h"
#include "session/notices.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QTest>

namespace {
// Numbers out of order, so that the lists' order comes from xh.
const char* const kNotices =
    "INSERT INTO wlh_xxb (xh, bt, nr, sq, yxbz) VALUES"
    " (3, '第三号通知', '正文三', '2026-03-01', 'Y'),"
    " (7, '比赛通知', '第一行\n第二行', '2026-12-01', 'Y'),"
    " (5, '第五号通知', '正文五', '2026-05-01', 'Y');";

// Collects the list's texts in row order, so that each comparison also checks the order.
QStringList items(QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}
}

class TestNotices : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Sets the application font before any widget of the tests is built.
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        // The notices are numbered 3, 7 and 5, but the lists must come out as 7, 5, 3. All slots
        // share this one table, and Qt runs private slots in the order they are declared.
        QVERIFY(TestDb::Create(QStringLiteral("session_notices"), {QString::fromUtf8(kNotices)}));
    }
    // Closes the database that initTestCase created.
    void cleanupTestCase() { TestDb::Close(); }

    void listsNewestFirst()
    {
        ScopedResponder answers;
        LoginWindow login;
        // The login list holds bare titles, while the page's list puts "xh." before each title.
        // Both lists are ordered from the highest xh down.
        QCOMPARE(items(Widgets::Child<QListWidget>(&login, "列表框1")),
                 (QStringList{"比赛通知", "第五号通知", "第三号通知"}));
        NoticePage page;
        page.Enter();
        QCOMPARE(items(Widgets::Child<QListWidget>(&page, "通知_列表框1")), (QStringList{"7.比赛通知", "5.第五号通知", "3.第三号通知"}));
        // Only the text before the first dot is the number. The title's own "1.5" must not be
        // mistaken for part of it.
        QCOMPARE(NoticeNumberOf(QStringLiteral("12.第1.5届比赛")), QStringLiteral("12"));
    }

    void displayText_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("lead");
        QTest::addColumn<int>("dateLead");
        // Width 102 and the 8-byte GBK title "比赛通知" give (102 - 8) / 2 = 47 leading blanks.
        QTest::newRow("notice page, Chinese title") << "比赛通知" << 102 << 47 << 87;
        // With the 9-byte title, (102 - 9) / 2 = 46.5, which is truncated to 46.
        QTest::newRow("odd remainder truncated") << "比赛通知A" << 102 << 46 << 87;
        QTest::newRow("admin page width") << "比赛通知" << 100 << 46 << 85;
        // A title of 52 two-byte characters is 104 bytes, wider than the 102-byte line, so the
        // lead is clamped to 0.
        QTest::newRow("title longer than the line") << QString(52, QChar(0x901A)) << 102 << 0 << 87;
        // A width of 10 leaves (10 - 4) / 2 = 3 blanks before the title. The date gets none: this
        // row expects the date lead to stop at 0.
        QTest::newRow("line narrower than the date") << "通知" << 10 << 3 << 0;
    }
    void displayText()
    {
        QFETCH(QString, title);
        QFETCH(int, width);
        QFETCH(int, lead);
        QFETCH(int, dateLead);
        const QString text = NoticeDisplayText(title, QStringLiteral("正文"), QStringLiteral("2026-12-01"), width);
        QCOMPARE(text, QString(lead, QLatin1Char(' ')) + title + QStringLiteral("\n正文\n")
                           + QString(dateLead, QLatin1Char(' ')) + QStringLiteral("2026-12-01"));
    }

    void lineWidthAndGbkLength()
    {
        QCOMPARE(NoticeCharsPerLine(840), 102);
        QCOMPARE(NoticeCharsPerLine(824), 100);
        // Each Chinese character counts 2 bytes and "A" counts 1, so 4 × 2 + 1 = 9.
        QCOMPARE(GbkByteLength(QStringLiteral("比赛通知A")), 9);
    }

    void pageShowsSelectedNotice()
    {
        NoticePage page;
        page.Enter();
        page.ShowFirstNotice();
        QCOMPARE(Widgets::Child<QPlainTextEdit>(&page, "通知_编辑框1")->width(), 840);
        QCOMPARE(Widgets::Child<QPlainTextEdit>(&page, "通知_编辑框1")->toPlainText(),
                 NoticeDisplayText(QStringLiteral("比赛通知"), QStringLiteral("第一行\n第二行"),
                                   QStringLiteral("2026-12-01"), 102));
        // With the cursor at 0, the box shows the notice from its top.
        QCOMPARE(Widgets::Child<QPlainTextEdit>(&page, "通知_编辑框1")->textCursor().position(), 0);
        // Choosing another notice replaces the text.
        Widgets::Child<QListWidget>(&page, "通知_列表框1")->setCurrentRow(2);
        // Row 2 of the newest-first list is notice 3.
        QVERIFY(Widgets::Child<QPlainTextEdit>(&page, "通知_编辑框1")->toPlainText().contains(QStringLiteral("第三号通知\n正文三\n")));
        QVERIFY(!Widgets::Child<QPlainTextEdit>(&page, "通知_编辑框1")->toPlainText().contains(QStringLiteral("比赛通知")));
    }

    void reenteringThePageKeepsTheShownNotice()
    {
        // Entering the page refills the list only; the notice on show stays.
        NoticePage page;
        page.Enter();
        // Row 1 of the newest-first list is notice 5.
        Widgets::Child<QListWidget>(&page, "通知_列表框1")->setCurrentRow(1);
        const QString shown = Widgets::Child<QPlainTextEdit>(&page, "通知_编辑框1")->toPlainText();
        QVERIFY(shown.contains(QStringLiteral("第五号通知\n正文五\n")));
        page.Enter();
        // Still 3 and not 6, so Enter empties the list before it refills it.
        QCOMPARE(Widgets::Child<QListWidget>(&page, "通知_列表框1")->count(), 3);
        QCOMPARE(Widgets::Child<QPlainTextEdit>(&page, "通知_编辑框1")->toPlainText(), shown);
    }

    void loginListOpensItsNoticeInTheViewer()
    {
        // The second line of the login list is notice 5.
        QVERIFY(NoticeViewer::ReadLoginNotice(1));
        // ReadLoginNotice fills these static fields from the chosen login-list row.
        QCOMPARE(NoticeViewer::ViewedNoticeTitle, QStringLiteral("第五号通知"));
        QCOMPARE(NoticeViewer::ViewedNoticeContent, QStringLiteral("正文五"));
        QCOMPARE(NoticeViewer::ViewedNoticeDate, QStringLiteral("2026-05-01"));
        QVERIFY(NoticeViewer::ReadLoginNotice(0));
        QCOMPARE(NoticeViewer::ViewedNoticeTitle, QStringLiteral("比赛通知"));
        {
            // The viewer builds its window title and text from the static fields.
            NoticeViewer viewer;
            QCOMPARE(viewer.windowTitle(), QStringLiteral("比赛通知"));
            // (72 - 8) / 2 blanks before the title, 60 before the date.
            QCOMPARE(Widgets::Child<QPlainTextEdit>(&viewer, "编辑框1")->toPlainText(),
                     QString(32, QLatin1Char(' ')) + QStringLiteral("比赛通知\n第一行\n第二行\n")
                         + QString(60, QLatin1Char(' ')) + QStringLiteral("2026-12-01"));
            viewer.show();
            viewer.resize(600, 300);
            // After show, the resize can arrive later, so the size is polled until it matches.
            QTRY_COMPARE(viewer.size(), QSize(600, 300));
            // At 600 × 300 the box sits 3 from the top-left corner. That leaves 12 pixels free on
            // the right and 27 at the bottom.
            QCOMPARE(Widgets::Child<QPlainTextEdit>(&viewer, "编辑框1")->geometry(), QRect(3, 3, 585, 270));
        }
        // Once the viewer is destroyed, all three fields are empty again.
        QVERIFY(NoticeViewer::ViewedNoticeTitle.isEmpty());
        QVERIFY(NoticeViewer::ViewedNoticeContent.isEmpty());
        QVERIFY(NoticeViewer::ViewedNoticeDate.isEmpty());
        // Only rows 0 to 2 exist, so row 3 is refused.
        QVERIFY(!NoticeViewer::ReadLoginNotice(3));
    }

    void emptyTableLeavesListsAndBoxEmpty()
    {
        // This test empties the shared table, so it must stay the last slot.
        QVERIFY(TestDb::RunScript(QStringLiteral("DELETE FROM wlh_xxb;")));
        ScopedResponder answers;
        LoginWindow login;
        QCOMPARE(Widgets::Child<QListWidget>(&login, "列表框1")->count(), 0);
        NoticePage page;
        // Old text is put in first, so the test shows that an empty table clears the box.
        Widgets::Child<QPlainTextEdit>(&page, "通知_编辑框1")->setPlainText(QStringLiteral("旧内容"));
        page.Enter();
        page.ShowFirstNotice();
        QCOMPARE(Widgets::Child<QListWidget>(&page, "通知_列表框1")->count(), 0);
        QVERIFY(Widgets::Child<QPlainTextEdit>(&page, "通知_编辑框1")->toPlainText().isEmpty());
    }
};

// QTEST_MAIN creates the QApplication that the widgets need and runs the slots.
QTEST_MAIN(TestNotices)
#include "test_notices.moc"
