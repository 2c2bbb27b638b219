#pragma once

#include "core/device/DeviceAllInfo.h"

#include <QString>

#include <array>

// Every program-wide value a test leans on, at its start value when the
// scope begins and again when it ends: core's (CoreGlobalsScope: the device
// link, the language, the device list's cards and scan, pairing, the
// upgrade) and those of the frame and the pages above core, each owner's
// through its one reset below. A test sets a value up through its owner's
// named set-ups or a ScopedFlag, never by writing it itself.
class ProgramGlobalsScope
{
public:
    ProgramGlobalsScope();
    ~ProgramGlobalsScope();
    ProgramGlobalsScope(const ProgramGlobalsScope &) = delete;
    ProgramGlobalsScope &operator=(const ProgramGlobalsScope &) = delete;

    static void Reset();
};

// The reasons the frame's notices choose their message by.
namespace FrameNoticeState {
void Reset();
// Why the mouse went offline (0 offline, 1 timed out), as the main window
// stores it before it builds the offline notice.
void UseOfflineReason(int reason);
// The last import's result (0 accepted, 1 unreadable, 2 another model), as
// the wait notice stores it before it builds the failure notice.
void UseImportResult(int result);
} // namespace FrameNoticeState

// The device list page's own state: the record it hands to pairing. Its
// texts and picture folder are filled by the page itself.
namespace DeviceListPageState {
void Reset();
void UsePairingCandidate(const DeviceAllInfo &device);
} // namespace DeviceListPageState

// The macro page's recording flag and its recording's delay choice; the
// button page's import flag and its fire-key numbers.
namespace MacroPageState {
void Reset();
} // namespace MacroPageState
namespace ButtonPageState {
void Reset();
} // namespace ButtonPageState

// The values the lighting page's frames last had accepted: the mouse
// light's mode, the receiver's light bar and indicator LEDs.
namespace LightingPageState {
void Reset();
// The indicator LEDs' codes the receiver last accepted.
void UseAcceptedIndicatorLeds(const std::array<int, 3> &codes);
} // namespace LightingPageState

// The settings page's text of the firmware warning, which the main window
// and the card opening show too.
namespace SettingsPageState {
void Reset();
void UseWiredModeText(const QString &text);
} // namespace SettingsPageState

// The angle the advanced page last had accepted.
namespace AdvancedPageState {
void Reset();
} // namespace AdvancedPageState
