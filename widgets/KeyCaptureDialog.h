#pragma once

#include "platform/KeyboardHook.h"
#include "widgets/NoticeDialog.h"

class QLineEdit;

// The base of the two dialogs that capture keys through a keyboard hook of
// their own: the hook is installed from construction until the dialog
// releases it, and at the latest when the dialog goes, however it was
// closed. Escape and F12 never close such a dialog.
class KeyCaptureDialog : public NoticeDialog
{
    Q_OBJECT

public:
    ~KeyCaptureDialog() override;

    // The hook's report of one key: its virtual-key code, whether it is down
    // and whether it repeats the key before.
    virtual void UpdateCapslockTip(int virtualKey, bool down, bool repeat) = 0;

protected:
    explicit KeyCaptureDialog(QWidget *parent);

    // Installs the hook with UpdateCapslockTip as its callback.
    void StartCapture();
    void StopCapture();
    // The capture dialogs' look beyond the common one: the key field's text
    // colour, Option/LinEditColor.
    static void ApplyKeyFieldLook(QLineEdit *field);

    void keyPressEvent(QKeyEvent *event) override;

private:
    KeyboardHook hook{KeyboardHook::SystemKeys::KeepDownFlag};
};
