#pragma once

#include "widgets/MessageNotice.h"

#include <memory>

namespace Ui {
class KeyNumberLimit;
}

// A recording has taken as many key events as a macro holds and has
// stopped. It only tells.
class KeyNumberLimit : public MessageNotice
{
    Q_OBJECT

public:
    explicit KeyNumberLimit(QWidget *parent = nullptr);
    ~KeyNumberLimit() override;

public slots:
    void SlotAllLanguage(int index);

private:
    std::unique_ptr<Ui::KeyNumberLimit> ui;
};
