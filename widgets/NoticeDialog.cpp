/*
 * Builds the style sheets, palette and font scaling that the notices share. ApplyLook finds a
 * form's widgets by object name, so a widget renamed in its form loses its style without any
 * message. The colours and picture names are put into the texts at the moment of the call, so a
 * notice already styled follows a later theme change only through another call.
 */
#include "widgets/NoticeDialog.h"

#include "widgets/ThemeStyles.h"
#include "widgets/WidgetFonts.h"
#include "core/product/Pictures.h"
#include "core/product/ThemeColors.h"
#include "platform/Display.h"

#include <QLabel>

namespace {
void SetStyle(QWidget *notice, const QString &name, const QString &styleSheet)
{
    // findChild takes a null name as matching any child and an empty one as matching an unnamed
    // child, so a look that leaves a name out must stop here.
    if (name.isEmpty())
        return;
    if (QWidget *widget = notice->findChild<QWidget *>(name))
        widget->setStyleSheet(styleSheet);
}

// Most forms stretch the message across the whole notice, and its text ran
// up to the sides. The label keeps its place; its contents margins take up
// what it lies closer than textMargin to either side.
void KeepTextClearOfSides(QWidget *notice, const QString &name)
{
    if (name.isEmpty())
        return;
    auto *label = notice->findChild<QLabel *>(name);
    if (!label)
        return;
    const int left = label->mapTo(notice, QPoint(0, 0)).x();
    const int right = notice->width() - (left + label->width());
    QMargins margins = label->contentsMargins();
    // A label at x 5 and 290 wide in a 300 wide notice leaves 5 on each side, so both margins
    // become at least 15. A label 20 or more away gives zero or less and keeps its own margin.
    // Taking the larger value also makes a repeated call harmless.
    margins.setLeft(qMax(margins.left(), NoticeDialog::textMargin - left));
    margins.setRight(qMax(margins.right(), NoticeDialog::textMargin - right));
    label->setContentsMargins(margins);
}

QString ConfirmButtonStyle(ConfirmPictures pictures)
{
    const bool offlineSpelling = pictures == ConfirmPictures::ConFirm;
    const QString normal = offlineSpelling ? Pictures::Url("WarningDialog", "ConFirm.png")
                                           : Pictures::Url("WarningDialog", "Confirm.png");
    const QString pressed = offlineSpelling ? Pictures::Url("WarningDialog", "ConFirmClick.png")
                                            : Pictures::Url("WarningDialog", "ConfirmClick.png");
    return QStringLiteral("QToolButton{border:0px;background-position:center;background-repeat:no-repeat;color: ")
           + ThemeColors::Style(QStringLiteral("ButtonColor")) + QStringLiteral(";border-image: ") + normal
           + QStringLiteral(";}QToolButton:pressed{border-image: ") + pressed + QStringLiteral(";}");
}
} // namespace

NoticeDialog::NoticeDialog(QWidget *parent)
    : QDialog(parent)
{
    // The background pictures have round corners; what they leave free is
    // the theme's, not the platform's light window colour.
    const ThemeColors::Rgb corner = ThemeColors::Read(QStringLiteral("ComboxBackGroundColor"));
    QPalette themed = palette();
    themed.setColor(QPalette::Window, QColor(corner.red, corner.green, corner.blue));
    setPalette(themed);
    setAutoFillBackground(true);
}

Qt::WindowFlags NoticeDialog::WindowFlags()
{
    return Qt::SubWindow | Qt::BypassWindowManagerHint | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
           | Qt::WindowMinimizeButtonHint;
}

void NoticeDialog::ApplyLook(QWidget *notice, const NoticeLook &look)
{
    const QString labelStyle = LabelStyle();
    for (const QString &label : look.labels)
        SetStyle(notice, label, labelStyle);
    KeepTextClearOfSides(notice, look.message);

    // The "#" selector confines the background to the frame itself; bare declarations would pass
    // on to its child widgets too.
    SetStyle(notice, look.frame,
             QLatin1Char('#') + look.frame
                 + QStringLiteral("{border:0px;background-position:center;background-repeat:no-repeat;"
                                  "background-image: ")
                 + Pictures::Url("WarningDialog", "BackGround.png") + QStringLiteral(";}"));

    SetStyle(notice, look.closeButton,
             QStringLiteral("QToolButton{border:0px;background-image: ") + Pictures::Url("WarningDialog", "Close.png")
                 + QStringLiteral(";background-position:center;background-repeat:no-repeat;}"
                                  "QToolButton:hover{background-image: ")
                 + Pictures::Url("WarningDialog", "CloseHover.png")
                 + QStringLiteral(";}QToolButton:pressed{background-image: ")
                 + Pictures::Url("WarningDialog", "CloseClick.png") + QStringLiteral(";}"));

    const QString confirmStyle = ConfirmButtonStyle(look.confirmPictures);
    for (const QString &button : look.confirmButtons)
        SetStyle(notice, button, confirmStyle);
}

void NoticeDialog::ApplyWindowFlags()
{
    // setWindowFlags hides a widget that is already showing, so this belongs before the notice is
    // shown.
    setWindowFlags(WindowFlags());
}

void NoticeDialog::ScaleFonts()
{
    // The factor multiplies the fonts' current sizes, so this must run once per notice: at 120 DPI
    // a second run would take 10 points to 8 and then further down.
    ScaleWidgetFonts(this, FontFactorForDpi(Display::LogicalDpi()));
}
