#include "core/device/HubConnect.h"

Qt::ConnectionType HubConnectionType(const QByteArray &signalName)
{
    return PostMsg::IsDeviceDataSignal(signalName) ? Qt::BlockingQueuedConnection : Qt::AutoConnection;
}

QMetaObject::Connection ConnectHub(const char *signal, const QObject *receiver, const char *method)
{
    // SIGNAL() prefixes a code digit; the name runs up to the parameter list.
    QByteArray name(signal ? signal + 1 : "");
    name.truncate(name.indexOf('('));
    return QObject::connect(PostMsg::GetInstance(), signal, receiver, method, HubConnectionType(name));
}
