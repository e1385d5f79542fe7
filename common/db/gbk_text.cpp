/*
 * Measures text in GBK bytes, and cuts it to the longest start that fits a byte budget. Each call
 * makes a fresh encoder.
 */
#include "common/db/gbk_text.h"

#include <QByteArray>
#include <QStringEncoder>

int GbkByteLength(const QString& text)
{
    QStringEncoder gbk("GBK");
    return int(QByteArray(gbk.encode(text)).size());
}

QString CutGbkBytes(const QString& text, int bytes)
{
    QStringEncoder gbk("GBK");
    QString out;
    int used = 0;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is encoded as one character. For example, with a budget of 3, "中文" (two
        // bytes each) keeps only "中".
        const qsizetype n = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString ch = text.mid(i, n);
        const int size = int(QByteArray(gbk.encode(ch)).size());
        if (used + size > bytes)
            break;
        out += ch;
        used += size;
        i += n;
    }
    return out;
}
