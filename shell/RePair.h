#pragma once

#include "widgets/ConfirmNotice.h"

#include <memory>

namespace Ui {
class RePair;
}

// Asks whether a device is to be paired again before it is opened.
class RePair : public ConfirmNotice
{
    Q_OBJECT

public:
    explicit RePair(QWidget *parent = nullptr);
    ~RePair() override;

public slots:
    void SlotAllLanguage(int index);

private:
    std::unique_ptr<Ui::RePair> ui;
};
