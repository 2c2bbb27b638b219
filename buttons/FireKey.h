#pragma once

#include "widgets/NoticeDialog.h"

#include <memory>

namespace Ui {
class FireKey;
}

// The fire-key dialog: the interval (10 to 255) and the number of shots (0
// to 3, 0 firing while the button is held) of a rapid-fire button. OK takes
// the two boxes' values; Cancel, the close button and Escape leave them.
class FireKey : public NoticeDialog
{
    Q_OBJECT

public:
    explicit FireKey(QWidget *parent = nullptr);
    ~FireKey() override;

    static constexpr int defaultInterval = 10;
    static constexpr int defaultCount = 3;

    // The boxes' values; a value out of a box's range is clamped to it.
    void SetCount(int value);
    void SetTime(int value);

    // The answer, read after the run.
    bool confirmed = false;
    int interval = defaultInterval;
    int count = defaultCount;

public slots:
    void SlotAllLanguage(int index);

private slots:
    void on_NewHong_clicked();
    void on_NewHong_2_clicked();
    void on_CloseButton_clicked();

private:
    std::unique_ptr<Ui::FireKey> ui;
};
