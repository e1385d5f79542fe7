// The page 成绩公布: its inner pages without a results address, the link
// label with one, and what a click on the links opens.
#include "common/db/session.h"
#include "common/ui/dialogs.h"
#include "ranking/publication_page.h"
#include "tests/support/find_control.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"

#include <QLabel>
#include <QTabWidget>
#include <QTest>

using namespace Widgets;

class TestPublicationPage : public QObject {
    Q_OBJECT

    static void press(QLabel* label, Qt::MouseButton button = Qt::LeftButton)
    {
        // The press lands at (5, 5) inside the label and no release is sent, so any link here must
        // react to the press alone.
        QTest::mousePress(label, button, Qt::NoModifier, QPoint(5, 5));
    }
    // Keeps, in call order, the text of each responder call whose kind is "url", i.e. the
    // addresses the page asked to open; message calls and any other kinds are dropped.
    static QStringList opened(const Dialogs::ScriptedResponder& r)
    {
        QStringList out;
        for (const Dialogs::Call& c : r.calls)
            if (c.kind == QLatin1String("url"))
                out << c.text;
        return out;
    }

private slots:
    // Runs after every test function and every data row, so an address stored by one test cannot
    // change what Enter shows in the next.
    void cleanup() { Session::ResultsWebAddress.clear(); }

    void withoutAnAddressTheInnerPagesShow()
    {
        PublicationPage page;
        page.show();
        auto* tabs = Find<QTabWidget>(&page, "高级选择夹4");
        // Starting on the third tab proves that Enter itself moves the tab widget back to index 0.
        tabs->setCurrentIndex(2);
        page.Enter();
        QVERIFY(tabs->isVisible());
        QVERIFY(!Find<QLabel>(&page, "透明标签117")->isVisible());
        QCOMPARE(tabs->currentIndex(), 0);
        QStringList titles;
        for (int i = 0; i < tabs->count(); ++i)
            titles << tabs->tabText(i);
        QCOMPARE(titles, (QStringList{"个人成绩公布", "团体成绩公布", "优秀奖公布"}));
        // The unfilled controls of 个人成绩公布.
        QCOMPARE(Find<QTreeWidget>(&page, "成绩公布_年份_超级列表框1")->headerItem()->text(0), QStringLiteral("年份"));
        QCOMPARE(Find<QTreeWidget>(&page, "成绩公布_模型类别_超级列表框7")->headerItem()->text(1),
                 QStringLiteral("模型类别名称"));
        QCOMPARE(Find<QTreeWidget>(&page, "模型类别_超级列表框8")->headerItem()->text(0), QStringLiteral("项目码"));
        // Lists and tables stay empty until something fills them; these checks rely on nothing
        // having done so yet.
        QCOMPARE(Find<QTreeWidget>(&page, "组别_数据统计_超级列表框1")->topLevelItemCount(), 0);
        QCOMPARE(Find<QTableWidget>(&page, "高级表格8")->rowCount(), 0);

        // 获奖成绩： has no address to open.
        ScopedResponder answers;
        // Answers are recorded only while the ScopedResponder is alive. Without an address this
        // press makes no dialog call at all.
        press(Find<QLabel>(&page, "透明标签100"));
        QVERIFY(answers->calls.isEmpty());
    }

    void withAnAddressTheLinkShowsAndOpensIt()
    {
        Session::ResultsWebAddress = QStringLiteral("https://results.velmora.org/2026?event=a&b=1");
        PublicationPage page;
        page.show();
        page.Enter();
        auto* link = Find<QLabel>(&page, "透明标签117");
        // With an address stored, Enter swaps the view: the tab widget hides and the link label
        // shows, at a fixed size and position.
        QVERIFY(!Find<QTabWidget>(&page, "高级选择夹4")->isVisible());
        QVERIFY(link->isVisible());
        QCOMPARE(link->text(), QStringLiteral("成绩公布"));
        QCOMPARE(link->geometry(), QRect(422, 248, 200, 48));

        ScopedResponder answers;
        // A right-button press must not open anything; only the left button opens the stored
        // address.
        press(link, Qt::RightButton);
        QVERIFY(answers->calls.isEmpty());
        press(link);
        QCOMPARE(opened(answers.responder), QStringList{Session::ResultsWebAddress});

        // Entered again after the address went: the inner pages come back.
        Session::ResultsWebAddress.clear();
        // Enter reads the address again on each call, so clearing it and re-entering restores the
        // tabs.
        page.Enter();
        QVERIFY(Find<QTabWidget>(&page, "高级选择夹4")->isVisible());
        QVERIFY(!link->isVisible());
    }

    void onlyWebAddressesAreOpened_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("target");
        QTest::newRow("http") << "http://velmora.org/cj" << "http://velmora.org/cj";
        QTest::newRow("bare host") << "www.velmora.org" << "http://www.velmora.org";
        QTest::newRow("local file") << "file:///usr/bin/xterm" << "";
        QTest::newRow("other scheme") << "javascript:alert(1)" << "";
        QTest::newRow("blank") << "   " << "";
    }
    // A stored address opens in the browser only when it is a web address.
    void onlyWebAddressesAreOpened()
    {
        QFETCH(QString, address);
        QFETCH(QString, target);
        // The helper is checked directly first, then OpenResultsLink must open exactly that same
        // target.
        QCOMPARE(ResultsLinkTarget(address), target);
        Session::ResultsWebAddress = address;
        PublicationPage page;
        page.Enter();
        ScopedResponder answers;
        page.OpenResultsLink();
        QCOMPARE(opened(answers.responder), target.isEmpty() ? QStringList{} : QStringList{target});
        // A refused non-blank address must produce the refusal message; for a blank address the
        // messages are not checked.
        if (target.isEmpty() && !address.trimmed().isEmpty())
            QCOMPARE(answers->messages(), QStringList{"成绩公布网址不是有效的网页地址，无法打开！"});
    }
};

QTEST_MAIN(TestPublicationPage)
#include "test_publication_page.moc"
