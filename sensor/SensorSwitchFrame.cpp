/*
 * Runs a title and an on/off switch for a derived frame, which supplies the widgets and the
 * function that writes the value. The derived constructor must call SetUpSwitch before any other
 * method, since the widget pointers are null until then. Whether a tips icon was given decides the
 * layout, and SetTitle and SetTips look at it again on each call.
 */
#include "sensor/SensorSwitchFrame.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>

#include "sensor/TipsIcon.h"
#include "core/device/DeviceGlobals.h"
#include "core/product/Pictures.h"
#include "core/product/ThemeColors.h"

namespace {
constexpr int switchTipsIconY = 3;
}

SensorSwitchFrame::SensorSwitchFrame(QWidget *parent, Writer writer)
    : QFrame(parent), writer(writer)
{
}

void SensorSwitchFrame::SetUpSwitch(QToolButton *button, QLabel *titleLabel, QLabel *tips)
{
    switchButton = button;
    title = titleLabel;
    tipsIcon = tips;
    title->setStyleSheet(QStringLiteral("color: %1;").arg(ThemeColors::Style(QStringLiteral("LabelColor"))));
    switchButton->setStyleSheet(
        QStringLiteral("QToolButton{color: rgb(255, 255, 255); border: none; background-image: %1;"
                       " background-position: center; background-repeat: no-repeat;}"
                       "QToolButton:checked{background-image: %2;}")
            .arg(Pictures::Url(QStringLiteral("Sensor"), QStringLiteral("Close.png")),
                 Pictures::Url(QStringLiteral("Sensor"), QStringLiteral("Open.png"))));
    // Without an icon, the growing title takes over moving the switch.
    if (tipsIcon)
        TipsIcon::ApplyStyle(tipsIcon);
    else
        growingTitle.Attach(title, {switchButton});
}

void SensorSwitchFrame::SetChecked(bool checked)
{
    switchButton->setChecked(checked);
}

void SensorSwitchFrame::SetTitle(const QString &text)
{
    if (!tipsIcon) {
        growingTitle.SetText(text);
        return;
    }
    title->setText(text);
    TipsIcon::PlaceAfter(tipsIcon, title, switchTipsIconY);
}

void SensorSwitchFrame::SetTips(const QString &text)
{
    (tipsIcon ? tipsIcon : title)->setToolTip(text);
}

void SensorSwitchFrame::SwitchClicked(bool checked)
{
    if (!deviceWritesEnabled)
        return;
    // The writer gets 1 for on and 0 for off; true means there is nothing to undo.
    if (writer(checked ? 1 : 0))
        return;
    const QSignalBlocker blocker(switchButton);
    // clicked reports the state after the click, so its opposite is the state before it.
    switchButton->setChecked(!checked);
}
