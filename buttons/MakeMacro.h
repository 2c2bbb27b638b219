#pragma once

#include "widgets/MessageNotice.h"

#include <memory>

namespace Ui {
class MakeMacro;
}

// The user picked the macro function for a button while no macro exists:
// create one first. It only tells.
class MakeMacro : public MessageNotice
{
    Q_OBJECT

public:
    explicit MakeMacro(QWidget *parent = nullptr);
    ~MakeMacro() override;

public slots:
    void SlotAllLanguage(int index);

private:
    std::unique_ptr<Ui::MakeMacro> ui;
};
