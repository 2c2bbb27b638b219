#pragma once

#include "widgets/KeyCaptureDialog.h"

#include <memory>

namespace Ui {
class addKey;
}

// The single-key dialog of the macro page: the name of the key of the last
// key event, press or release, side modifiers included, in the key field and
// in keyName. OK accepts, Cancel and the close button reject.
class addKey : public KeyCaptureDialog
{
    Q_OBJECT

public:
    explicit addKey(QWidget *parent = nullptr);
    ~addKey() override;

    // The answer, read after the run.
    bool confirmed = false;
    QString keyName;

    void UpdateCapslockTip(int virtualKey, bool down, bool repeat) override;

public slots:
    void SlotAllLanguage(int index);

private slots:
    void on_NewHong_clicked();
    void on_NewHong_2_clicked();
    void on_CloseButton_clicked();

private:
    void Cancel();

    std::unique_ptr<Ui::addKey> ui;
};
