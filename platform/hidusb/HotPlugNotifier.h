#pragma once

#include <QObject>

#include <cstdint>

// Lives in the thread that registered the hot-plug callback, so a posted
// notification runs there. One per registration: its generation tells
// whether the registration it was posted for is still the current one.
class HotPlugNotifier : public QObject
{
    Q_OBJECT

public:
    explicit HotPlugNotifier(uint64_t generation) : generation(generation) {}

public slots:
    void Deliver();

private:
    const uint64_t generation;
};
