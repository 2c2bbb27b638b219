#pragma once

#include "widgets/MessageNotice.h"

#include <memory>

namespace Ui {
class SameMacro;
}

// A new, renamed or imported macro would take a name the macro list already
// holds. It only tells.
class SameMacro : public MessageNotice
{
    Q_OBJECT

public:
    explicit SameMacro(QWidget *parent = nullptr);
    ~SameMacro() override;

public slots:
    void SlotAllLanguage(int index);

private:
    std::unique_ptr<Ui::SameMacro> ui;
};
