// The program's own message boxes, as the user sees them: Chinese button
// captions, and the answer a confirmation returns for each button.

#include "common/ui/dialogs.h"
#include "common/ui/file_dialog.h"
#include "common/ui/qt_translation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTemporaryDir>
#include <QTreeView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>

// Drives the program's message, confirmation and password boxes the way a user would. Before each
// blocking Dialogs call, a test queues a zero-delay timer whose lambda runs inside the box's own
// event loop, finds the box through activeModalWidget, records its text and sorted button
// captions, and then clicks a button or presses a key. Once the call returns, the test compares
// its answer with what the lambda recorded. The last two tests install the Qt translation and
// check Qt's own texts and the file dialog's listing.
class TestDialogs : public QObject {
    Q_OBJECT

    // Once the box is up: its button captions, then a click on `press`.
    QStringList captions;
    // Text of the last box seen; it is cleared before each answer, so a box that never appears
    // leaves it empty.
    QString boxText;
    void answerWith(const QString& press)
    {
        captions.clear();
        boxText.clear();
        // A zero-delay timer fires only once an event loop runs, here the modal loop of the
        // Dialogs call that follows, so answerWith must be called before that call.
        QTimer::singleShot(0, this, [this, press] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // When the modal widget is not a message box, nothing is recorded and nothing is
            // closed.
            if (!box)
                return;
            boxText = box->text();
            QAbstractButton* target = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                captions << b->text();
                if (b->text() == press)
                    target = b;
            }
            // Sorting makes the comparison independent of the order the platform style lays the
            // buttons out in.
            captions.sort();
            // A caption that matches no button rejects the box, so the test's call returns instead
            // of blocking.
            if (target)
                target->click();
            else
                box->reject();
        });
    }

private slots:
    // The tests below expect real boxes to appear, found through activeModalWidget, after this
    // call.
    void initTestCase() { Dialogs::SetResponder(nullptr); }

    void messageHasAChineseOkButton()
    {
        answerWith(QStringLiteral("确定"));
        Dialogs::Message(QStringLiteral("报名成功"), Dialogs::Icon::Information);
        QCOMPARE(boxText, QStringLiteral("报名成功"));
        // The message box must have exactly one button, captioned 确定.
        QCOMPARE(captions, QStringList{QStringLiteral("确定")});
    }

    void confirmationAnswers_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("answer");
        QTest::newRow("确定") << QStringLiteral("确定") << true;
        QTest::newRow("取消") << QStringLiteral("取消") << false;
    }
    void confirmationAnswers()
    {
        QFETCH(QString, press);
        QFETCH(bool, answer);
        answerWith(press);
        QCOMPARE(Dialogs::Confirm(QStringLiteral("是否将以上成绩进行上传！")), answer);
        // Both captions must be present whichever one was pressed.
        QCOMPARE(captions, (QStringList{QStringLiteral("取消"), QStringLiteral("确定")}));
    }

    // The keyboard answers a confirmation: Enter takes the default button
    // (确定), Escape cancels.
    void confirmationByKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("answer");
        QTest::newRow("Enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("Return") << int(Qt::Key_Return) << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    }
    void confirmationByKeyboard()
    {
        QFETCH(int, key);
        QFETCH(bool, answer);
        QString defaultCaption;
        bool closedByKey = false;
        // Capturing by reference is sound because the lambda runs before Confirm returns, while
        // these locals still exist.
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (QPushButton* d = box->defaultButton())
                defaultCaption = d->text();
            QTest::keyClick(box, Qt::Key(key));
            // A box the key left open would block the test.
            closedByKey = !box->isVisible();
            // When the key left the box open, done(-1) closes it so Confirm returns and the
            // QVERIFY below reports the failure.
            if (!closedByKey)
                box->done(-1);
        });
        QCOMPARE(Dialogs::Confirm(QStringLiteral("是否要修改当前报名信息表")), answer);
        QVERIFY(closedByKey);
        QCOMPARE(defaultCaption, QStringLiteral("确定"));
    }

    void passwordBoxIsMaskedAndChinese_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("answered");
        QTest::newRow("确定") << QStringLiteral("确定") << true;
        QTest::newRow("取消") << QStringLiteral("取消") << false;
    }
    void passwordBoxIsMaskedAndChinese()
    {
        QFETCH(QString, press);
        QFETCH(bool, answered);
        QStringList buttons;
        // Starting from Normal makes a password box that never appeared fail the echo-mode
        // comparison.
        QLineEdit::EchoMode echo = QLineEdit::Normal;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!box)
                return;
            echo = box->textEchoMode();
            // The typed text should come back through `answer` only when 确定 is pressed.
            box->setTextValue(QStringLiteral("kvn404"));
            QAbstractButton* target = nullptr;
            // The input dialog's buttons are collected as its children.
            for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) {
                buttons << b->text();
                if (b->text() == press)
                    target = b;
            }
            buttons.sort();
            if (target)
                target->click();
            else
                box->reject();
        });
        QString answer;
        QCOMPARE(Dialogs::InputPassword(QStringLiteral("请输入密码："), &answer), answered);
        QCOMPARE(buttons, (QStringList{QStringLiteral("取消"), QStringLiteral("确定")}));
        QCOMPARE(echo, QLineEdit::Password);
        // On 取消 the answer must stay empty even though text was typed.
        QCOMPARE(answer, answered ? QStringLiteral("kvn404") : QString());
    }

    // Qt's own dialogs (print preview, file dialogs) take the installed
    // translation; the build machine has it (install-deps).
    void qtsOwnDialogsSpeakChinese()
    {
        // The translation must be installed before the translate calls below look it up.
        QVERIFY(InstallQtChineseTranslation());
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
        QCOMPARE(QCoreApplication::translate("QPrintPreviewDialog", "Print Preview"), QStringLiteral("打印预览"));
        // Only checks that some translation replaced the English source text.
        QVERIFY(QCoreApplication::translate("RenderViewContextMenuQt", "Reload") != QStringLiteral("Reload"));
        // Debian's catalog lacks it: our own text.
        QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), QStringLiteral("文件夹"));
        // After the install, the default locale is expected to be Chinese.
        QCOMPARE(QLocale().language(), QLocale::Chinese);
    }

    // The file dialog lists a folder's files with Chinese types and dates,
    // the dates in the Chinese short form whatever the computer's locale.
    void fileDialogListsInChinese()
    {
        QVERIFY(InstallQtChineseTranslation());
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("子目录")));
        QFile file(dir.filePath(QStringLiteral("报名表.xls")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        const std::unique_ptr<QFileDialog> dialog(
            MakeFileDialog(nullptr, QFileDialog::AcceptOpen, QStringLiteral("打开"), dir.path(), QStringLiteral("*.*")));
        dialog->setViewMode(QFileDialog::Detail);
        dialog->show();
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(view);
        // The listing fills in after the dialog is shown, so this waits until both entries, the
        // folder and the file, are there.
        QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 2);
        QStringList shown;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < view->model()->columnCount(view->rootIndex()); ++c)
                shown << view->model()->index(r, c, view->rootIndex()).data().toString();
        // The expected date uses the Chinese short form, independent of the machine's locale.
        const QString when = QLocale(QLocale::Chinese, QLocale::China)
                                 .toString(QFileInfo(file.fileName()).lastModified(), QLocale::ShortFormat);
        QVERIFY2(shown.contains(QStringLiteral("文件夹")), qPrintable(shown.join(QLatin1Char('|'))));
        QVERIFY2(shown.contains(when), qPrintable(when + QLatin1Char(' ') + shown.join(QLatin1Char('|'))));
        // Nothing but the file names, sizes in bytes and the type's file
        // extension is written in Latin letters.
        for (const QString& text : shown) {
            QString rest = text;
            // Strips the Latin parts that are allowed: the extension, the size units and the
            // file-type words.
            rest.remove(QStringLiteral(".xls")).remove(QStringLiteral("KiB")).remove(QStringLiteral("bytes"));
            rest.remove(QRegularExpression(QStringLiteral("\\b(Excel|XLS|Microsoft)\\b")));
            // Any run of two or more Latin letters left over fails, and the cell's text is
            // printed.
            QVERIFY2(!rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}"))), qPrintable(text));
        }
    }
};

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
