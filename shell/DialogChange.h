#pragma once

#include "shell/DeviceListUsbChanged.h"
#include "shell/Dialog.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class DialogChange;
}

// The device list: page 0 of the main window's stack. Shows a card for each
// configured device the library finds, three to a page, the language box,
// the window buttons and the offer to repair a failed firmware upgrade.
// Building it registers the list's hot-plug callback, whose first call (made
// inside the registration) fills the list.
class DialogChange : public QWidget, public DeviceListView
{
    Q_OBJECT

public:
    explicit DialogChange(QWidget *parent = nullptr);
    ~DialogChange() override;

    // The scan and the cards work on the form through the page.
    Ui::DialogChange *Form() const { return ui.get(); }
    DeviceCardsView CardsView() override;

    // The repair offer shown (with the repair text in label_2) or hidden
    // (with the connect prompt).
    void ShowRepairOffer(bool shown) override;

    // How the list gets the device frame, built when it is not yet, before a
    // road whose hub signals reach the frame's pages: the repair of a failed
    // upgrade (every page), opening a card's device (the pages its signals
    // reach before the frame shows). The main window gives it; a list
    // without one has no frame to build.
    void SetDeviceFrameMaker(DeviceFrameMaker maker);

public slots:
    void WindowClosedA();
    void WindowMinA();
    void on_MinButton_clicked();
    void on_CloseButton_clicked();
    void on_RightButton_clicked();
    void on_LeftButton_clicked();
    // Offers the repair of a failed firmware upgrade: the repair dialog,
    // centred on the page and modal, shown without waiting for it.
    void on_Repair_clicked();
    // The language chosen in the box: stored, then every page follows.
    void on_comboBox_activated(int index);
    // The language was changed elsewhere: the box follows without a signal.
    void SlotSameLanguageA(int index);
    // The repair dialog's outcome: true hides the repair offer.
    void SlotUpDateButton(bool ok);
    // Return or Enter in the main window.
    void SlotEnterKey();
    // Every card's clicked(); opens the card's device.
    void slotButtonClicked();
    void SlotAllLanguage(int index);
    void on_CloseButton_2_clicked();
    void on_NewHong_clicked();
    // The new-firmware notice's do-not-show-again box.
    void on_NoApear_clicked(bool checked);

protected:
    void changeEvent(QEvent *event) override;

private:
    void SetStyles();

    std::unique_ptr<Ui::DialogChange> ui;
    DeviceFrameMaker frameMaker;
};

// The one device list page, set by its constructor.
extern DialogChange *deviceListPage;
