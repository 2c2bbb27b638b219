/*
 * Describes each second layout as a table row, so a test can loop over All(), call make and hand
 * the frame with its row to ShowTexts. The frames are known only as QFrame there, so ShowTexts
 * finds the right setters by casting.
 */
#include "SecondSensorLayouts.h"

#include "sensor/MotionSyncB.h"
#include "sensor/RippeControlB.h"
#include "sensor/SensorLODB.h"
#include "sensor/SensorRateB.h"
#include "sensor/StraightLineB.h"

#include "core/language/LanguageText.h"

namespace SecondSensorLayouts {

namespace {

template <typename T>
std::function<std::unique_ptr<QFrame>()> Make()
{
    // The caller owns the new frame.
    return [] { return std::unique_ptr<QFrame>(new T); };
}

} // namespace

const std::vector<Layout> &All()
{
    // Built on the first call and then shared. The rows hold factories, so no widget exists until
    // a test calls make.
    static const std::vector<Layout> all = {
        {"ripple control", Make<RippeControlB>(), "Ripple", "RippleTips", {204, 31}, "RippeControl_2"},
        {"angle snapping", Make<StraightLineB>(), "Angle", "AngleTips", {204, 31}, "StraightLine_2"},
        {"motion sync", Make<MotionSyncB>(), "MotionSync", "MotionSyncTips", {204, 31}, "MotionSync_2"},
        {"lift-off distance", Make<SensorLODB>(), "LOD", "LODTips", {338, 20}, "MM1"},
        {"report rate", Make<SensorRateB>(), "ReportRate", nullptr, {820, 38}, "Button125HZ"},
    };
    return all;
}

void ShowTexts(QFrame *frame, const Layout &layout, int language)
{
    const QString title = LanguageText(sensorTexts, language, QString::fromLatin1(layout.titleKey));
    // A null tipsKey, as in the report rate row, gives an empty text without a look-up.
    const QString tips =
        layout.tipsKey ? LanguageText(sensorTexts, language, QString::fromLatin1(layout.tipsKey)) : QString();
    // A layout without a branch of its own has to derive from SensorSwitchFrame to get its texts;
    // a frame of another type is left unchanged.
    if (auto *switchFrame = qobject_cast<SensorSwitchFrame *>(frame)) {
        switchFrame->SetTitle(title);
        switchFrame->SetTips(tips);
    } else if (auto *lod = qobject_cast<SensorLODB *>(frame)) {
        lod->SetTitle(title);
        lod->SetTips(tips);
    } else if (auto *rate = qobject_cast<SensorRateB *>(frame)) {
        rate->SetTitle(title);
    }
}

} // namespace SecondSensorLayouts
