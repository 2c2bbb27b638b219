#pragma once

#include <QWidget>

namespace Ui {
class DialogChange;
}

// The device list: page 0 of the main window's stack. Shows a card for each
// configured device the library finds, three to a page, the language box,
// the window buttons and the offer to repair a failed firmware upgrade.
// Building it registers the list's hot-plug callback, whose first call (made
// inside the registration) fills the list.
class DialogChange : public QWidget
{
    Q_OBJECT

public:
    explicit DialogChange(QWidget *parent = nullptr);
    ~DialogChange() override;

    // The scan and the cards work on the form through the page.
    Ui::DialogChange *Form() const { return ui; }

    // The repair offer shown (with the repair text in label_2) or hidden
    // (with the connect prompt).
    void ShowRepairOffer(bool shown);

public slots:
    void on_RightButton_clicked();
    void on_LeftButton_clicked();
    // Every card's clicked(); opens the card's device.
    void slotButtonClicked();
    void SlotAllLanguage(int index);

private:
    void SetStyles();

    Ui::DialogChange *ui;
};

// The one device list page, set by its constructor.
extern DialogChange *deviceListPage;
