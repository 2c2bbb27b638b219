#pragma once

#include "widgets/MessageNotice.h"

#include <memory>

namespace Ui {
class InportFail;
}

// Tells the user that an imported configuration file was refused, with the
// text of the reason in importResult.
class InportFail : public MessageNotice
{
    Q_OBJECT

public:
    explicit InportFail(QWidget *parent = nullptr);
    ~InportFail() override;

public slots:
    void SlotAllLanguage(int index);

private:
    std::unique_ptr<Ui::InportFail> ui;
};
