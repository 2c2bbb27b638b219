#include "core/upgrade/UpgradeHandOver.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <mutex>

namespace {
// Held while the call is queued and taken by the call before it reads what
// it carries: Qt's own queue is invisible to the thread sanitizer, so the
// call (made on this thread) and its reading and freeing on the GUI thread
// are ordered through a lock it can see.
std::mutex queueing;
} // namespace

// Runs on the library's upgrade thread.
void HandOverUpgradePacket(const UpgradePacket *packet, void (*handle)(UpgradePacket))
{
    if (!packet)
        return;
    const UpgradePacket copy = *packet;
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    const std::lock_guard<std::mutex> queued(queueing);
    QMetaObject::invokeMethod(
        application,
        [copy, handle] {
            { const std::lock_guard<std::mutex> delivered(queueing); }
            handle(copy);
        },
        Qt::QueuedConnection);
}
