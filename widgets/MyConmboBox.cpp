/*
 * Swaps in a prepared list view on the first opening, widens the list to its longest item and
 * draws the current text like a button's label. SetViewAtFirstPopup only stores the view and the
 * styling function; the next showPopup uses the view up. Each opening measures the width again.
 */
#include "widgets/MyConmboBox.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

MyConmboBox::MyConmboBox(QWidget *parent) : QComboBox(parent) {}

MyConmboBox::~MyConmboBox() = default;

void MyConmboBox::SetViewAtFirstPopup(std::unique_ptr<QAbstractItemView> view,
                                      std::function<void(QWidget *)> styleListFrame)
{
    viewAtFirstPopup = std::move(view);
    styleListFrameAtFirstPopup = std::move(styleListFrame);
}

void MyConmboBox::showPopup()
{
    if (viewAtFirstPopup) {
        // release() hands the view to the combo box and empties the pointer, so later openings
        // skip this block.
        setView(viewAtFirstPopup.release());
        if (styleListFrameAtFirstPopup)
            styleListFrameAtFirstPopup(view()->parentWidget());
    }
    // A list that drops below its box takes the box's width; a longer item
    // widens it (the texts change with the language).
    QAbstractItemView *list = view();
    int width = list->sizeHintForColumn(modelColumn()) + 2 * list->frameWidth();
    // The scroll bar takes room only when not all items fit, for instance 7 items with 5 visible.
    if (count() > maxVisibleItems())
        width += list->verticalScrollBar()->sizeHint().width();
    list->setMinimumWidth(width);
    QComboBox::showPopup();
}

void MyConmboBox::mousePressEvent(QMouseEvent *event)
{
    // Read before the base handler, which can open the list and let the index change.
    pressIndex = currentIndex();
    QComboBox::mousePressEvent(event);
}

void MyConmboBox::paintEvent(QPaintEvent *)
{
    QStyleOptionComboBox boxOption;
    {
        // This painter has to end with its block, since only one may paint the widget at a time;
        // boxOption outlives it for the label below.
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Text));
        initStyleOption(&boxOption);
        style()->drawComplexControl(QStyle::CC_ComboBox, &boxOption, &painter, this);
        if (isEditable()) {
            style()->drawControl(QStyle::CE_ComboBoxLabel, &boxOption, &painter, this);
            return;
        }
    }

    QStyleOptionButton label;
    label.initFrom(this);
    label.rect = style()->subControlRect(QStyle::CC_ComboBox, &boxOption, QStyle::SC_ComboBoxEditField, this);
    label.text = boxOption.currentText;
    label.icon = boxOption.currentIcon;
    label.iconSize = boxOption.iconSize;
    QPainter painter(this);
    style()->drawControl(QStyle::CE_PushButtonLabel, &label, &painter, this);
}
