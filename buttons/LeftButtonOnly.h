#pragma once

#include "widgets/NoticeDialog.h"

#include <memory>

namespace Ui {
class LeftButtonOnly;
}

// Tells the user that the only button holding the left click cannot be
// given another function. Its close button ends it; it has no confirm button.
class LeftButtonOnly : public NoticeDialog
{
    Q_OBJECT

public:
    explicit LeftButtonOnly(QWidget *parent = nullptr);
    ~LeftButtonOnly() override;

public slots:
    void on_CloseButton_clicked();
    void SlotAllLanguage(int index);

private:
    std::unique_ptr<Ui::LeftButtonOnly> ui;
};
