#pragma once

#include <QObject>

#include <functional>

// Lives in the thread that registered the hot-plug callback, so a posted
// notification runs there. One per registration: the delivery it is given
// names that registration, so a late one finds it replaced.
class HotPlugNotifier : public QObject
{
    Q_OBJECT

public:
    explicit HotPlugNotifier(std::function<void()> delivery) : delivery(std::move(delivery)) {}

public slots:
    void Deliver();

private:
    const std::function<void()> delivery;
};
