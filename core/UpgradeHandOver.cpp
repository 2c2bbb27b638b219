/*
 * Passes an upgrade packet from the library's thread to the GUI thread by value.
 */
#include "core/UpgradeHandOver.h"

#include <QCoreApplication>
#include <QMetaObject>

// Runs on the library's upgrade thread.
void HandOverUpgradePacket(const UpgradePacket *packet, void (*handle)(UpgradePacket))
{
    if (!packet)
        return;
    const UpgradePacket copy = *packet;
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    // With the application as context, Qt drops the queued call if that object is destroyed first.
    QMetaObject::invokeMethod(
        application, [copy, handle] { handle(copy); }, Qt::QueuedConnection);
}
