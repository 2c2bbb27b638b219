/*
 * Measures where a title's text ends and puts an icon behind it, widening title and parent where
 * needed.
 */
#include "sensor/TipsIcon.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>

#include "core/product/Pictures.h"

namespace {
constexpr int gap = 6;

// Where the title's text ends, in the title's own coordinates.
int TextEnd(const QWidget *title)
{
    if (const auto *label = qobject_cast<const QLabel *>(title))
        return label->contentsRect().left() + label->margin() + label->fontMetrics().horizontalAdvance(label->text());
    if (const auto *button = qobject_cast<const QAbstractButton *>(title)) {
        QStyleOptionButton option;
        option.initFrom(button);
        // The contents start to the right of the check box's indicator, so left() already counts
        // it.
        const QRect contents = button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
        return contents.left() + button->fontMetrics().horizontalAdvance(button->text()) + gap / 2;
    }
    return title->width();
}
} // namespace

namespace TipsIcon {

void ApplyStyle(QLabel *icon)
{
    icon->setStyleSheet(QStringLiteral("#%1{border-image: %2;}")
                            .arg(icon->objectName(), Pictures::Url(QStringLiteral("Sensor"), QStringLiteral("Tips.png"))));
}

void PlaceAfter(QLabel *icon, QWidget *title, int y)
{
    const int textEnd = TextEnd(title);
    if (textEnd > title->width())
        title->resize(textEnd, title->height());
    // A title at x 10 whose text ends at 90 puts the icon at 10 + 90 + 6 = 106.
    icon->move(title->x() + textEnd + gap, y);
    QWidget *parent = icon->parentWidget();
    // QRect::right() is left + width - 1, so 1 is added to get the width the parent needs.
    const int iconRight = icon->geometry().right() + 1;
    if (parent && iconRight > parent->width())
        parent->resize(iconRight, parent->height());
}

} // namespace TipsIcon
