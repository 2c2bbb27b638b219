#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include <QMetaMethod>
#include <QObject>

#include "core/device/HubHandOver.h"
#include "core/device/PostMsg.h"

// How a receiver connects to the hub: the device-data signals blocking-queued
// (their emitter waits until the page's slot has run on the GUI thread), every
// other signal automatically.
Qt::ConnectionType HubConnectionType(const QByteArray &signalName);

// By names, as SIGNAL() and SLOT() give them:
//     ConnectHub(SIGNAL(SigForm()), this, SLOT(SlotForm()));
// A signal the hub does not declare gives an invalid connection (and Qt's
// warning); its slot never runs. Slots joined by name run without the
// hand-over marks (HubHandOver.h): pages join device-data slots by member
// pointer.
QMetaObject::Connection ConnectHub(const char *signal, const QObject *receiver, const char *method);

namespace HubConnectDetail {

// Runs a device-data slot between the hand-over marks (HubHandOver.h). It
// takes the signal's arguments and passes the slot as many as it declares.
template <typename Slot, typename SignalArguments>
struct HandOverSlot;

template <typename Slot, typename... Arguments>
struct HandOverSlot<Slot, QtPrivate::List<Arguments...>>
{
    using Object = typename QtPrivate::FunctionPointer<Slot>::Object;

    Object *receiver;
    Slot method;

    // By reference: the arguments are read only after the mark (by value,
    // Qt would read them from the emitter's stack before it).
    void operator()(const std::remove_reference_t<Arguments> &...arguments) const
    {
        HubHandOver::BeforeSlot();
        Call(std::make_index_sequence<QtPrivate::FunctionPointer<Slot>::ArgumentCount>(),
             std::forward_as_tuple(arguments...));
        HubHandOver::AfterSlot();
    }

    template <std::size_t... Index, typename Tuple>
    void Call(std::index_sequence<Index...>, const Tuple &arguments) const
    {
        (receiver->*method)(std::get<Index>(arguments)...);
    }
};

} // namespace HubConnectDetail

// By member pointers:
//     ConnectHub(&PostMsg::SigForm, this, &Page::SlotForm);
// A device-data slot is connected through HandOverSlot, so such a connection
// is broken with the Connection it returns, not by naming the slot.
template <typename Signal, typename Slot>
QMetaObject::Connection ConnectHub(Signal signal, const typename QtPrivate::FunctionPointer<Slot>::Object *receiver,
                                   Slot method)
{
    using Object = typename QtPrivate::FunctionPointer<Slot>::Object;
    const QByteArray name = QMetaMethod::fromSignal(signal).name();
    if (!PostMsg::IsDeviceDataSignal(name))
        return QObject::connect(PostMsg::GetInstance(), signal, receiver, method, HubConnectionType(name));
    using Wrapped = HubConnectDetail::HandOverSlot<Slot, typename QtPrivate::FunctionPointer<Signal>::Arguments>;
    return QObject::connect(PostMsg::GetInstance(), signal, receiver, Wrapped{const_cast<Object *>(receiver), method},
                            HubConnectionType(name));
}
