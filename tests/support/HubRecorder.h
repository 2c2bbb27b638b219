#pragma once

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QVector>

// Records the hub's device-link signals at their emission, on whichever
// thread emits them (direct connections, so an emitter never waits for a
// recorder), each with the simulated library's call-log length at that
// moment, so that signals and library calls can be put in one order.
class HubRecorder : public QObject
{
    Q_OBJECT

public:
    struct Entry {
        QString text;     // "SigUpDataParam(0)", "SigForm()", ...
        int callsBefore;  // HidSim_CallCount() at the emission
        QByteArray image; // the FlashDataMap an image signal carried; else empty
    };

    HubRecorder();

    QVector<Entry> Entries() const;
    QStringList Texts() const;
    // The texts that start with one of the prefixes, in order.
    QStringList Texts(const QStringList &prefixes) const;
    // Signals and the library calls named in calls, merged in the order they
    // happened: signals as their text, calls as "call:<function>".
    QStringList Timeline(const QStringList &calls) const;
    // The image the last signal of that name carried; empty when none came.
    QByteArray LastImage(const QString &signalName) const;
    void Clear();

private:
    void Add(const QString &text, const QByteArray &image = QByteArray());

    mutable QMutex mutex;
    QVector<Entry> entries;
};
