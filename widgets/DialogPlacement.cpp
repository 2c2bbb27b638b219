#include "widgets/DialogPlacement.h"

#include <QWidget>

void CentreOn(QWidget *dialog, const QWidget *on, const QPoint &offset)
{
    if (!on)
        return;
    const QPoint corner = on->mapToGlobal(QPoint(0, 0));
    dialog->move(corner.x() + (on->width() - dialog->width()) / 2 + offset.x(),
                 corner.y() + (on->height() - dialog->height()) / 2 + offset.y());
}
