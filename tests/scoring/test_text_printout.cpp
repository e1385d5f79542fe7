// The score printout: plain text lines on A4, clear of where printers cut.

#include "scoring/text_printout.h"
#include "tests/support/pdf_text.h"

#include <QApplication>
#include <QFont>
#include <QTemporaryDir>
#include <QTest>

class TestTextPrintout : public QObject {
    Q_OBJECT
private slots:
    // Every line, on every page, starts inside the 10 mm margins of the
    // other prints (a printer's own page starts the text 3.5 mm in).
    void linesKeepTheMargins()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        qputenv("ORVANTA_PRINT_PDF", dir.path().toUtf8());
        QStringList lines{QString(29, QLatin1Char('=')), QStringLiteral("航空模型"), QStringLiteral("项目：E6.竞速")};
        for (int i = 1; i <= 70; ++i)   // onto a second page
            lines << QStringLiteral("成绩%1： %2").arg(i).arg(i * 1.5);
        lines << QString(55, QLatin1Char('-'));
        QFont font(QStringLiteral("Arial"));
        font.setBold(true);
        font.setPointSize(12);
        QString pdf;
        const bool printed = PrintTextLines(lines, font, QStringLiteral("成绩单"), &pdf);
        qunsetenv("ORVANTA_PRINT_PDF");
        QVERIFY(printed);
        QCOMPARE(PdfText::PageSize(pdf).left(3), QStringLiteral("595"));   // A4 portrait
        const int pages = PdfText::PageCount(pdf);
        QVERIFY(pages >= 2);
        const double margin = 10 / 25.4 * 72;
        const QStringList size = PdfText::PageSize(pdf).split(QStringLiteral(" x "));
        const QSizeF page(size.value(0).toDouble(), size.value(1).toDouble());
        int words = 0;
        for (int p = 1; p <= pages; ++p) {
            for (const PdfText::Word& w : PdfText::Words(pdf, p)) {
                ++words;
                // pdftotext's box spans the font's ascent and descent, a
                // little above and below the line the text is laid in.
                QVERIFY2(w.box.left() >= margin - 0.5 && w.box.top() >= margin - 2
                             && w.box.right() <= page.width() - margin && w.box.bottom() <= page.height() - margin + 2,
                         qPrintable(QStringLiteral("%1 at %2,%3 on page %4").arg(w.text).arg(w.box.left())
                                        .arg(w.box.top()).arg(p)));
            }
        }
        QVERIFY(words >= int(lines.size()));
    }
};

QTEST_MAIN(TestTextPrintout)
#include "test_text_printout.moc"
