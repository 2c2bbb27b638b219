/*
 * Gives the settings dialogs a common look, window set-up and way of closing. An event filter
 * holds back a dialog's style sheets until its first show event, applies them once and removes
 * itself. SetUpScreenPanel joins that with an exclusive button group and the set-up for dialogs
 * without parent. Its look finds widgets by object name, so one look can serve forms that lack
 * some of them.
 */
#include "settings/SettingsDialogKit.h"

#include "widgets/NoticeDialog.h"
#include "widgets/WidgetFonts.h"

#include "widgets/LightPanel.h"
#include "widgets/ThemeStyles.h"

#include "core/product/Pictures.h"
#include "core/device/PostMsg.h"
#include "core/product/ThemeColors.h"
#include "platform/Display.h"

#include <QButtonGroup>
#include <QDialog>
#include <QEvent>
#include <QStringList>

namespace {

// Applies a dialog's look at the dialog's first showing, then goes.
class LookAtFirstShow : public QObject
{
public:
    // Being a child of the dialog frees this object even if the dialog is never shown, and lets
    // eventFilter recognise the dialog as parent().
    LookAtFirstShow(QDialog *dialog, std::function<void()> applyLook)
        : QObject(dialog), applyLook(std::move(applyLook))
    {
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Before the dialog's first paint.
        if (event->type() == QEvent::Show && watched == parent()) {
            // Removed before applyLook runs, so a further show event cannot apply the look twice.
            watched->removeEventFilter(this);
            applyLook();
            // Deferred, since this object is still inside its own eventFilter and holds the
            // function just called.
            deleteLater();
        }
        // The filter only watches: false lets the dialog handle its show event as usual.
        return false;
    }

private:
    // Kept until the first showing, so whatever it captures must live as long as the dialog.
    std::function<void()> applyLook;
};

} // namespace

namespace SettingsDialogKit {

// The pressed rule stands after the hover rule because a pressed button is usually hovered too,
// and of two equally specific rules the later one wins. The single arg call fills all three places
// at once, so a percent sign in one url is not taken for a placeholder.
QString CloseButton(const QString &normalUrl, const QString &hoverUrl, const QString &pressedUrl)
{
    return QStringLiteral("QToolButton{border:0px;background-image: %1;background-position:center;"
                          "background-repeat:no-repeat;}QToolButton:hover{background-image: %2;}"
                          "QToolButton:pressed{background-image: %3;}")
        .arg(normalUrl, hoverUrl, pressedUrl);
}

void LookWhenFirstShown(QDialog *dialog, std::function<void()> applyLook)
{
    // No pointer is kept: the dialog owns the filter, which also deletes itself after use.
    new LookAtFirstShow(dialog, std::move(applyLook));
}

void PrepareUnparented(QWidget *dialog)
{
    // Call this before the dialog is shown, as Qt hides a visible widget when its window flags
    // change.
    dialog->setWindowFlags(NoticeDialog::WindowFlags());
    ScaleWidgetFonts(dialog, FontFactorForDpi(Display::LogicalDpi()));
}

namespace {

// A name the dialog does not have is passed over, so callers may list widgets of more than one
// layout.
void SetStyle(QWidget *dialog, const QString &name, const QString &styleSheet)
{
    if (QWidget *widget = dialog->findChild<QWidget *>(name))
        widget->setStyleSheet(styleSheet);
}

void ApplyScreenPanelLook(QWidget *dialog)
{
    const QString button = ThemeColors::Style(QStringLiteral("ButtonColor"));
    for (const char *label : {"label", "label_2", "label_3", "label_4", "label_5", "label_6", "label_7"})
        SetStyle(dialog, QLatin1String(label), LabelStyle());
    // A picture slot shows its choice through the checked state, while the action buttons below
    // react to hovering.
    const QString slot = QStringLiteral("QToolButton{border:0px;background-position:center;background-repeat:no-repeat;"
                                        "color: %1;border-image: %2;}QToolButton:checked{border-image: %3; }")
                             .arg(button, Pictures::Url("ScreeInfo", "Pic.png"), Pictures::Url("ScreeInfo", "PicHover.png"));
    for (const char *name : {"toolButtonA", "toolButtonB", "toolButtonC", "toolButtonD"})
        SetStyle(dialog, QLatin1String(name), slot);
    const QString action = QStringLiteral("QToolButton{border:0px;background-position:center;background-repeat:no-repeat;"
                                          "color: %1;border-image: %2;}QToolButton:hover{border-image: %3; }")
                               .arg(button, Pictures::Url("ScreeInfo", "Button.png"),
                                    Pictures::Url("ScreeInfo", "ButtonHover.png"));
    SetStyle(dialog, QStringLiteral("Input"), action);
    SetStyle(dialog, QStringLiteral("Output"), action);
    SetStyle(dialog, QStringLiteral("CheckButton"),
             QStringLiteral("#CheckButton{color: rgb(255, 255, 255);}")
                 + LightPanelStyles::Picture(QStringLiteral("CheckButton"), Pictures::Url("ScreeInfo", "Close.png"))
                 + QStringLiteral("#CheckButton:checked {background-image: %1;}").arg(Pictures::Url("ScreeInfo", "Open.png")));
    SetStyle(dialog, QStringLiteral("SpeedH"),
             LightPanelStyles::Slider(Pictures::Url("ScreeInfo", "Slider.png"), sliderHandleMargin));
    SetStyle(dialog, QStringLiteral("CloseButton"),
             CloseButton(Pictures::Url("ScreeInfo", "CloseButton.png"), Pictures::Url("ScreeInfo", "CloseHover.png"),
                         Pictures::Url("ScreeInfo", "CloseClick.png")));
    SetStyle(dialog, QStringLiteral("InputPicAFrame"),
             LightPanelStyles::Picture(QStringLiteral("InputPicAFrame"), Pictures::Url("ScreeInfo", "Back.png")));
}

} // namespace

QButtonGroup *SetUpScreenPanel(QDialog *dialog, const QList<QAbstractButton *> &pictureSlots)
{
    // The buttons are added without ids, so Qt numbers them -2, -3 and so on in list order. The
    // group belongs to the dialog; callers must not delete it separately.
    auto *group = new QButtonGroup(dialog);
    group->setExclusive(true);
    for (QAbstractButton *pictureSlot : pictureSlots)
        group->addButton(pictureSlot);
    LookWhenFirstShown(dialog, [dialog] { ApplyScreenPanelLook(dialog); });
    PrepareUnparented(dialog);
    return group;
}

void CloseWithButtonCheck(QDialog *dialog)
{
    PostMsg::GetInstance()->EmitSigButtonCheck();
    dialog->close();
}

} // namespace SettingsDialogKit
