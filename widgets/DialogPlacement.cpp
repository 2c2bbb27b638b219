/*
 * Works from the sizes at the time of the call, so a dialog needs its final size before it is
 * placed.
 */
#include "widgets/DialogPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void CentreOn(QWidget *dialog, const QWidget *on, const QPoint &offset)
{
    if (!on)
        return;
    const QPoint corner = on->mapToGlobal(QPoint(0, 0));
    // A dialog 301 wide over a widget 200 wide at x 50 goes to 50 - 50 = 0.
    dialog->move(corner.x() + (on->width() - dialog->width()) / 2 + offset.x(),
                 corner.y() + (on->height() - dialog->height()) / 2 + offset.y());
}

void CentreOnScreen(QWidget *dialog)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect placed(QPoint(), dialog->size());
    placed.moveCenter(screen->availableGeometry().center());
    dialog->move(placed.topLeft());
}
