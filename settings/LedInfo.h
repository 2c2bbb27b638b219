#pragma once

#include <QDialog>

#include <memory>

#include "platform/hidusb/HIDUsbTypes.h"

class QButtonGroup;

namespace Ui {
class LedInfo;
}

// What the 4K receiver's LED tells: three exclusive options, one per
// indication mode (1, 2, 3), the receiver's current mode ticked. The settings
// page keeps one, unshown; it follows every light record the device link
// reports for a qualifying receiver and writes nothing. Its texts are the
// form's, in every language.
class LedInfo : public QDialog
{
    Q_OBJECT

public:
    explicit LedInfo(QWidget *parent = nullptr);
    ~LedInfo() override;

public slots:
    // The receiver's light record, read only while the slot runs: ticks the
    // option of its mode when the opened model has an indication mode
    // (Adveanced entry 1) and is a 4K receiver off its cable.
    void SlotRGBValue(DongleRGB *record);
    // The form's texts stand in every language.
    void SlotAllLanguage(int) {}

private slots:
    void on_CloseButton_clicked();

private:
    void SetStyles();

    std::unique_ptr<Ui::LedInfo> ui;
    QButtonGroup *optionGroup;
};
