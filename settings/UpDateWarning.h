#pragma once

#include "widgets/MessageNotice.h"

#include <memory>

namespace Ui {
class UpDateWarning;
}

// The firmware upgrade's notice: a message the caller sets, a confirm and a
// close button that both only close it (Return confirms). Callers read no
// answer; the main window and the device list run one on the stack, the
// settings page keeps one without parent and shows it again per message.
class UpDateWarning : public MessageNotice
{
    Q_OBJECT

public:
    explicit UpDateWarning(QWidget *parent = nullptr);
    ~UpDateWarning() override;

    // Set after construction, before showing.
    void SetMessage(const QString &message);

public slots:
    void SlotAllLanguage(int language);

private:
    std::unique_ptr<Ui::UpDateWarning> ui;
};
