#pragma once

#include "widgets/ConfirmNotice.h"

#include <memory>

namespace Ui {
class ContainReset;
}

// Asks whether the default settings are to be restored, or, with a message of
// the caller's choice, another yes-or-no question. Return confirms.
class ContainReset : public ConfirmNotice
{
    Q_OBJECT

public:
    explicit ContainReset(QWidget *parent = nullptr);
    ~ContainReset() override;

    // Replaces the question until the next language change.
    void SetMessage(const QString &text);

public slots:
    void SlotAllLanguage(int index);

private:
    std::unique_ptr<Ui::ContainReset> ui;
};
