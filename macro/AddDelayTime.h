#pragma once

#include "widgets/NoticeDialog.h"

#include <memory>

namespace Ui {
class AddDelayTime;
}

// Asks for one delay of a macro, 10 to 65535 ms. Its opener reads accepted
// and delayValue after the run; the value counts only after OK.
class AddDelayTime : public NoticeDialog
{
    Q_OBJECT

public:
    explicit AddDelayTime(QWidget *parent = nullptr);
    ~AddDelayTime() override;

    bool accepted = false;
    int delayValue = 0;

public slots:
    void SlotAllLanguage(int index);
    void on_NewHong_clicked();
    void on_NewHong_2_clicked();
    void on_CloseButton_clicked();

private:
    std::unique_ptr<Ui::AddDelayTime> ui;
};
