#pragma once

#include "widgets/MessageNotice.h"

#include <memory>

namespace Ui {
class FindNewVer;
}

// New firmware found: a message, a confirm and a close button that both only
// close it, and a "do not show again" box nobody reads. Nothing in the
// program builds it yet.
class FindNewVer : public MessageNotice
{
    Q_OBJECT

public:
    explicit FindNewVer(QWidget *parent = nullptr);
    ~FindNewVer() override;

public slots:
    void SlotAllLanguage(int index);

private:
    std::unique_ptr<Ui::FindNewVer> ui;
};
