#pragma once
// The boxes a page saves, each with the label the user knows it by, checked
// before anything is written (control characters, text GBK cannot hold, text
// too long for its column; see common/db/typed_text.h).

#include "common/db/typed_text.h"

#include <QList>
#include <QString>

class QWidget;

struct TypedBox {
    // The label beside the box: a QLabel, or the read-only QLineEdit that
    // carries the caption on the team forms.
    const QWidget* Label = nullptr;
    // A QLineEdit, a QPlainTextEdit (several lines) or an editable QComboBox.
    const QWidget* Box = nullptr;
    QString Column;    // "table.column" the text is written to
    QString Caption;   // given where no label names the box alone; else the label's
};

// A label's text as a caption: without the colon, the required mark and the
// spaces that align it ("姓  名：" gives "姓名", "Q Q 号：" gives "QQ号").
QString BoxCaption(const QString& labelText);
// The text of a label widget as a caption ("" for a null or unknown widget).
QString BoxCaption(const QWidget* label);

// The boxes as typed texts, in order.
QList<TypedText> TypedTexts(const QList<TypedBox>& boxes);

// Checks the texts on the session's connection; when one cannot be written
// as typed, says which in a warning box and returns false.
bool TypedTextsAccepted(const QList<TypedText>& texts);
bool TypedBoxesAccepted(const QList<TypedBox>& boxes);
