#pragma once

#include <QMetaMethod>
#include <QObject>

#include "PostMsg.h"

// How a receiver connects to the hub: the device-data signals blocking-queued
// (their emitter waits until the page's slot has run on the GUI thread), every
// other signal automatically.
Qt::ConnectionType HubConnectionType(const QByteArray &signalName);

// By names, as SIGNAL() and SLOT() give them:
//     ConnectHub(SIGNAL(SigForm()), this, SLOT(SlotForm()));
// A signal the hub does not declare gives an invalid connection (and Qt's
// warning); its slot never runs.
QMetaObject::Connection ConnectHub(const char *signal, const QObject *receiver, const char *method);

// By member pointers:
//     ConnectHub(&PostMsg::SigForm, this, &Page::SlotForm);
template <typename Signal, typename Slot>
QMetaObject::Connection ConnectHub(Signal signal, const typename QtPrivate::FunctionPointer<Slot>::Object *receiver,
                                   Slot method)
{
    return QObject::connect(PostMsg::GetInstance(), signal, receiver, method,
                            HubConnectionType(QMetaMethod::fromSignal(signal).name()));
}
