/*
 * Writes fixed start values into program-wide variables, once when the scope object is built and
 * again when it goes. ProgramGlobalsScope::Reset calls core's reset and then one Reset per
 * namespace, each writing the globals of its own page or frame; the Use functions set single
 * values for a test and serve those resets too. The variables are shared by the whole process, so
 * one missing from its owner's Reset would carry its value from test to test.
 */
#include "ProgramGlobalsScope.h"

#include "CoreGlobalsScope.h"

#include "advanced/AngleMove.h"
#include "buttons/FireKey.h"
#include "buttons/FireKeyChoice.h"
#include "buttons/ImportNoticeFlag.h"
#include "lighting/MouseLight.h"
#include "lighting/ReceiveLight.h"
#include "lighting/ThreeLed.h"
#include "macro/MacroRecordingFlag.h"
#include "macro/RecordingDelayChoice.h"
#include "settings/WiredModeText.h"
#include "shell/DeviceListValues.h"
#include "shell/NoticeReasons.h"

ProgramGlobalsScope::ProgramGlobalsScope()
{
    Reset();
}

ProgramGlobalsScope::~ProgramGlobalsScope()
{
    Reset();
}

void ProgramGlobalsScope::Reset()
{
    CoreGlobalsScope::Reset();
    FrameNoticeState::Reset();
    DeviceListPageState::Reset();
    MacroPageState::Reset();
    ButtonPageState::Reset();
    LightingPageState::Reset();
    SettingsPageState::Reset();
    AdvancedPageState::Reset();
}

namespace FrameNoticeState {

void Reset()
{
    UseOfflineReason(0);
    UseImportResult(0);
}

void UseOfflineReason(int reason)
{
    offlineReason = reason;
}

void UseImportResult(int result)
{
    importResult = result;
}

} // namespace FrameNoticeState

namespace DeviceListPageState {

void Reset()
{
    // A default-built record replaces whatever candidate a test had put up.
    UsePairingCandidate(DeviceAllInfo());
}

void UsePairingCandidate(const DeviceAllInfo &device)
{
    pairingCandidate = device;
}

} // namespace DeviceListPageState

namespace MacroPageState {

void Reset()
{
    macroRecordingActive = false;
    recordingDelayChoice.reset();
}

} // namespace MacroPageState

namespace ButtonPageState {

void Reset()
{
    importNoticeActive = false;
    // Interval and count start from FireKey's own defaults instead of zero, so a change of those
    // constants reaches the tests' start values by itself.
    fireKeyInterval = FireKey::defaultInterval;
    fireKeyCount = FireKey::defaultCount;
}

} // namespace ButtonPageState

namespace LightingPageState {

void Reset()
{
    mouseLightLastMode = 0;
    UseAcceptedIndicatorLeds({0, 0, 0});
    receiverLightLastMode = 0;
    receiverLightLastBrightness = 0;
    receiverLightLastSpeed = 0;
}

void UseAcceptedIndicatorLeds(const std::array<int, 3> &codes)
{
    // The whole array is replaced: a test that cares about one code has to give the other two as
    // well.
    acceptedIndicatorLeds = codes;
}

} // namespace LightingPageState

namespace SettingsPageState {

void Reset()
{
    UseWiredModeText(QString());
}

void UseWiredModeText(const QString &text)
{
    wiredModeText = text;
}

} // namespace SettingsPageState

namespace AdvancedPageState {

void Reset()
{
    acceptedAngleAdjust = 0;
}

} // namespace AdvancedPageState
