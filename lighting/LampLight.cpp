#include "lighting/LampLight.h"

#include "core/DeviceGlobals.h"
#include "core/HubConnect.h"

LampLight::LampLight(QWidget *parent) : QWidget(parent)
{
    ConnectHub(&PostMsg::SigUpDataLightLight, this, &LampLight::SlotUpDataLightUILight);
    ConnectHub(&PostMsg::SigUpDataLightUIA, this, &LampLight::SlotUpDataLightUIA);
}

void LampLight::SlotUpDataLightUILight(const FlashDataMap &)
{
    lightPageRefreshed = true;
}

void LampLight::SlotUpDataLightUIA(const FlashDataMap &)
{
    lightPageRefreshed = false;
}
