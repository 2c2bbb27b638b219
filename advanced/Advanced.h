#pragma once

#include <QWidget>

#include <memory>

#include "core/protocol/FlashDataMap.h"

struct DeviceAllInfo;

namespace Ui {
class Advanced;
}

class QButtonGroup;

// The advanced page (stack index 5 of the device frame): hosts the sleep-time,
// 20K, long-range, angle and fast-click frames and the DPI-mode view. It
// writes nothing itself: it fills the frames from each device image, decides
// which frames the opened model shows, stacks them, resets them without
// device data and translates the frames without a language slot.
class Advanced : public QWidget
{
    Q_OBJECT

public:
    explicit Advanced(QWidget *parent = nullptr);
    ~Advanced() override;

public slots:
    void SlotUpDataSenSorUISensor(const FlashDataMap &image);
    void SlotUpDataSenSorUIB(const FlashDataMap &image);
    void SlotAllLanguage(int index);
    void SlotFormReset();
    void SlotForm();
    void SlotFormB();
    void SlotLongRangeMode(bool on);
    // Another device opened: its receiver's long-range mode is unknown until
    // its full read, which reports it when on; the box shows it off till then.
    void SlotSelectMouseInfo(const DeviceAllInfo &device);
    void Slot20KOpen(bool on);
    // Arranges the page's feature frames; the frame sends 0 on each opening.
    void SetPos(int position);

protected:
    void wheelEvent(QWheelEvent *event) override;

private slots:
    void on_verticalScrollBar_valueChanged(int value);
    void on_checkBox_3_clicked(bool checked);
    void on_checkBox_4_clicked(bool checked);
    void on_checkBox_5_clicked(bool checked);
    void on_checkBox_6_clicked(bool checked);
    void on_checkBox_2_clicked(bool checked);

private:
    void ApplyStyles();
    void FillFrames(const FlashDataMap &image);
    void ShowMode(bool checked, int page);

    std::unique_ptr<Ui::Advanced> ui;
    QButtonGroup *modeGroup;
    bool longRangeFrameShown = false;
};
