#include "TextFit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionMenuItem>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

namespace {

constexpr int buttonTextInset = 3;

// A push or tool button has an edge, drawn by the style or by its picture,
// unless its style sheet takes the border away and gives no picture (the
// link-like buttons).
bool HasEdge(const QAbstractButton *button)
{
    if (!qobject_cast<const QPushButton *>(button) && !qobject_cast<const QToolButton *>(button))
        return false;
    static const QRegularExpression noBorder(QStringLiteral("(^|[;{\\s])border\\s*:\\s*(0(px)?|none)\\s*[;}]"));
    const QString style = button->styleSheet();
    return !style.contains(noBorder) || style.contains(QLatin1String("background-image"))
           || style.contains(QLatin1String("border-image"));
}

QString NameOf(const QWidget *widget)
{
    QString name = widget->objectName();
    for (const QWidget *parent = widget->parentWidget(); parent && !parent->isWindow(); parent = parent->parentWidget())
        name.prepend(parent->objectName() + QLatin1Char('/'));
    return name;
}

QString PlainText(const QLabel *label)
{
    if (label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
        QTextDocument document;
        document.setHtml(label->text());
        return document.toPlainText();
    }
    return label->text();
}

// The rectangle a widget's text needs, in the widget's coordinates; a fault
// where it cannot fit the widget at all. Empty for a widget without text.
QRect TextRect(const QWidget *widget, QStringList *problems)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        const QString text = PlainText(label);
        if (text.trimmed().isEmpty())
            return QRect();
        const QRect contents = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                              -label->margin());
        const QFontMetrics metrics = label->fontMetrics();
        QRect needed;
        bool fits = true;
        if (label->wordWrap()) {
            // A word wider than the line cannot wrap; text taller than the
            // label is cut where its alignment pushes it out: centred, the
            // top of its first line and the bottom of its last.
            needed = metrics.boundingRect(contents, int(label->alignment()) | Qt::TextWordWrap, text);
            fits = needed.width() <= contents.width() && needed.height() <= contents.height();
        } else {
            int width = 0;
            const QStringList lines = text.split(QLatin1Char('\n'));
            for (const QString &line : lines)
                width = qMax(width, metrics.horizontalAdvance(line));
            const QSize size(width, qMin(contents.height(), metrics.height() * int(lines.size())));
            needed = QStyle::alignedRect(label->layoutDirection(), label->alignment(), size, contents);
            fits = width <= contents.width();
        }
        if (!fits)
            problems->append(QStringLiteral("%1: \"%2\" needs %3x%4, has %5x%6")
                                 .arg(NameOf(label), text)
                                 .arg(needed.width()).arg(needed.height())
                                 .arg(contents.width()).arg(contents.height()));
        return needed.intersected(label->rect());
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        if (button->text().trimmed().isEmpty())
            return QRect();
        const QString text = QString(button->text()).remove(QLatin1Char('&'));
        const QFontMetrics metrics = button->fontMetrics();
        QRect contents = button->rect();
        const bool leftAligned = qobject_cast<const QCheckBox *>(button) || qobject_cast<const QRadioButton *>(button);
        if (leftAligned) {
            QStyleOptionButton option;
            option.initFrom(button);
            contents = button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
        } else if (HasEdge(button)) {
            // Text that touches a button's edge reads as cut off.
            contents.adjust(buttonTextInset, 0, -buttonTextInset, 0);
        }
        const QSize size(metrics.horizontalAdvance(text), qMin(contents.height(), metrics.height()));
        const QRect needed = QStyle::alignedRect(button->layoutDirection(),
                                                 leftAligned ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter,
                                                 size, contents);
        if (needed.width() > contents.width())
            problems->append(QStringLiteral("%1: \"%2\" needs %3 wide, has %4")
                                 .arg(NameOf(button), text)
                                 .arg(needed.width())
                                 .arg(contents.width()));
        return needed.intersected(button->rect());
    }
    return QRect();
}

bool IsAncestor(const QWidget *ancestor, const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w == ancestor)
            return true;
    }
    return false;
}

// Whether other is painted after widget: the later of two siblings, at the
// level where their ancestors part.
bool IsAbove(const QWidget *other, const QWidget *widget)
{
    QList<const QWidget *> otherChain, widgetChain;
    for (const QWidget *w = other; w; w = w->parentWidget())
        otherChain.prepend(w);
    for (const QWidget *w = widget; w; w = w->parentWidget())
        widgetChain.prepend(w);
    int level = 0;
    while (level < otherChain.size() && level < widgetChain.size() && otherChain.at(level) == widgetChain.at(level))
        ++level;
    if (level == 0 || level >= otherChain.size() || level >= widgetChain.size())
        return false;
    const QObjectList &siblings = otherChain.at(level - 1)->children();
    return siblings.indexOf(const_cast<QWidget *>(otherChain.at(level)))
           > siblings.indexOf(const_cast<QWidget *>(widgetChain.at(level)));
}

// A tips icon: a picture with a tooltip and no text.
bool IsTipsIcon(const QWidget *widget)
{
    const auto *label = qobject_cast<const QLabel *>(widget);
    return label && label->text().isEmpty() && !label->toolTip().isEmpty();
}

QRect InWindow(const QWidget *widget, const QWidget *window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// A widget that draws something of its own over what lies below: no visible
// child widgets (a frame holding others only groups them).
bool IsLeaf(const QWidget *widget, const QWidget *window)
{
    const auto children = widget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (const QWidget *child : children) {
        if (!child->isWindow() && child->isVisibleTo(window))
            return false;
    }
    return true;
}

} // namespace

namespace TextFit {

QStringList Problems(const QWidget *window)
{
    QStringList problems;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    QList<QWidget *> shown;
    for (QWidget *widget : widgets) {
        // One placed wholly outside its parent shows nothing a user could read.
        const QWidget *parent = widget->parentWidget();
        const bool outsideParent = parent && !parent->rect().intersects(widget->geometry());
        if (!widget->isWindow() && widget->window() == window && widget->isVisibleTo(window) && !outsideParent)
            shown.append(widget);
    }
    for (const QWidget *icon : shown) {
        if (!IsTipsIcon(icon))
            continue;
        // Over or under a control, or cut off; a background holds it whole,
        // and a text beside it is checked with the text.
        const QRect iconRect = InWindow(icon, window);
        for (const QWidget *other : shown) {
            QStringList unused;
            const QRect otherRect = InWindow(other, window);
            if (other != icon && !IsAncestor(other, icon) && IsLeaf(other, window) && otherRect.intersects(iconRect)
                && !otherRect.contains(iconRect) && TextRect(other, &unused).isEmpty())
                problems.append(QStringLiteral("%1: tips icon over %2").arg(NameOf(icon), NameOf(other)));
        }
        for (const QWidget *parent = icon->parentWidget(); parent && parent != window; parent = parent->parentWidget()) {
            if (!InWindow(parent, window).contains(iconRect)) {
                problems.append(QStringLiteral("%1: tips icon cut off by %2").arg(NameOf(icon), parent->objectName()));
                break;
            }
        }
    }
    for (const QWidget *widget : shown) {
        const QRect text = TextRect(widget, &problems);
        if (text.isEmpty())
            continue;
        const QRect inWindow(widget->mapTo(window, text.topLeft()), text.size());

        // Cut off by a parent.
        for (const QWidget *parent = widget->parentWidget(); parent && parent != window; parent = parent->parentWidget()) {
            const QRect parentRect(parent->mapTo(window, QPoint(0, 0)), parent->size());
            if (!parentRect.contains(inWindow)) {
                problems.append(QStringLiteral("%1: \"%2\" cut off by %3").arg(NameOf(widget), widget->property("text").toString(), parent->objectName()));
                break;
            }
        }
        // Covered by another widget.
        for (const QWidget *other : shown) {
            if (other == widget || IsAncestor(other, widget) || IsAncestor(widget, other) || !IsLeaf(other, window)
                || !(IsAbove(other, widget) || IsTipsIcon(other)))
                continue;
            if (InWindow(other, window).intersects(inWindow))
                problems.append(QStringLiteral("%1: \"%2\" covered by %3").arg(NameOf(widget), widget->property("text").toString(), NameOf(other)));
        }
    }
    return problems;
}

QStringList SideMarginProblems(QWidget *window, int margin)
{
    QStringList problems;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->window() != window || !label->isVisibleTo(window) || label->text().trimmed().isEmpty())
            continue;
        // The label drawn alone on a clear picture: every pixel with colour
        // is its text's.
        const qreal ratio = label->devicePixelRatioF();
        QImage drawn(label->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(Qt::transparent);
        label->render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
        int left = drawn.width();
        int right = -1;
        for (int y = 0; y < drawn.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
            for (int x = 0; x < drawn.width(); ++x) {
                if (qAlpha(line[x]) != 0) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
            }
        }
        if (right < 0)
            continue;
        const int offset = label->mapTo(window, QPoint(0, 0)).x();
        const int textLeft = offset + int(left / ratio);
        const int textRight = offset + int(right / ratio);
        if (textLeft < margin || textRight >= window->width() - margin)
            problems.append(QStringLiteral("%1: \"%2\" drawn from x %3 to %4 of %5")
                                .arg(NameOf(label), label->text())
                                .arg(textLeft).arg(textRight)
                                .arg(window->width()));
    }
    return problems;
}

QStringList OpenListProblems(const QComboBox *box)
{
    const QAbstractItemView *view = box->view();
    if (!view->window()->isVisible())
        return {NameOf(box) + QStringLiteral(": list not open")};
    QStringList problems;
    const QRect viewport = view->viewport()->rect();
    const QFontMetrics metrics(view->font());
    // An item view's row keeps this margin on each side of its text.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        const QModelIndex index = model->index(row, box->modelColumn(), view->rootIndex());
        const QString text = index.data(Qt::DisplayRole).toString();
        const QRect item = view->visualRect(index);
        const int room = qMin(item.right(), viewport.right()) - item.left() + 1 - 2 * margin;
        if (metrics.horizontalAdvance(text) > room)
            problems.append(QStringLiteral("%1 list: \"%2\" needs %3 wide, has %4")
                                .arg(NameOf(box), text)
                                .arg(metrics.horizontalAdvance(text))
                                .arg(room));
    }
    return problems;
}

QStringList OpenMenuProblems(const QMenu *menu)
{
    const QString name = menu->objectName().isEmpty() ? QStringLiteral("menu") : menu->objectName();
    if (!menu->isVisible())
        return {name + QStringLiteral(": not open")};
    QStringList problems;
    // What the menu tells its style of all its rows: check marks, icons.
    bool checkable = false;
    int maxIconWidth = 0;
    const int iconSize = menu->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, menu);
    for (const QAction *action : menu->actions()) {
        checkable = checkable || action->isCheckable();
        if (!action->icon().isNull())
            maxIconWidth = iconSize + 4;
    }
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        // The room the menu's style asks for around the text, as the menu
        // measures its rows.
        QStyleOptionMenuItem option;
        option.initFrom(menu);
        option.menuItemType = QStyleOptionMenuItem::Normal;
        option.menuHasCheckableItems = checkable;
        option.checkType = action->isCheckable() ? QStyleOptionMenuItem::NonExclusive
                                                 : QStyleOptionMenuItem::NotCheckable;
        option.maxIconWidth = maxIconWidth;
        option.icon = action->icon();
        option.text = action->text();
        option.font = action->font().resolve(menu->font());
        option.fontMetrics = QFontMetrics(option.font);
        const QString text = QString(action->text()).remove(QLatin1Char('&'));
        const QSize textSize(option.fontMetrics.horizontalAdvance(text), option.fontMetrics.height());
        // Measured around a text wider than any row, beyond the style's
        // smallest row.
        const QSize wide(4096, textSize.height());
        const int around =
            menu->style()->sizeFromContents(QStyle::CT_MenuItem, &option, wide, menu).width() - wide.width();
        const int needed = textSize.width() + around;
        // A row wider than the menu shows only the part inside it.
        const QRect row = menu->actionGeometry(action).intersected(menu->rect());
        if (needed > row.width() || textSize.height() > row.height())
            problems.append(QStringLiteral("%1: \"%2\" needs %3x%4, has %5x%6")
                                .arg(name, text)
                                .arg(needed).arg(textSize.height())
                                .arg(row.width()).arg(row.height()));
    }
    if (const QScreen *screen = menu->screen(); screen && !screen->geometry().contains(menu->geometry()))
        problems.append(QStringLiteral("%1: reaches past its screen").arg(name));
    return problems;
}

} // namespace TextFit
