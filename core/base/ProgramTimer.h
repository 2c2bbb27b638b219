#pragma once

#include <QObject>

#include <functional>

class QTimer;

// A timer on the program's clock (TimeSource): a QTimer in normal running,
// moved on by the test on manual time. Lives on the GUI thread; its
// interface is the part of QTimer the program uses.
class ProgramTimer : public QObject
{
    Q_OBJECT

public:
    explicit ProgramTimer(QObject *parent = nullptr);
    ~ProgramTimer() override;

    void setInterval(int ms);
    int interval() const { return intervalMs; }
    void setSingleShot(bool singleShot);
    bool isSingleShot() const { return singleShot; }
    bool isActive() const;

    // Calls function once after ms, unless context is gone by then.
    static void SingleShot(int ms, QObject *context, std::function<void()> function);

public slots:
    void start();
    void start(int ms);
    void stop();

signals:
    void timeout();

private:
    friend struct ManualTimers;

    QTimer *realTimer = nullptr; // created on the first start on real time
    int intervalMs = 0;
    bool singleShot = false;
    bool manualActive = false;
    qint64 manualDue = 0;
    quint64 manualOrder = 0; // start order: equal due times fire first-started first
};
