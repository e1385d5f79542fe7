/*
 * Helpers for adding one product to wlh_mxcglb on Session::DbConnection: the price text is
 * normalised, the number's uniqueness is counted, the fields are listed for the typed-text check,
 * and the row is inserted with the server's time.
 */
#include "session/products.h"

#include "common/db/db_statement.h"
#include "common/db/session.h"
#include "common/db/settings.h"
#include "membership/fee_queries.h"
#include "session/web_transfer.h"

QString ProductPriceText(const QString& typed, bool* ok)
{
    *ok = false;
    // ok is cleared first, so a blank text returns an empty price with ok false without reaching
    // FeeNumber.
    if (typed.trimmed().isEmpty())
        return QString();
    // A price is an amount of money as the fee boxes take one.
    QString price;
    *ok = FeeNumber(typed, &price);
    // On success the result is the text as FeeNumber wrote it into price.
    return *ok ? price : QString();
}

int CountProductsNumbered(const QString& number)
{
    const DbRows r = DbSelect(Session::DbConnection,
                              DbStatement("select count(*) from wlh_mxcglb where nocp=?").text(number));
    // -1 keeps a failed query apart from a count of zero, so the caller can stop instead of
    // inserting.
    return r.ok() ? r.toInt(QStringLiteral("count(*)")) : -1;
}

bool InsertProduct(const NewProduct& p)
{
    // A product is never stored without a price.
    if (p.price.trimmed().isEmpty())
        return false;
    // The server time is refreshed just before it is bound, so the stored date is taken at this
    // insert.
    Session::RefreshServerNow();
    return DbRun(Session::DbConnection,
                 DbStatement("insert into wlh_mxcglb (nocp,cptp,cplj,cpmc,cpcs,cpgg,cpsm,cpdj,sxf,sxrq) "
                                            "values (?,?,?,?,?,?,?,?,?,?)")
                     .text(p.number)
                     .text(p.pictureAddress)
                     .text(p.link)
                     .text(p.name)
                     .text(p.maker)
                     .text(p.specs)
                     .text(p.text)
                     .amount(p.price)
                     .text(p.online)
                     .date(Session::ServerNow, 12));
}

QList<TypedText> ProductTypedTexts(const NewProduct& p)
{
    const QString t = QStringLiteral("wlh_mxcglb.");
    // The price is not in this list; it is checked on its own through ProductPriceText.
    return {{QStringLiteral("产品代码"), p.number, t + "nocp", false},
            {QStringLiteral("图片"), p.pictureAddress, t + "cptp", false},
            {QStringLiteral("图片网址"), p.link, t + "cplj", false},
            {QStringLiteral("产品名称"), p.name, t + "cpmc", false},
            {QStringLiteral("产品厂商"), p.maker, t + "cpcs", false},
            {QStringLiteral("产品说明"), p.specs, t + "cpgg", false},
            {QStringLiteral("产品规格"), p.text, t + "cpsm", false}};
}

QString PurchasingPictureAddress()
{
    return WebPictureAddress(Settings::Value(QStringLiteral("web/purchasing_picture")));
}
