/*
 * Ties a keyboard hook to the life of a dialog: StartCapture routes the hook's reports to the
 * subclass's UpdateCapslockTip, and StopCapture or the destructor takes the hook out again.
 */
#include "widgets/KeyCaptureDialog.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "core/product/ThemeColors.h"

KeyCaptureDialog::KeyCaptureDialog(QWidget *parent) : NoticeDialog(parent) {}

KeyCaptureDialog::~KeyCaptureDialog()
{
    // A dialog closed by the window system still has its hook.
    hook.Uninstall();
    // The callback holds this and makes a virtual call whose override is already gone here, so it
    // must not outlive the dialog.
    hook.ClearCallback();
}

void KeyCaptureDialog::StartCapture()
{
    hook.Install();
    hook.SetCallback([this](int virtualKey, bool down, bool repeat) { UpdateCapslockTip(virtualKey, down, repeat); });
}

void KeyCaptureDialog::StopCapture()
{
    hook.Uninstall();
}

void KeyCaptureDialog::ApplyKeyFieldLook(QLineEdit *field)
{
    field->setStyleSheet(QStringLiteral("QLineEdit{color: ") + ThemeColors::Style(QStringLiteral("LinEditColor"))
                         + QStringLiteral(";}"));
}

void KeyCaptureDialog::keyPressEvent(QKeyEvent *event)
{
    // Returning before the base class sees Escape keeps QDialog from rejecting the dialog.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F12)
        return;
    NoticeDialog::keyPressEvent(event);
}
