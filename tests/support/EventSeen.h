#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <functional>

// While it lives, calls seen with every object an event of the type reaches,
// before the object handles it.
class EventSeen : public QObject
{
public:
    EventSeen(QEvent::Type type, std::function<void(QObject *)> seen) : type(type), seen(std::move(seen))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~EventSeen() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == type)
            seen(object);
        return false;
    }

private:
    QEvent::Type type;
    std::function<void(QObject *)> seen;
};
