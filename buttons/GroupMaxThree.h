#pragma once

#include "widgets/MessageNotice.h"

#include <memory>

namespace Ui {
class GroupMaxThree;
}

// A key combination holds at most three keys. It only tells.
class GroupMaxThree : public MessageNotice
{
    Q_OBJECT

public:
    explicit GroupMaxThree(QWidget *parent = nullptr);
    ~GroupMaxThree() override;

public slots:
    void SlotAllLanguage(int index);

private:
    std::unique_ptr<Ui::GroupMaxThree> ui;
};
