// The pages' hints: opened by a click, a key or a focus change, they stay
// readable after that input has been handled, and go at the user's next
// click, key or wheel turn, or when their time is up.

#include "common/ui/balloon_tip.h"
#include "tests/support/find_control.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// A window with two boxes; the second shows a hint whenever it gets the focus.
class HintWindow : public QWidget {
public:
    QLineEdit* first = new QLineEdit(this);
    QLineEdit* hinted = new QLineEdit(this);
    HintWindow()
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(first);
        layout->addWidget(hinted);
        hinted->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == hinted && event->type() == QEvent::FocusIn)
            BalloonTip::ShowAtPointer(QStringLiteral("有多人名字时，请用顿号（、）格开"), hinted);
        return QWidget::eventFilter(watched, event);
    }
};

QString ShownText()
{
    QLabel* tip = BalloonTip::Current();
    return tip ? tip->text() : QString();
}

}

class TestBalloonTip : public QObject {
    Q_OBJECT

    HintWindow* window = nullptr;

    // Opens the hint the way a user does: a click on the box or Tab into it.
    void openBy(const QString& how)
    {
        window->first->setFocus();
        QCoreApplication::processEvents();
        BalloonTip::Hide();
        if (how == QLatin1String("click"))
            QTest::mouseClick(window->hinted, Qt::LeftButton);
        else
            QTest::keyClick(window->first, Qt::Key_Tab);
        // What the opening input set off has been handled before the checks.
        QVERIFY(Widgets::HandlePostedEvents());
    }

private slots:
    void init()
    {
        window = new HintWindow;
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    void cleanup()
    {
        BalloonTip::Hide();
        delete window;
        window = nullptr;
    }

    void stillShownAfterTheOpeningInput_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("click") << "click";
        QTest::newRow("Tab key") << "tab";
    }
    void stillShownAfterTheOpeningInput()
    {
        QFETCH(QString, how);
        openBy(how);
        QVERIFY(window->hinted->hasFocus());
        QCOMPARE(ShownText(), QStringLiteral("有多人名字时，请用顿号（、）格开"));
    }

    void closedByTheNextInput_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("key") << "key";
        QTest::newRow("click elsewhere") << "click";
    }
    void closedByTheNextInput()
    {
        QFETCH(QString, input);
        openBy(QStringLiteral("click"));
        QVERIFY(BalloonTip::Current());
        if (input == QLatin1String("key"))
            QTest::keyClick(window->hinted, Qt::Key_A);
        else
            QTest::mouseClick(window->first, Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!BalloonTip::Current());
    }

    void closedWhenItsTimeIsUp()
    {
        BalloonTip::Show(window->mapToGlobal(QPoint(5, 5)), QStringLiteral("请在备注上填写频率"), window, 200);
        QCoreApplication::processEvents();
        QCOMPARE(ShownText(), QStringLiteral("请在备注上填写频率"));
        QTRY_VERIFY_WITH_TIMEOUT(!BalloonTip::Current(), 2000);
    }

    void aNewHintReplacesTheShownOne()
    {
        BalloonTip::Show(window->mapToGlobal(QPoint(5, 5)), QStringLiteral("请在备注上填写频率"), window);
        BalloonTip::Show(window->mapToGlobal(QPoint(5, 5)), QStringLiteral("请在同组上填写同组人"), window);
        QCoreApplication::processEvents();
        QCOMPARE(ShownText(), QStringLiteral("请在同组上填写同组人"));
        int shown = 0;
        for (QLabel* label : window->findChildren<QLabel*>())
            shown += label->isVisible() ? 1 : 0;
        QCOMPARE(shown, 1);
    }
};

QTEST_MAIN(TestBalloonTip)
#include "test_balloon_tip.moc"
