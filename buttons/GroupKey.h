#pragma once

#include "widgets/KeyCaptureDialog.h"
#include "core/base/ProgramElapsedTimer.h"

#include <memory>

namespace Ui {
class GroupKey;
}

// The combination dialog: up to three keys pressed together, the modifiers
// from four check boxes, the other keys captured from the keyboard into the
// key field by name. OK with more than three keys shows the three-key notice
// and starts the field again; otherwise it ends the dialog with the text
// ("Shift+Ctrl+A", modifiers first) in keyText.
class GroupKey : public KeyCaptureDialog
{
    Q_OBJECT

public:
    explicit GroupKey(QWidget *parent = nullptr);
    ~GroupKey() override;

    // Keys of one capture window (from its first key-down) join in the
    // field; the first key-down after it starts the field again.
    static constexpr qint64 captureWindowMs = 2000;

    // The answer, read after the run: whether OK ended it, and the text.
    bool confirmed = false;
    QString keyText;

    void UpdateCapslockTip(int virtualKey, bool down, bool repeat) override;

public slots:
    void SlotAllLanguage(int index);

private slots:
    void on_NewHong_clicked();
    void on_NewHong_2_clicked();
    void on_CloseButton_clicked();
    void on_lineEdit_textEdited(const QString &text);

private:
    void Cancel();

    std::unique_ptr<Ui::GroupKey> ui;
    int plusCount = 0;
    int previousKey = -1;
    bool waitingFirstKey = true;
    ProgramElapsedTimer keyTimer;
};
