#pragma once
// The web site's product catalogue (wlh_mxcglb) as page 器材采购 adds to it.

#include "common/db/typed_text.h"

#include <QString>

struct NewProduct {
    QString number;           // nocp
    QString pictureAddress;   // cptp: the uploaded picture's web address
    QString link;             // cplj: the address text typed
    QString name;             // cpmc
    QString maker;            // cpcs
    QString specs;            // cpgg: the text of 产品说明
    QString text;             // cpsm: the text of 产品规格
    QString price;            // cpdj, checked by ProductPriceText
    QString online;           // sxf, "Y" or "N"
};

// The price as it may be written bare: an amount of money as the fee boxes
// take one (zero or more, at most 6 significant digits and 2 after the
// point); an empty text or any other gives ok=false.
QString ProductPriceText(const QString& typed, bool* ok);
// How many products carry `number`; -1 when the query fails.
int CountProductsNumbered(const QString& number);
// Inserts the product with the server's time as its date.
bool InsertProduct(const NewProduct& product);
// The product's fields under the captions of the page and their columns, for
// the check before it is stored.
QList<TypedText> ProductTypedTexts(const NewProduct& product);
// The web address of the page's fixed picture ([web] purchasing_picture in the image folder).
QString PurchasingPictureAddress();
