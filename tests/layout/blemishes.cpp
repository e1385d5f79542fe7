#include "tests/layout/blemishes.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// Controls of the forms carry their names; Qt's own parts are unnamed or "qt_...".
bool named(const QWidget* w)
{
    const QString n = w->objectName();
    return !n.isEmpty() && !n.startsWith(QLatin1String("qt_"));
}

// Inside a control made of parts (a list's viewport, a combo's popup, a tab
// bar's buttons): the parts are the control's business.
bool insideCompound(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QComboBox*>(p)
            || qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QTabBar*>(p))
            return true;
    return false;
}

QString path(const QWidget* w, const QWidget* window)
{
    QStringList names;
    for (const QWidget* p = w; p && p != window; p = p->parentWidget())
        if (named(p))
            names.prepend(p->objectName());
    return names.join(QLatin1Char('/'));
}

QString rectText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QStyleOptionGroupBox groupBoxOption(const QGroupBox* box)
{
    QStyleOptionGroupBox opt;
    opt.initFrom(box);
    opt.text = box->title();
    opt.lineWidth = 1;
    opt.midLineWidth = 0;
    opt.textAlignment = Qt::Alignment(box->alignment());
    opt.subControls = QStyle::SC_GroupBoxFrame;
    if (!box->title().isEmpty())
        opt.subControls |= QStyle::SC_GroupBoxLabel;
    if (box->isCheckable())
        opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (box->isFlat())
        opt.features |= QStyleOptionFrame::Flat;
    return opt;
}

// The inside of a frame: where its children may stand without touching its
// line or its title.
QRect frameInside(const QWidget* frame, QRect* title)
{
    *title = QRect();
    if (const auto* box = qobject_cast<const QGroupBox*>(frame)) {
        const QStyleOptionGroupBox opt = groupBoxOption(box);
        QStyle* style = box->style();
        if (!box->title().isEmpty())
            *title = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
        const QRect line = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxFrame, box);
        return line.adjusted(1, 1, -1, -1);
    }
    return frame->rect();
}

// Where a label's text stands inside it (its alignment, its margins); an
// empty label covers nothing.
QRect labelInk(const QLabel* label)
{
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText || !label->pixmap().isNull())
        return label->text().isEmpty() && label->pixmap().isNull() ? QRect() : label->geometry();
    const QRect inside = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                        -label->margin());
    const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
    const QFontMetrics fm = label->fontMetrics();
    QRect text = fm.boundingRect(inside, flags, label->text());
    if (!label->text().contains(QLatin1Char('\n')) && !label->wordWrap()) {
        // One line: from the top of its highest glyph to the foot of its lowest.
        const QRect ink = fm.tightBoundingRect(label->text());
        const int baseline = text.top() + fm.ascent();
        text.setTop(baseline + ink.top());
        text.setBottom(baseline + ink.bottom());
    }
    return text.translated(label->pos()).intersected(label->geometry());
}

// The part of a control another one must not lie over: a label's text, the
// whole of anything else.
QRect occupied(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return labelInk(label);
    return w->geometry();
}

// The last pixel column `text` inks when written from x = 0.
int inkWidth(const QFontMetrics& fm, const QString& text)
{
    return text.isEmpty() ? 0 : fm.tightBoundingRect(text).right() + 1;
}

// The text of a control that must be shown whole, with the room it has.
struct TextRoom {
    QString text;
    int room = 0;      // width available to the text
    int needed = 0;    // width the text takes
};

bool textFits(const QWidget* w, TextRoom* t)
{
    const QFontMetrics fm = w->fontMetrics();
    QStyle* style = w->style();
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText
            || !label->pixmap().isNull())
            return true;
        t->text = label->text();
        const QRect inside = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                            -label->margin());
        t->room = inside.width();
        int widest = 0;
        const QStringList lines = label->text().split(QLatin1Char('\n'));
        for (const QString& line : lines)
            widest = std::max(widest, inkWidth(fm, line.trimmed()));
        t->needed = widest;
        // Lines below the label's foot are cut as well.
        const int tall = fm.height() * int(lines.size()) - fm.leading();
        return widest <= t->room && (lines.size() == 1 || tall <= inside.height() + 2);
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(w);
        button && (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))) {
        if (button->text().isEmpty())
            return true;
        // The text starts after the indicator and its spacing.
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        const bool radio = qobject_cast<const QRadioButton*>(w) != nullptr;
        const QRect contents =
            style->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt, button);
        t->text = button->text();
        t->room = button->width();
        t->needed = contents.left() + inkWidth(fm, button->text());
        return t->needed <= t->room;
    }
    if (const auto* button = qobject_cast<const QPushButton*>(w)) {
        if (button->text().isEmpty())
            return true;
        t->text = button->text();
        // The text stands inside the button's frame and margins.
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        t->room = button->width() - 2 * frame - 2;
        t->needed = inkWidth(fm, button->text()) + (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
        return t->needed <= t->room;
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
        // Typed text scrolls; a read-only box (a caption, a count) must show it all.
        if (!edit->isReadOnly() || edit->text().isEmpty() || edit->echoMode() != QLineEdit::Normal)
            return true;
        t->text = edit->text();
        const int frame = edit->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
        const QMargins m = edit->textMargins();
        t->room = edit->width() - 2 * frame - m.left() - m.right() - 4;   // QLineEdit keeps 2 px each side
        t->needed = inkWidth(fm, edit->text());
        return t->needed <= t->room;
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
        if (box->title().isEmpty())
            return true;
        t->text = box->title();
        t->room = box->width();
        const QStyleOptionGroupBox opt = groupBoxOption(box);
        t->needed = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box).right() + 1;
        return t->needed <= t->room;
    }
    return true;
}

// Headings of a grid or list that are wider than their column.
QStringList cutHeadings(const QHeaderView* header)
{
    QStringList out;
    if (!header || header->isHidden() || !header->model())
        return out;
    const QFontMetrics fm = header->fontMetrics();
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i) || header->sectionSize(i) == 0)
            continue;
        const QString text = header->model()->headerData(i, header->orientation(), Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        // The header shortens ("…") a heading wider than the room its style leaves for the label.
        QStyleOptionHeader opt;
        opt.initFrom(header);
        opt.rect = QRect(0, 0, header->sectionSize(i), header->height());
        opt.text = text;
        opt.section = i;
        const QRect label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &opt, header);
        const int needed = fm.horizontalAdvance(text);
        if (needed > label.width())
            out << QStringLiteral("heading \"%1\" needs %2 px, its column shows %3").arg(text).arg(needed).arg(
                label.width());
    }
    return out;
}

}

QStringList FindBlemishes(QWidget* window, const QStringList& backgrounds)
{
    QStringList out;
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (!named(w) || !w->isVisibleTo(window) || w->isWindow() || insideCompound(w, window)
            || backgrounds.contains(w->objectName()))
            continue;
        QWidget* parent = w->parentWidget();
        const QString where = path(w, window);

        // Out of its parent: the part outside is cut off (of a label, what matters is its text).
        const QRect shown = occupied(w);
        if (!shown.isEmpty() && !parent->rect().contains(shown))
            out << QStringLiteral("%1: %2 runs out of its parent %3 (%4x%5)")
                       .arg(where, rectText(w->geometry()), path(parent, window))
                       .arg(parent->width())
                       .arg(parent->height());

        // On a frame's line or over its title.
        QRect title;
        const QRect inside = frameInside(parent, &title);
        if (title.isValid() && occupied(w).intersects(title))
            out << QStringLiteral("%1: %2 covers the title \"%3\" of %4 (%5)")
                       .arg(where, rectText(w->geometry()), qobject_cast<QGroupBox*>(parent)->title(),
                            path(parent, window), rectText(title));
        else if (inside != parent->rect() && parent->rect().contains(w->geometry())
                 && !inside.contains(w->geometry()))
            out << QStringLiteral("%1: %2 stands on the frame line of %3 (inside %4)")
                       .arg(where, rectText(w->geometry()), path(parent, window), rectText(inside));

        // Over a sibling shown beside it.
        for (QObject* o : parent->children()) {
            auto* other = qobject_cast<QWidget*>(o);
            if (!other || other == w || !named(other) || !other->isVisibleTo(window) || other->isWindow()
                || backgrounds.contains(other->objectName()))
                continue;
            // Each pair once, in the order of the form.
            if (parent->children().indexOf(o) < parent->children().indexOf(w))
                continue;
            // Boxes drawn edge on edge, as the cells of a form, share one line.
            const QRect both = occupied(w).intersected(occupied(other));
            if (both.width() > 1 && both.height() > 1)
                out << QStringLiteral("%1: %2 overlaps %3 (%4) by %5")
                           .arg(where, rectText(w->geometry()), other->objectName(), rectText(other->geometry()),
                                rectText(both));
        }

        TextRoom text;
        if (!textFits(w, &text))
            out << QStringLiteral("%1: text \"%2\" needs %3 px, has %4").arg(where, text.text).arg(text.needed).arg(text.room);

        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            const QTabBar* bar = tabs->tabBar();
            if (bar->sizeHint().width() > tabs->width())
                out << QStringLiteral("%1: the tabs need %2 px, the tab control has %3")
                           .arg(where)
                           .arg(bar->sizeHint().width())
                           .arg(tabs->width());
        }
        if (auto* view = qobject_cast<QTableView*>(w))
            for (const QString& h : cutHeadings(view->horizontalHeader()))
                out << where + QStringLiteral(": ") + h;
        if (auto* tree = qobject_cast<QTreeView*>(w))
            for (const QString& h : cutHeadings(tree->header()))
                out << where + QStringLiteral(": ") + h;
    }
    return out;
}

void SaveScreenshot(QWidget* window, const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}
