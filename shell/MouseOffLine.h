#pragma once

#include "widgets/MessageNotice.h"

#include <memory>

namespace Ui {
class MouseOffLine;
}

// Tells the user that the mouse does not answer, with the text of the reason
// in offlineReason. Closes itself when the mouse answers again
// (SigCloseOffOnline): every open instance does.
class MouseOffLine : public MessageNotice
{
    Q_OBJECT

public:
    explicit MouseOffLine(QWidget *parent = nullptr);
    ~MouseOffLine() override;

public slots:
    void SlotAllLanguage(int index);

private:
    std::unique_ptr<Ui::MouseOffLine> ui;
};
