/*
 * Attach records the form's width as the base that SetText measures each text against, so it must
 * be called first.
 */
#include "sensor/GrowingTitle.h"

#include <QLabel>

void GrowingTitle::Attach(QLabel *label, const QList<QWidget *> &right)
{
    title = label;
    rightOfTitle = right;
    formWidth = label->width();
    shift = 0;
}

void GrowingTitle::SetText(const QString &text)
{
    title->setText(text);
    const int edges = title->width() - title->contentsRect().width() + 2 * title->margin();
    const int needed = title->fontMetrics().horizontalAdvance(text) + edges;
    const int newShift = qMax(0, needed - formWidth);
    // Widgets move by the difference only: at form width 100, texts needing 130 and then 110 move
    // them by 30, then -20.
    const int delta = newShift - shift;
    if (delta == 0)
        return;
    shift = newShift;
    title->resize(formWidth + shift, title->height());
    for (QWidget *widget : rightOfTitle)
        widget->move(widget->x() + delta, widget->y());
    if (QWidget *frame = title->parentWidget())
        frame->resize(frame->width() + delta, frame->height());
}
