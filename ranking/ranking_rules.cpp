/*
 * Award rules for a ranking. The count of ORDER BY items gives the tie columns. The field size,
 * third-award share and category choose an AwardScheme. The scheme's three place bounds turn a
 * place into award 1, 2, 3 or 0, and AwardName turns that number into text.
 */
#include "ranking/event_ranking.h"

#include <QStringList>
#include <cmath>

namespace {

// Lets a place equal to a bound still count as within it despite floating-point error.
constexpr double Tolerance = 0.0000001;

// A place is within bound R when place - R <= 0.0000001.
bool within(int place, double bound) { return double(place) - bound <= Tolerance; }

}

// Halves round up: 2.5 gives 3, and -2.5 gives -2.
long long RoundHalfUp(double x) { return (long long)std::floor(x + 0.5); }

QStringList RankingTieColumns(const QString& orderBy)
{
    // This counts comma-separated pieces. "a, b desc" gives 2, so cj11 and cj12. Empty text still
    // splits into one piece, which is why the trimmed check is needed. More than 6 pieces gives no
    // columns.
    const qsizetype k = orderBy.split(QLatin1Char(',')).size();
    if (orderBy.trimmed().isEmpty() || k < 1 || k > 6)
        return {};
    QStringList cols;
    for (int i = 1; i <= k; ++i)
        cols << QStringLiteral("cj%1").arg(10 + i);
    return cols;
}

bool AlwaysByPercentages(const QString& categoryCode, int scope, int partition)
{
    static const QStringList RU{QStringLiteral("R"), QStringLiteral("U")};
    QStringList list;
    // Scope 1 with any partition, or scope 2 with partition 1 or 2, uses the R/U list.
    if (scope == 1 || (scope == 2 && partition != 3))
        list = RU;
    else if (scope == 2 && partition == 3)
        list = {QStringLiteral("BB"), QStringLiteral("BE"), QStringLiteral("CC")};
    else if (scope == 3 && partition == 1)
        list = {QStringLiteral("CT"), QStringLiteral("BE"), QStringLiteral("BP"), QStringLiteral("CN")};
    else if (scope == 3)
        list = {QStringLiteral("AI"), QStringLiteral("AH"), QStringLiteral("BP"), QStringLiteral("CN")};
    return list.contains(categoryCode);
}

AwardScheme ChooseAwardScheme(int n, float jjbl3, const QString& categoryCode, int scope, int partition)
{
    // For example, n=20 and jjbl3=40 give 8, which is ByPercentages; jjbl3=35 gives 7, which is
    // LargeField, since n>8.
    const double third = double(RoundHalfUp(double(n) * double(jjbl3) / 100.0));
    if (third - 8.0 >= -Tolerance || AlwaysByPercentages(categoryCode, scope, partition))
        return AwardScheme::ByPercentages;
    return n > 8 ? AwardScheme::LargeField : AwardScheme::SmallField;
}

int AwardNumber(AwardScheme scheme, int place, int n, float jjbl1, float jjbl2, float jjbl3)
{
    double b1 = 0, b2 = 0, b3 = 0;
    switch (scheme) {
    case AwardScheme::ByPercentages:
        b1 = double(RoundHalfUp(double(n) * double(jjbl1) / 100.0));
        b2 = double(RoundHalfUp(double(n) * double(jjbl2) / 100.0));
        b3 = double(RoundHalfUp(double(n) * double(jjbl3) / 100.0));
        break;
    case AwardScheme::LargeField:
        b1 = 1;
        b2 = 4;
        b3 = 8;
        break;
    case AwardScheme::SmallField:
        // For n=7 the bounds are 1, 3 and 6, so place 7 gets no award. For n=8 they are 1 (from
        // 7/6), 4 (from 3.5) and 7.
        b1 = double(RoundHalfUp(double(n - 1) / 6.0));
        b2 = double(RoundHalfUp(double(n - 1) / 2.0));
        b3 = double(n - 1);
        break;
    }
    // Bounds are tested from the first award down, so the first one met wins. With n=30 and shares
    // 10/20/30 the bounds are 3, 6 and 9, so place 4 gets award 2.
    if (within(place, b1))
        return 1;
    if (within(place, b2))
        return 2;
    if (within(place, b3))
        return 3;
    return 0;
}

QString AwardName(int number)
{
    switch (number) {
    case 1: return QStringLiteral("一等奖");
    case 2: return QStringLiteral("二等奖");
    case 3: return QStringLiteral("三等奖");
    // Award 0, or any other number, has no name.
    default: return QString();
    }
}
