#pragma once

#include <QList>
#include <QString>

#include <functional>

class QAbstractButton;
class QButtonGroup;
class QDialog;
class QWidget;

// What the settings page's own dialogs share: their look, how they are set
// up without parent, how they close.
namespace SettingsDialogKit {

// The handles of these dialogs' sliders reach one pixel past the groove on
// each side.
constexpr int sliderHandleMargin = -1;

// A close button's three pictures as url(...) texts: plain, hovered, pressed.
QString CloseButton(const QString &normalUrl, const QString &hoverUrl, const QString &pressedUrl);

// A dialog built without parent: the program's dialog flags, and its fonts
// scaled by 96 / logical DPI, since the start-up font pass does not reach it.
void PrepareUnparented(QWidget *dialog);

// Runs applyLook (the dialog's style sheets) when the dialog is first shown,
// before it paints. The settings page builds these dialogs with itself but
// never shows them, and a style sheet with a picture has Qt decode the
// picture as soon as the widget is polished, which Qt does to every new
// widget (the background alone is 0.8 MB).
void LookWhenFirstShown(QDialog *dialog, std::function<void()> applyLook);

// Everything a picture-screen dialog sets up after its form: the exclusive
// group of its picture slots (returned, a child of dialog), its look
// (Picture/ScreeInfo/, theme colours; both layouts share it) when first
// shown, and PrepareUnparented.
QButtonGroup *SetUpScreenPanel(QDialog *dialog, const QList<QAbstractButton *> &pictureSlots);

// The close button's end: SigButtonCheck on the hub (which no slot takes),
// then the dialog closes.
void CloseWithButtonCheck(QDialog *dialog);

} // namespace SettingsDialogKit
