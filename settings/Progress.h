#pragma once

#include "widgets/NoticeDialog.h"

#include <memory>

namespace Ui {
class Progress;
}

// The upgrade's progress notice: the percentage while it runs, then the
// success or failure text with a confirm button. Closing after a failure
// takes the main window back to the device list; closing otherwise lets the
// upgrade chain go on (SigContinue). Nothing in the program builds it yet.
class Progress : public NoticeDialog
{
    Q_OBJECT

public:
    // The states of SigProgress this notice tells apart.
    enum State { Running = 0, Failed = 1, Succeeded = 2, ConfirmHidden = 3, Restarted = 4 };

    explicit Progress(QWidget *parent = nullptr);
    ~Progress() override;

public slots:
    // New texts show with the next state, not at once.
    void SlotAllLanguage(int language);
    // Closes and resets to the running text at 0 %, unless an upgrade is busy.
    void SlotCloseProgress();
    // The bar to value, then what state says.
    void SlotProgress(int value, int state);

private slots:
    void on_CloseButton_clicked();
    void on_NewHong_clicked();

private:
    // The close button's and the confirm button's common end.
    void Finish();
    void ShowRunning(int percent);

    std::unique_ptr<Ui::Progress> ui;
    QString runningText;
    QString failureText;
    QString successText;
};
