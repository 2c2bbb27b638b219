/*
 * Keeps one callback registration and decides whether a call for it is still wanted. Each change
 * of registration raises the generation, so a call queued for an older one gets null from Take.
 * NotifyChange merges bursts into a single queued call until Take clears postPending.
 */
#include "HotPlug.h"

#include "HotPlugNotifier.h"

#include <QMetaObject>

void HotPlug::DropNotifier()
{
    // Deletion is left to the notifier's own event loop, since it may live in another thread or be
    // inside Deliver now.
    if (notifier)
        notifier->deleteLater();
    notifier = nullptr;
}

uint64_t HotPlug::Register(UsbChangedCallback newCallback, const std::function<void(uint64_t)> &deliverPosted)
{
    DropNotifier();
    ++generation;
    callback = newCallback;
    postPending = false;
    if (callback)
        notifier = new HotPlugNotifier([deliverPosted, posted = generation] { deliverPosted(posted); });
    return generation;
}

void HotPlug::Unregister()
{
    DropNotifier();
    ++generation;
    callback = nullptr;
    postPending = false;
}

void HotPlug::NotifyChange()
{
    if (!callback || !notifier || postPending)
        return;
    postPending = true;
    QMetaObject::invokeMethod(notifier, "Deliver", Qt::QueuedConnection);
}

UsbChangedCallback HotPlug::Take(uint64_t callGeneration, bool posted)
{
    if (callGeneration != generation || !callback)
        return nullptr;
    // The direct first call leaves the flag alone, because a queued call may still be on its way.
    if (posted)
        postPending = false;
    return callback;
}
