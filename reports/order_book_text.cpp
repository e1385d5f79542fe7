/*
 * Turns notices and team registrations into the order book's plain text. OrderBookAthleteListText
 * writes the heading and numbers the registrations from 1, handing each one to
 * OrderBookRegistrationText, which lays the athletes out five to a line through
 * OrderBookAthleteCell. OrderBookNoticesText builds the notices' text on its own.
 */
#include "reports/order_book_text.h"

#include "common/db/gbk_text.h"

namespace {
// Each line of both texts ends in CR and LF, the empty lines between blocks included.
const QString kLineEnd = QStringLiteral("\r\n");
}

QString OrderBookNoticesText(const QList<OrderBookNotice>& notices)
{
    QString text;
    for (const OrderBookNotice& n : notices)
        text += n.title + kLineEnd + n.body + kLineEnd + n.date + kLineEnd + kLineEnd;
    return text;
}

QString OrderBookAthleteCell(const QString& name, const QString& sex)
{
    const QString marked = QLatin1Char('(') + sex + QLatin1Char(')');
    // Every case pads name and blanks to ten GBK bytes before the sex: a six-byte name gets four
    // blanks, an eight-byte one two. A two-byte name also reaches ten with the default eight
    // blanks, but a longer name makes its cell wider.
    switch (GbkByteLength(name)) {
    case 4:
        // Two Chinese characters are spread over the width of three; four
        // bytes of any other kind ("Anna") are a whole name, padded to the
        // same cell width.
        if (name.size() == 2)
            return name.at(0) + QStringLiteral("  ") + name.at(1) + marked + QStringLiteral("    ");
        return name + marked + QString(6, QLatin1Char(' '));
    case 6:
        return name + marked + QStringLiteral("    ");
    case 8:
        return name + marked + QStringLiteral("  ");
    default:
        return name + marked + QString(8, QLatin1Char(' '));
    }
}

QString OrderBookRegistrationText(int number, const OrderBookRegistration& reg)
{
    QString text = QString::number(number) + QLatin1Char('.') + reg.unitName + QLatin1Char('(')
                   + QString::number(reg.entrants) + QLatin1Char(')') + kLineEnd;
    text += QStringLiteral("领  队：") + reg.leader + kLineEnd;
    text += QStringLiteral("教  练：") + reg.coach + kLineEnd;
    // k counts from 1, so k % 5 finds the line starts. For k = 6 and 11 a new line opens with
    // eight blanks, the GBK width of 队  员：. For k = 5 and 10 a line ends.
    for (int k = 1; k <= reg.athletes.size(); ++k) {
        const OrderBookAthlete& a = reg.athletes.at(k - 1);
        // Five athletes to a line; later lines start under the first cell.
        if (k == 1)
            text += QStringLiteral("队  员：");
        else if (k % 5 == 1)
            text += QString(8, QLatin1Char(' '));
        text += OrderBookAthleteCell(a.name, a.sex);
        if (k % 5 == 0)
            text += kLineEnd;
    }
    // This break ends a last line left open when the count is not a multiple of five. With a
    // multiple of five, or no athletes, it leaves an empty line instead.
    return text + kLineEnd;
}

QString OrderBookAthleteListText(bool read, const QList<OrderBookRegistration>& registrations)
{
    QString text = QString(38, QLatin1Char(' ')) + QStringLiteral("运动员名单") + kLineEnd;
    // The heading is written before this check, so an unread list still names itself.
    if (!read)
        return text;
    for (int i = 0; i < registrations.size(); ++i)
        text += OrderBookRegistrationText(i + 1, registrations.at(i));
    return text + kLineEnd;
}
