#include "common/print/font_file.h"
#include "common/print/print_fonts.h"
#include "common/print/print_output.h"
#include "common/print/print_table.h"
#include "tests/support/pdf_text.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using CodePoints = QList<char32_t>;
Q_DECLARE_METATYPE(FontFile::CharMap)

namespace {

const QString kSerif = QStringLiteral("Noto Serif CJK SC");
const QString kSans = QStringLiteral("Noto Sans CJK SC");

// Characters the CJK fonts draw with the glyph of a radical or of another
// mark, so that they used to read back from a PDF as that radical or mark.
const QString kIdeographs = QStringLiteral("一人女手日目门页飞马黄力老");
const QString kMarks = QStringLiteral("〈书〉1～3／4–5");
// Ideographs and marks a text can hold that share their glyph with another
// one: each pair, the lower code point first. The serif font's 兀 U+FA0C
// shares its glyph with 兀 U+5140 and the radical ⺎ U+2E8E.
const QString kTwins = QString::fromUtf16(u"\u5140\uFA0C\u51C9\uF979\u55C0\uFA0D\u79CA\uF995\u88CF\uF9E7"
                                          u"\u90DE\uF92C\u96A3\uF9F1\u58AB\u58FF\u2035\uFF40");
// What they used to read back as: Kangxi radicals and the supplement's, and
// the marks' look-alikes.
bool Wrong(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x2E80 && u <= 0x2FDF) || u == 0x2329 || u == 0x232A || u == 0x301C || u == 0x2215 || u == 0x2012;
}

QImage Drawn(const QStringList& families, bool bold)
{
    QImage image(2400, 90, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(48);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferNoShaping);
    p.setFont(font);
    p.drawText(10, 60, kIdeographs + QStringLiteral(" 项目 人数 ") + kMarks + QStringLiteral(" AZ 09 ⼀⻢ ") + kTwins);
    return image;
}

}

class TestPrintFonts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setFont(QFont(kSans, 9)); }

    void fontNamesStandForInstalledFamilies_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::newRow("黑体") << QStringLiteral("黑体") << kSans;
        QTest::newRow("宋体") << QStringLiteral("宋体") << kSerif;
        QTest::newRow("default") << QString() << kSerif;
        QTest::newRow("楷体_GB2312") << QStringLiteral("楷体_GB2312") << QStringLiteral("AR PL UKai CN");
        QTest::newRow("unknown keeps its name") << QStringLiteral("Arial") << QStringLiteral("Arial");
    }
    void fontNamesStandForInstalledFamilies()
    {
        QFETCH(QString, name);
        QFETCH(QString, family);
        QCOMPARE(PrintFonts::InstalledFamily(name), family);
        // The print families: the installed one right after its copy (which
        // draws what the copy leaves out), Noto Sans CJK SC last.
        const QStringList families = PrintOutput::MappedFontFamilies(name);
        const qsizetype at = families.indexOf(family);
        QVERIFY2(at >= 0, qPrintable(families.join(',')));
        QCOMPARE(families.first(), PrintFonts::PrintFamily(family));
        QCOMPARE(families.last(), kSans);
        // On screen, once the table is installed at start, the name shows in
        // the same family.
        if (!name.isEmpty() && name != family) {
            PrintFonts::InstallSubstitutions();
            QCOMPARE(QFontInfo(QFont(name)).family(), family);
        }
    }

    // Per glyph: the lowest code point stays with the installed font; the copy
    // keeps the code points from the next one a GBK text can hold upward.
    void codePointsToDrop_data()
    {
        QTest::addColumn<FontFile::CharMap>("map");
        QTest::addColumn<CodePoints>("drop");
        QTest::newRow("radical and ideograph") << FontFile::CharMap{{0x2F00, 5}, {0x4E00, 5}, {0x4E8C, 6}}
                                               << CodePoints{0x2F00};
        QTest::newRow("radical, ideograph, compatibility form")
            << FontFile::CharMap{{0x2E8E, 7}, {0x5140, 7}, {0xFA0C, 7}} << CodePoints{0x2E8E, 0xFA0C};
        QTest::newRow("above the kept one, one no text holds")
            << FontFile::CharMap{{0x2E8E, 7}, {0x5140, 7}, {0xFB01, 7}} << CodePoints{0x2E8E};
        QTest::newRow("em space and ideographic space") << FontFile::CharMap{{0x2003, 9}, {0x3000, 9}}
                                                        << CodePoints{0x2003};
        QTest::newRow("two marks a text can hold") << FontFile::CharMap{{0x2215, 8}, {0xFF0F, 8}}
                                                   << CodePoints{0x2215};
        QTest::newRow("the lowest is the text's") << FontFile::CharMap{{0x4E0D, 4}, {0xF967, 4}} << CodePoints{};
        QTest::newRow("none a text can hold") << FontFile::CharMap{{0x2F00, 3}, {0x2F01, 3}} << CodePoints{};
        QTest::newRow("a glyph each") << FontFile::CharMap{{0x41, 1}, {0x42, 2}, {0x4E00, 3}} << CodePoints{};
        QTest::newRow("beyond the basic plane") << FontFile::CharMap{{0x20000, 2}, {0x2F800, 2}, {0x4E00, 3}}
                                                << CodePoints{};
        QTest::newRow("several glyphs") << FontFile::CharMap{{0x2F00, 5}, {0x2F08, 6}, {0x4E00, 5}, {0x4EBA, 6}}
                                        << CodePoints{0x2F00, 0x2F08};
    }
    void codePointsToDrop()
    {
        QFETCH(FontFile::CharMap, map);
        QFETCH(CodePoints, drop);
        QCOMPARE(PrintFonts::CodePointsToDrop(map), drop);
    }

    // A code point a text can hold whose glyph two lower ones reach already
    // is a twin: neither the installed font nor the copy gives it back.
    void twinCodePoints_data()
    {
        QTest::addColumn<FontFile::CharMap>("map");
        QTest::addColumn<FontFile::CharMap>("twins");
        QTest::newRow("radical, ideograph, compatibility form")
            << FontFile::CharMap{{0x2E8E, 7}, {0x5140, 7}, {0xFA0C, 7}, {0x4E00, 8}}
            << FontFile::CharMap{{0xFA0C, 7}};
        QTest::newRow("ideograph and compatibility form") << FontFile::CharMap{{0x5140, 7}, {0xFA0C, 7}}
                                                          << FontFile::CharMap{};
        QTest::newRow("above the kept one, one no text holds")
            << FontFile::CharMap{{0x2E8E, 7}, {0x5140, 7}, {0xFB01, 7}} << FontFile::CharMap{};
        QTest::newRow("the lowest no text holds, then three that one can")
            << FontFile::CharMap{{0x2F00, 3}, {0x4E00, 3}, {0x5140, 3}, {0xFA0C, 3}}
            << FontFile::CharMap{{0x5140, 3}, {0xFA0C, 3}};
        QTest::newRow("none a text can hold") << FontFile::CharMap{{0x2F00, 3}, {0x2F01, 3}, {0x2F02, 3}}
                                              << FontFile::CharMap{};
    }
    void twinCodePoints()
    {
        QFETCH(FontFile::CharMap, map);
        QFETCH(FontFile::CharMap, twins);
        QCOMPARE(PrintFonts::TwinCodePoints(map), twins);
    }

    // The twins copy joins the families only for a text that holds a twin,
    // and only for the font that has twins.
    void twinsCopyOnlyWhereATextNeedsIt()
    {
        const QString twin = QString(QChar(0xFA0C));
        const QStringList plain = PrintOutput::MappedFontFamilies(QString(), QStringLiteral("兀"));
        QCOMPARE(plain, PrintOutput::MappedFontFamilies(QString()));
        const QStringList serif = PrintOutput::MappedFontFamilies(QString(), QStringLiteral("张") + twin);
        QCOMPARE(serif.size(), plain.size() + 1);
        QCOMPARE(serif.value(1), PrintFonts::TwinsFamily(kSerif, twin));
        QCOMPARE(serif.value(1), QStringLiteral("Orvanta Print Serif SC Twins"));
        QCOMPARE(serif.mid(2), plain.mid(1));
        QVERIFY(PrintFonts::TwinsFamily(kSans, twin).isEmpty());
        QCOMPARE(PrintOutput::MappedFontFamilies(QStringLiteral("黑体"), twin).size(), 2);
        // The twin's glyph in the twins copy is the installed font's.
        QFont font;
        font.setFamilies({serif.value(1)});
        QCOMPARE(QRawFont::fromFont(font).glyphIndexesForString(twin),
                 QRawFont::fromFont(QFont(kSerif)).glyphIndexesForString(twin));
    }

    // A copy written with a new map reads back with that map and its new
    // name, the rest of the face as it was.
    void fontFileWithNewMap()
    {
        QFile file(QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        const int face = 2;   // a collection: any face but the first
        FontFile::CharMap map = FontFile::UnicodeMap(data, face);
        QVERIFY(map.contains(0x4E00) && map.value(0x2F00) == map.value(0x4E00));
        map.remove(0x2F00);
        map.insert(0x1F600, map.value(0x4E00));   // one beyond the basic plane
        const QByteArray copy = FontFile::WithMap(data, face, map, QStringLiteral("Test Copy"), QStringLiteral("Bold"));
        QCOMPARE(FontFile::UnicodeMap(copy), map);
        QVERIFY(FontFile::UnicodeMap(copy, 1).isEmpty());
        // The whole file sums to the font format's magic number.
        quint32 sum = 0;
        for (qsizetype i = 0; i + 4 <= copy.size(); i += 4)
            sum += qFromBigEndian<quint32>(copy.constData() + i);
        QCOMPARE(copy.size() % 4, 0);
        QCOMPARE(sum, 0xB1B0AFBAu);

        const QRawFont raw(copy, 20);
        QVERIFY(raw.isValid());
        QCOMPARE(raw.familyName(), QStringLiteral("Test Copy"));
        QCOMPARE(raw.styleName(), QStringLiteral("Bold"));
        const QList<quint32> glyphs = raw.glyphIndexesForString(QStringLiteral("一⼀马A"));
        QCOMPARE(glyphs, (QList<quint32>{map.value(0x4E00), 0, map.value(0x9A6C), map.value(0x41)}));
        QVERIFY(FontFile::UnicodeMap(QByteArray("not a font at all")).isEmpty());
        QVERIFY(FontFile::WithMap(data.left(64), face, map, QStringLiteral("x"), QStringLiteral("y")).isEmpty());
    }

    // The prints' families draw every text exactly as the installed fonts
    // do, the radicals left out of the copies included.
    void copiesLookTheSame_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        for (const QString& family : {kSerif, kSans})
            for (bool bold : {false, true})
                QTest::newRow(qPrintable(family + (bold ? " bold" : ""))) << family << bold;
    }
    void copiesLookTheSame()
    {
        QFETCH(QString, family);
        QFETCH(bool, bold);
        const QString copy = PrintFonts::PrintFamily(family);
        QVERIFY(copy != family);
        QFont font;
        font.setFamilies({copy});
        font.setBold(bold);
        const QRawFont raw = QRawFont::fromFont(font);
        QCOMPARE(raw.familyName(), copy);
        QCOMPARE(raw.styleName(), bold ? QStringLiteral("Bold") : QStringLiteral("Regular"));   // not a made-up bold
        QCOMPARE(raw.glyphIndexesForString(QStringLiteral("⼀⻢")), (QList<quint32>{0, 0}));
        const QImage installed = Drawn({family}, bold);
        QCOMPARE(Drawn({copy, family}, bold), installed);
        const QString twins = PrintFonts::TwinsFamily(family, kTwins);
        QCOMPARE(twins.isEmpty(), family == kSans);
        if (!twins.isEmpty())
            QCOMPARE(Drawn({copy, twins, family}, bold), installed);
        QVERIFY(Drawn({kSans == family ? kSerif : kSans}, bold) != installed);   // the comparison sees fonts
    }

    // Printed in each font the prints use, every character reads back from
    // the PDF as itself.
    void printedTextReadsBackAsItself_data()
    {
        QTest::addColumn<QString>("fontName");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QStringList>("embedded");   // parts of the name of a font the PDF embeds
        QTest::newRow("宋体") << QStringLiteral("宋体") << false << QStringList{"Serif", "Regular"};
        QTest::newRow("宋体 bold") << QStringLiteral("宋体") << true << QStringList{"Serif", "Bold"};
        QTest::newRow("黑体") << QStringLiteral("黑体") << false << QStringList{"Sans", "Regular"};
        QTest::newRow("黑体 bold") << QStringLiteral("黑体") << true << QStringList{"Sans", "Bold"};
        QTest::newRow("楷体_GB2312") << QStringLiteral("楷体_GB2312") << false << QStringList{"UKai"};
        QTest::newRow("the score printout's Arial bold") << QStringLiteral("Arial") << true
                                                         << QStringList{"Sans", "Bold"};
    }
    void printedTextReadsBackAsItself()
    {
        QFETCH(QString, fontName);
        QFETCH(bool, bold);
        QFETCH(QStringList, embedded);
        PrintTable t;
        t.SetRowCount(4);
        t.SetColumnCount(2);
        t.SetColumnWidth(1, 2, 1000);
        t.SetRowHeight(1, 4, 120);
        t.Merge(1, 1, 1, 50);
        t.SetCellText(1, 1, kIdeographs);
        t.SetCellText(2, 1, QStringLiteral("项目"));
        t.SetCellText(2, 2, QStringLiteral("人数"));
        t.Merge(3, 1, 1, 50);
        t.SetCellText(3, 1, kMarks);
        t.Merge(4, 1, 1, 50);
        t.SetCellText(4, 1, kTwins);
        t.SetFontName(1, 1, 4, 50, fontName);
        t.SetFontSize(1, 1, 4, 50, 60);
        t.SetBold(1, 1, 4, 50, bold ? 1 : 0);
        // As the program prints with ORVANTA_PRINT_PDF set.
        QTemporaryDir dir;
        qputenv("ORVANTA_PRINT_PDF", dir.path().toUtf8());
        ScopedResponder responder;
        QString pdf;
        const bool printed = t.Print(QStringLiteral("字表"), &pdf);
        qunsetenv("ORVANTA_PRINT_PDF");
        QVERIFY(printed && responder->calls.isEmpty());

        const QString text = PdfText::PageText(pdf);
        for (const QChar c : kIdeographs + kMarks)
            QVERIFY2(text.contains(c), qPrintable(QString(c) + QStringLiteral(" not in: ") + text));
        // Each twin in its place: one read back as its partner would still be found alone.
        for (const QString& word : {kIdeographs, QStringLiteral("项目"), QStringLiteral("人数"), kTwins})
            QVERIFY2(text.contains(word), qPrintable(word + QStringLiteral(" not in: ") + text));
        for (const QChar c : text)
            QVERIFY2(!Wrong(c), qPrintable(QStringLiteral("U+%1 in: ").arg(c.unicode(), 4, 16) + text));
        const QStringList fonts = PdfText::FontNames(pdf);
        QVERIFY2(std::any_of(fonts.cbegin(), fonts.cend(),
                             [&](const QString& f) {
                                 return std::all_of(embedded.cbegin(), embedded.cend(), [&](const QString& part) {
                                     return f.contains(part, Qt::CaseInsensitive);
                                 });
                             }),
                 qPrintable(fonts.join(',')));
    }
};

QTEST_MAIN(TestPrintFonts)
#include "test_print_fonts.moc"
