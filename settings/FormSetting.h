#pragma once

#include "core/device/DeviceAllInfo.h"
#include "core/upgrade/UpgradePlan.h"
#include "settings/InputPicA.h"
#include "settings/InputPicB.h"
#include "settings/LedInfo.h"
#include "settings/LightModeSet.h"
#include "platform/hidusb/HIDUsbTypes.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include "settings/WiredModeText.h"

class QLabel;

namespace Ui {
class FormSetting;
}

class ProgramTimer;
class UpDateWarning;

// The settings page of the device frame: the language, the firmware versions
// of receiver and mouse with their upgrade, pairing, the factory reset,
// autostart, the system's mouse settings, and the company line with its web
// link. It offers no long-range control (the advanced page has it).
//
// The upgrade runs one part at a time, the receiver's before the mouse's,
// each on its own one-second timer; the page asks its UpgradePlan at every
// slot and step and shows the answer.
class FormSetting : public QWidget
{
    Q_OBJECT

public:
    explicit FormSetting(QWidget *parent = nullptr);
    ~FormSetting() override;

    // Runs the pairing dialog placed on the page and puts back the device
    // page's callbacks afterwards. Pairing belongs to the frame, which sets
    // this; without an opener the pair button does nothing.
    using PairingOpener = std::function<void(QWidget *page)>;
    static void SetPairingOpener(PairingOpener opener);

    // Prepares an upgrade for the update dialog: true when one can start;
    // otherwise the dialog shows why, in its not-ready view.
    bool ChechIsUpDate();
    // The start button of the update dialog while a device is open.
    void on_Start();
    // One tick of a part's timer.
    void RunUpgradeStep(int step, int imageType, const QString &versionText);
    // The two parts' starts.
    void on_Receive_clicked();
    void on_Mouse_clicked();

    // The offset of the page's dialogs from its centre.
    static constexpr int dialogOffsetX = -75;
    static constexpr int dialogOffsetY = -65;

public slots:
    void SlotAllLanguage(int language);
    void SlotLanguageSameB(int index);
    // 0 receiver, 1 mouse: the version a successful upgrade left.
    void SlotLabelText(int which, const QString &version);
    // The receiver version and whether bin holds another ("true").
    void SlotLabelTextB(const QString &version, const QString &update);
    void SetVerText();
    // 0: versions read anew with the image checks; 1, 2: a mark hidden;
    // 3: the upgrade text; 4: the upgrade flags back to idle; 5: as 4, then the
    // versions without a check; 6: version texts emptied.
    void SetVer(int mode);
    void SlotCheckUpdate();
    void SlotContinue(int answer);
    void SlotUpdateFrame(bool show);
    void SlotScroolChange(int value);

    // Device-data and hub signals this page takes but has nothing to do with.
    void SlotRGBValue(DongleRGB *record);
    void SlotLongRangeMode(bool on);
    void SlotForm();
    void SlotFormResetForm();
    void SlotFormB();
    void SlotLightToFrom(int value);

    void on_comboBox_activated(int index);
    void on_checkBox_clicked(bool checked);
    void on_Reset_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_clicked();
    void on_pushButton_3_clicked();
    void on_Receive_2_clicked();

    void onDongleCheckTimer();
    void onMouseCheckTimer();

protected:
    // A press on the page's own surface goes no further.
    void mousePressEvent(QMouseEvent *event) override;

private:
    void ApplyStyles();
    void SetConfirmStyle();
    void SetWaitUpdateStyle();
    QString UpdateButtonHead() const;
    void OpenUpdateDialog();
    void ShowVersions(const UpgradePlan::Versions &versions);
    void BeginPart(int imageType);
    void ContinueWith(bool receiverMayFollow);
    void ContinueAfterReceiver();
    void FinishPart(int imageType);
    void ShowPartWarning(int imageType);
    void EndRunWhenIdle();
    QString ReasonText(UpgradeReason reason) const;
    bool NotReady(UpgradeReason reason);

    std::unique_ptr<Ui::FormSetting> ui;
    // Built and destroyed with the page, never shown; declared in their
    // order of construction, so they go in the reverse one.
    LedInfo ledInfo;
    InputPicA inputPicA;
    InputPicB inputPicB;
    LightModeSet lightModeSet;
    // A window of its own, without parent; it goes with the page (a page
    // built again, with a device frame built again, makes its own).
    std::unique_ptr<UpDateWarning> updateWarning;
    ProgramTimer *dongleCheckTimer = nullptr;
    ProgramTimer *mouseCheckTimer = nullptr;
    QPoint versionLabelPos;
    bool fontScaledOnce = false;

    QString noDeviceText;
    QString sameDeviceText;
    QString newVersionTipText;
    QString upgradeText;
    QString noReceiverText;
    QString noUsbText;
    QString errorText;
    QString multiDongleText;
    QString multiMouseText;

    // What to flash and how a run ends; the page shows it.
    UpgradePlan upgradePlan;
};
