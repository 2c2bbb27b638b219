#include "Sensor.h"

#include "core/DeviceGlobals.h"
#include "core/HubConnect.h"

Sensor::Sensor(QWidget *parent) : QWidget(parent)
{
    ConnectHub(&PostMsg::SigUpDataLightSensor, this, &Sensor::SlotUpDataSenSorUISensor);
}

void Sensor::SlotUpDataSenSorUISensor(const FlashDataMap &)
{
    sensorPageRefreshed = true;
}
