#pragma once

#include "widgets/MessageNotice.h"

#include <memory>

namespace Ui {
class LessThree;
}

// The debounce tip: a button debounce time this short may cause double
// clicks. It only tells.
class LessThree : public MessageNotice
{
    Q_OBJECT

public:
    explicit LessThree(QWidget *parent = nullptr);
    ~LessThree() override;

public slots:
    void SlotAllLanguage(int index);

private:
    std::unique_ptr<Ui::LessThree> ui;
};
