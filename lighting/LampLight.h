#pragma once

#include "core/protocol/FlashDataMap.h"

#include <QWidget>

#include <memory>

struct DongleRGB;

namespace Ui {
class LampLight;
}

// The lighting page (stack index 4 of the device frame): five light panels
// on a tab widget whose tab bar is hidden and whose first page stays current,
// so the user sees the DPI-indicator light only; the mouse light is built but
// hidden, and the receiver's panels sit on pages never made current. The page
// fills every panel from the device link's images and the receiver's own
// records, resets them to the defaults, decides whether the 4K receiver's
// panel shows, and acknowledges each full image for the wait notice. The
// panels write their own changes.
class LampLight : public QWidget
{
    Q_OBJECT

public:
    explicit LampLight(QWidget *parent = nullptr);
    ~LampLight() override;

    // Reached by nothing: kept beside the page's slots.
    static QString ByteToQString(uchar value);
    void on_pushButton_clicked() {}
    // Index 0..10 to the light-off codes, written while writes are open and
    // the page is not filling.
    void on_StopCloseTime_activated(int index);

public slots:
    void SlotAllLanguage(int index);
    void SlotUpDataLightUILight(const FlashDataMap &image);
    void SlotUpDataLightUIA(const FlashDataMap &image);
    void SlotFormResetLight();
    void SlotUpDataDPILed(const FlashDataMap &image);
    void SlotForm();
    void SlotFormB();
    void SlotRGBValue(DongleRGB *rgb);

protected:
    // Empty: the base's handling does not run for the page, and a wheel event
    // that reaches it is taken and ignored.
    void wheelEvent(QWheelEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    // Joined by name to the mouse-light panel's widgets and the scroll bar;
    // they do nothing.
    void on_LightSpinBox_2_valueChanged(int) {}
    void on_SpeedSpinBox_2_valueChanged(int) {}
    void on_LightMod_activated(int) {}
    void on_LightMod_editTextChanged(const QString &) {}
    void on_verticalScrollBar_valueChanged(int) {}

private:
    enum class FillKind { DeviceImage, NoticeImage };

    void Fill(const FlashDataMap &image, FillKind kind);
    void ShowReceiverLightBar();
    void ShowIndicatorLeds();
    void ShowDpiLight(const FlashDataMap &image);
    void ShowMouseLight(const FlashDataMap &image);
    // Hides the 4K receiver's panel for a model without an indication mode, a
    // device on its cable, or a receiver kind whose test holds.
    void HideOneLedUnless4K(bool (*kindHides)(quint8 kind));

    std::unique_ptr<Ui::LampLight> ui;
};
