// Page 器材采购: the web site's picture in the product grid, choosing a
// product picture, and adding a product: its picture goes to a private FTP
// server, its row to wlh_mxcglb.

#include "common/db/session.h"
#include "common/db/settings.h"
#include "session/purchasing_page.h"
#include "tests/support/commit_cutter.h"
#include "tests/support/test_servers.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Looks a child up by object name, searching all descendants, and gives null when no child of that
// type has the name; the names here are the page's own control names.
template <class T>
T* find(QObject* parent, const char* name)
{
    return parent->findChild<T*>(QString::fromUtf8(name));
}

// An empty array stands for a file that cannot be opened, so comparing a file the upload never
// wrote with the picture fails rather than passing.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small JPEG of one colour.
bool writeJpeg(const QString& path, QColor colour, QSize size)
{
    // One flat colour, so a pixel read back after lossy JPEG coding stays near its colour; the
    // checks on the shown picture test ranges, not exact values.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "JPG");
}
}

// The temporary folder holds both servers' roots and the picture. The servers and the database
// live for the whole run, while init builds a fresh page and responder for each test and cleanup
// deletes them.
class TestPurchasingPage : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    TestServers::Server ftp;
    TestServers::Server http;
    // deadPort is a port expected to refuse connections, used for both the web and the FTP
    // server-down cases.
    int ftpPort = 0, httpPort = 0, deadPort = 0;
    PurchasingPage* page = nullptr;
    // Answers the page's dialogs: paths queued in fileAnswers answer the file chooser, calls
    // records each dialog asked for, and messages() gives the message boxes shown.
    ScopedResponder* answers = nullptr;
    // Its name holds a space and Chinese characters, and the upload and the stored address must
    // both keep it unchanged.
    QString picture;   // the product picture the user picks

    // The FTP root handed to the server, followed by the folder set in ftp/folder, so uploads land
    // here.
    QString ftpFolder() const { return dir.path() + QStringLiteral("/ftp/wwwroot/image"); }
    QTableWidget* grid() { return find<QTableWidget>(page, "模型采购_高级表格"); }
    QLineEdit* edit(const char* name) { return find<QLineEdit>(page, name); }
    // Fills every box the add reads. The address box is derived from the number, and callers that
    // need one box different set it again afterwards.
    void fillForm(const QString& number, const QString& price)
    {
        edit("编辑框99")->setText(number);
        edit("编辑框100")->setText(QStringLiteral("http://shop.example.org/p/") + number);
        edit("编辑框101")->setText(QStringLiteral("橡筋动力飞机"));
        edit("编辑框102")->setText(QStringLiteral("蓝天模型厂"));
        edit("编辑框103")->setText(QStringLiteral("适合初学者"));
        edit("编辑框104")->setText(QStringLiteral("翼展 45cm"));
        edit("编辑框105")->setText(price);
    }
    // The answer is queued before the click because the click opens the chooser, which takes the
    // next queued path.
    void pick(const QString& path)
    {
        (*answers)->fileAnswers << path;
        // The picture box takes a left click as "choose a picture".
        QTest::mouseClick(find<QLabel>(page, "模型采购_图片框2"), Qt::LeftButton);
    }
    void add() { find<QPushButton>(page, "按钮37")->click(); }
    // One string per row, its columns joined by '|', ordered by number so that comparisons do not
    // depend on row order.
    static QStringList products() { return TestDb::Rows("select nocp,cptp,cplj,cpmc,cpcs,cpgg,cpsm,cpdj,sxf from wlh_mxcglb order by nocp"); }
    // A null pixmap here means either no label in the cell or a label showing nothing.
    QPixmap cornerPicture()
    {
        auto* label = qobject_cast<QLabel*>(grid()->cellWidget(0, 0));
        return label ? label->pixmap() : QPixmap();
    }

private slots:
    void initTestCase()
    {
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
        QVERIFY(dir.isValid());
        QVERIFY(TestDb::Create(QStringLiteral("purchasing")));
        // Both ports are searched from the same base, the HTTP one skipping the FTP port, so the
        // two servers never collide.
        const int base = TestServers::BasePort();
        ftpPort = TestServers::FreePort(base);
        httpPort = TestServers::FreePort(base, {ftpPort});
        QVERIFY(ftpPort && httpPort);
        deadPort = 1;   // a privileged port nothing listens on
        QVERIFY(!TestServers::Listening(deadPort));

        QVERIFY(QDir().mkpath(ftpFolder()));
        QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/web/image")));
        // The site's picture, red and 40 by 30, lies under image/ on the web root; the grid check
        // expects exactly this size and colour.
        QVERIFY(writeJpeg(dir.path() + QStringLiteral("/web/image/cgtp.jpg"), QColor(200, 30, 30), QSize(40, 30)));
        picture = dir.path() + QStringLiteral("/飞机 1.jpg");
        // Blue and of another size, so the picked picture cannot be mistaken for the site's.
        QVERIFY(writeJpeg(picture, QColor(20, 120, 220), QSize(64, 48)));

        QVERIFY(ftp.Start({QStringLiteral(ORVANTA_SOURCE_DIR "/tests/purchasing/ftp_server.py"),
                           QString::number(ftpPort), QStringLiteral("shop"), QStringLiteral("ftp-test-pass"),
                           dir.path() + QStringLiteral("/ftp"), QString::number(base + 5), QString::number(base + 9)},
                          ftpPort));
        // Python's HTTP server, bound to loopback and serving the web folder, so the site's
        // picture and uploaded pictures resolve under image/.
        QVERIFY(http.Start({QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(httpPort),
                            QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"),
                            dir.path() + QStringLiteral("/web")},
                           httpPort));
    }
    void cleanupTestCase()
    {
        ftp.Stop();
        http.Stop();
        TestDb::Close();
    }
    // Every setting is set again for each test because data rows override single keys, and without
    // this those changes would carry into the next test. Emptying the table and the upload folder
    // lets each test expect an empty start. The responder exists before the page so that anything
    // Enter shows is answered.
    void init()
    {
        Settings::SetOverride("ftp/host", "127.0.0.1");
        Settings::SetOverride("ftp/port", QString::number(ftpPort));
        Settings::SetOverride("ftp/user", "shop");
        Settings::SetOverride("ftp/password", "ftp-test-pass");
        Settings::SetOverride("ftp/folder", "wwwroot/image");
        Settings::SetOverride("ftp/timeout", "5");
        Settings::SetOverride("web/site", QStringLiteral("http://127.0.0.1:%1/").arg(httpPort));
        Settings::SetOverride("web/purchasing_picture", "cgtp.jpg");
        Settings::SetOverride("web/timeout", "5");
        QVERIFY(TestDb::RunScript(QStringLiteral("DELETE FROM wlh_mxcglb;")));
        for (const QString& f : QDir(ftpFolder()).entryList(QDir::Files))
            QFile::remove(ftpFolder() + QLatin1Char('/') + f);
        answers = new ScopedResponder;
        page = new PurchasingPage;
        page->show();
        page->Enter();
    }
    void cleanup()
    {
        // The page goes first, so nothing it does while closing finds its responder gone.
        delete page;
        delete answers;
    }

    void enteringSetsUpTheGridWithTheSitesPicture()
    {
        QCOMPARE(grid()->rowCount(), 10);
        QCOMPARE(grid()->columnCount(), 6);
        // The expected widths of the six columns in order.
        const int widths[] = {100, 80, 120, 150, 80, 40};
        for (int c = 0; c < 6; ++c)
            QCOMPARE(grid()->columnWidth(c), widths[c]);
        QVERIFY(!(grid()->item(3, 2)->flags() & Qt::ItemIsEditable));
        QCOMPARE(grid()->item(9, 4)->font().pointSize(), 10);
        QVERIFY(grid()->item(0, 5)->flags() & Qt::ItemIsUserCheckable);
        const QImage shown = cornerPicture().toImage();
        QCOMPARE(shown.size(), QSize(40, 30));
        const QColor centre = shown.pixelColor(20, 15);
        QVERIFY2(centre.red() > 180 && centre.blue() < 60, qPrintable(centre.name()));
        QVERIFY(cornerPicture().isNull() == false);
        // Only the corner cell gets the site's picture; the next row holds a label with nothing in
        // it.
        QVERIFY(grid()->cellWidget(1, 0) && qobject_cast<QLabel*>(grid()->cellWidget(1, 0))->pixmap().isNull());
    }

    void thePictureCellIsEmptyWhenNothingComesDown_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("file");
        QTest::newRow("server down") << QStringLiteral("http://127.0.0.1:%1").arg(deadPort) << QStringLiteral("cgtp.jpg");
        QTest::newRow("no such picture") << QStringLiteral("http://127.0.0.1:%1").arg(httpPort) << QStringLiteral("none.jpg");
    }
    void thePictureCellIsEmptyWhenNothingComesDown()
    {
        QFETCH(QString, site);
        QFETCH(QString, file);
        Settings::SetOverride("web/site", site);
        Settings::SetOverride("web/purchasing_picture", file);
        // Enter is called again because it is what fetches the picture with the settings just
        // changed.
        page->Enter();
        // The cell still gets its widget when nothing arrives; only the picture is missing.
        QVERIFY(grid()->cellWidget(0, 0));
        QVERIFY(cornerPicture().isNull());
    }

    void onlineBoxAndTickedRows()
    {
        auto* online = find<QCheckBox>(page, "选择框18");
        QCOMPARE(page->ProductOnline(), QStringLiteral("N"));
        online->setChecked(true);
        QCOMPARE(page->ProductOnline(), QStringLiteral("Y"));
        page->Enter();   // entering again starts from "not online"
        QVERIFY(!online->isChecked());
        QCOMPARE(page->ProductOnline(), QStringLiteral("N"));

        // Ticking column 5 greys column 1 of that row only, and unticking turns it white again.
        grid()->item(2, 5)->setCheckState(Qt::Checked);
        QCOMPARE(grid()->item(2, 1)->background().color(), QColor(100, 100, 100));
        QCOMPARE(grid()->item(3, 1)->background().color() == QColor(100, 100, 100), false);
        grid()->item(2, 5)->setCheckState(Qt::Unchecked);
        QCOMPARE(grid()->item(2, 1)->background().color(), QColor(Qt::white));
    }

    void addingUploadsThePictureAndStoresTheProduct()
    {
        pick(picture);
        // The first dialog the page asked for was the file chooser.
        QCOMPARE((*answers)->calls.first().kind, QStringLiteral("open"));
        QVERIFY(!find<QLabel>(page, "模型采购_图片框2")->pixmap().isNull());
        find<QCheckBox>(page, "选择框18")->setChecked(true);
        fillForm(QStringLiteral("P-001"), QStringLiteral("12.5"));
        add();
        QCOMPARE((*answers)->messages(), QStringList{QStringLiteral("添加模型产品成功！")});
        // The same bytes in the server's picture folder, under the file's own name.
        QCOMPARE(fileBytes(ftpFolder() + QStringLiteral("/飞机 1.jpg")), fileBytes(picture));
        // The stored picture address is the web site, image/ and the file's own name, unescaped;
        // the last column is Y because the online box was ticked.
        QCOMPARE(products(), QStringList{QStringLiteral("P-001|http://127.0.0.1:%1/image/飞机 1.jpg|"
                                                        "http://shop.example.org/p/P-001|橡筋动力飞机|蓝天模型厂|"
                                                        "适合初学者|翼展 45cm|12.5|Y").arg(httpPort)});
        // The insert fills sxrq itself, since the form has no box for it.
        QVERIFY(!TestDb::Scalar("select sxrq from wlh_mxcglb").isEmpty());
        // The form stays as it was.
        QCOMPARE(edit("编辑框99")->text(), QStringLiteral("P-001"));

        // The same number again is refused before anything is uploaded.
        QFile::remove(ftpFolder() + QStringLiteral("/飞机 1.jpg"));
        (*answers)->clear();
        // Nothing else is changed, so this add repeats the stored number; the empty folder
        // afterwards shows the refusal comes before the upload.
        add();
        QCOMPARE((*answers)->messages(), QStringList{QStringLiteral("该产品编号已存在，不得添加！！！")});
        QVERIFY(QDir(ftpFolder()).entryList(QDir::Files).isEmpty());
        QCOMPARE(products().size(), 1);
    }

    // The link breaks once the server has run the product's insert, before
    // its answer comes back: the product is stored, and the one box says it
    // cannot be confirmed, no "添加模型产品成功！".
    void addWhoseAnswerIsLost()
    {
        CommitCutter cutter;
        // The cutter must be open before the add whose connection it breaks.
        QVERIFY(cutter.Open());
        pick(picture);
        fillForm(QStringLiteral("P-009"), QStringLiteral("8"));
        QVERIFY(cutter.CutDuring([this] { add(); }, QStringLiteral("insert into wlh_mxcglb")));
        QCOMPARE((*answers)->messages(), QStringList{DbTroubleMessage(DbTrouble::Lost)});
        // Read back over the session's connection, the row proves the insert was committed even
        // though its answer never arrived.
        QCOMPARE(TestDb::ScalarOn(Session::DbConnection, "select concat(nocp,'|',cpdj) from wlh_mxcglb"),
                 QStringLiteral("P-009|8"));
    }

    void aPictureThatCannotGoUpAddsNothing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Three failures at different stages of the upload: login, connection and the remote
        // folder.
        QTest::newRow("login refused") << QStringLiteral("ftp/password") << QStringLiteral("wrong");
        QTest::newRow("server down") << QStringLiteral("ftp/port") << QString::number(deadPort);
        QTest::newRow("no such folder") << QStringLiteral("ftp/folder") << QStringLiteral("wwwroot/missing");
    }
    void aPictureThatCannotGoUpAddsNothing()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        // Only this key differs from the working settings init made.
        Settings::SetOverride(key, value);
        pick(picture);
        fillForm(QStringLiteral("P-002"), QStringLiteral("8"));
        add();
        QCOMPARE((*answers)->messages(), QStringList{QStringLiteral("图片无法上传，添加失败！")});
        QCOMPARE(products(), QStringList{});
        QVERIFY(QDir(ftpFolder()).entryList(QDir::Files).isEmpty());
    }

    void incompleteFormsDoNothing_data()
    {
        QTest::addColumn<bool>("withPicture");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("price");
        // Each row leaves out exactly one of the required inputs.
        QTest::newRow("no picture") << false << "P-003" << "http://x" << "5";
        QTest::newRow("no number") << true << "" << "http://x" << "5";
        QTest::newRow("no address") << true << "P-003" << "" << "5";
        QTest::newRow("empty price") << true << "P-003" << "http://x" << "";
    }
    void incompleteFormsDoNothing()
    {
        QFETCH(bool, withPicture);
        QFETCH(QString, number);
        QFETCH(QString, address);
        QFETCH(QString, price);
        if (withPicture)
            pick(picture);
        fillForm(number, price);
        // Set after fillForm, since fillForm always fills the address.
        edit("编辑框100")->setText(address);
        add();
        // An incomplete form is ignored without any message box, as well as without an upload or a
        // row.
        QCOMPARE((*answers)->messages(), QStringList{});
        QCOMPARE(products(), QStringList{});
        QVERIFY(QDir(ftpFolder()).entryList(QDir::Files).isEmpty());
    }

    // A price is an amount as the fee boxes take one; any other is refused
    // naming the box, before anything goes up or in.
    void priceRefusals_data()
    {
        QTest::addColumn<QString>("price");
        QTest::newRow("18 digits") << "110101201203040011";
        // One digit more than the six significant digits allowed.
        QTest::newRow("seven significant digits") << "1234567";
        QTest::newRow("three after the point") << "12.345";
        QTest::newRow("below zero") << "-1";
        QTest::newRow("powers of ten") << "1e5";
        QTest::newRow("not a number") << "5元";
        // A fragment of a statement typed as the price must be refused as a price, never reach the
        // insert.
        QTest::newRow("a statement") << "1,'Y',now()) -- ";
    }
    void priceRefusals()
    {
        QFETCH(QString, price);
        pick(picture);
        fillForm(QStringLiteral("P-004"), price);
        add();
        QCOMPARE((*answers)->messages(),
                 QStringList{QStringLiteral("产品价格必须是不小于0的数字，最多6位有效数字、2位小数！")});
        QCOMPARE(products(), QStringList{});
        QVERIFY(QDir(ftpFolder()).entryList(QDir::Files).isEmpty());

        // Six significant digits, two of them after the point, are stored as typed.
        (*answers)->clear();
        // Six significant digits with two decimals is the largest shape allowed; the picture and
        // the other boxes are still in place from the refused add, so no new pick is needed.
        edit("编辑框105")->setText(QStringLiteral("9999.99"));
        add();
        QCOMPARE((*answers)->messages(), QStringList{QStringLiteral("添加模型产品成功！")});
        // Compared as text, so the price must be stored exactly as typed.
        QCOMPARE(TestDb::Scalar("select concat(nocp,'|',cpdj) from wlh_mxcglb"), QStringLiteral("P-004|9999.99"));
    }

    // A box the columns cannot take as typed is named; nothing goes up or in.
    void typedTextRefusals_data()
    {
        QTest::addColumn<QByteArray>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        // A NUL is a control character the column cannot keep.
        QTest::newRow("NUL in the name") << QByteArray("编辑框101") << QStringLiteral("飞机") + QChar(0)
                                         << QStringLiteral("“产品名称”中有换行或其他不能保存的控制字符，请删除后再保存。");
        // One character more than the hundred the message allows.
        QTest::newRow("maker of 101 characters") << QByteArray("编辑框102") << QString(101, QChar(0x5382))
                                                 << QStringLiteral("“产品厂商”最多只能填写100个字符，请删减后再保存。");
        // A character that GBK cannot encode, refused with a message naming the code box.
        QTest::newRow("euro in the number") << QByteArray("编辑框99") << QStringLiteral("P€1")
                                            << DbNotGbkMessage(QStringLiteral("产品代码"));
    }
    void typedTextRefusals()
    {
        QFETCH(QByteArray, box);
        QFETCH(QString, value);
        QFETCH(QString, message);
        pick(picture);
        fillForm(QStringLiteral("P-004"), QStringLiteral("5"));
        // The data column is a byte array because the box lookup takes a C string name.
        edit(box.constData())->setText(value);
        add();
        QCOMPARE((*answers)->messages(), QStringList{message});
        QCOMPARE(products(), QStringList{});
        QVERIFY(QDir(ftpFolder()).entryList(QDir::Files).isEmpty());
    }

    void aFileThatIsNoPictureIsNotTaken()
    {
        // The .jpg ending alone does not make it a picture; its content is plain text.
        const QString text = dir.path() + QStringLiteral("/not-a-picture.jpg");
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("plain text");
        f.close();
        pick(text);
        QVERIFY(find<QLabel>(page, "模型采购_图片框2")->pixmap().isNull());
        fillForm(QStringLiteral("P-004"), QStringLiteral("3"));
        // With no picture taken the form is incomplete, so this add stores nothing.
        add();
        QCOMPARE(products(), QStringList{});
    }
};

QTEST_MAIN(TestPurchasingPage)
#include "test_purchasing_page.moc"
