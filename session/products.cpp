#include "session/products.h"

#include "common/db/session.h"
#include "common/db/settings.h"
#include "session/web_transfer.h"

QString ProductPriceText(const QString& typed, bool* ok)
{
    *ok = false;
    if (typed.trimmed().isEmpty())
        return QString();
    return DbNumberText(typed, ok);
}

int CountProductsNumbered(const QString& number)
{
    DbRes* r = DbQuery(Session::DbConnection, "select count(*) from wlh_mxcglb where nocp='" + Q(number) + "'");
    if (!r)
        return -1;
    const int n = DbInt(r, QStringLiteral("count(*)"));
    DbFreeResult(r);
    return n;
}

bool InsertProduct(const NewProduct& p)
{
    Session::RefreshServerNow();
    return DbExecute(Session::DbConnection,
                     "insert into wlh_mxcglb (nocp,cptp,cplj,cpmc,cpcs,cpgg,cpsm,cpdj,sxf,sxrq) values ('" + Q(p.number)
                         + "','" + Q(p.pictureAddress) + "','" + Q(p.link) + "','" + Q(p.name) + "','" + Q(p.maker)
                         + "','" + Q(p.specs) + "','" + Q(p.text) + "'," + p.price + ",'" + Q(p.online) + "','"
                         + DbDateText(Session::ServerNow, 12) + "')");
}

QString ProductFieldNotStorable(const NewProduct& p)
{
    return DbFieldNotFittingGbk({{QStringLiteral("产品代码"), p.number},
                                 {QStringLiteral("图片"), p.pictureAddress},
                                 {QStringLiteral("图片网址"), p.link},
                                 {QStringLiteral("产品名称"), p.name},
                                 {QStringLiteral("产品厂商"), p.maker},
                                 {QStringLiteral("产品说明"), p.specs},
                                 {QStringLiteral("产品规格"), p.text}});
}

QString PurchasingPictureAddress()
{
    return WebPictureAddress(Settings::Value(QStringLiteral("web/purchasing_picture")));
}
