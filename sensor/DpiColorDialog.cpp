#include "sensor/DpiColorDialog.h"

#include "core/device/HubConnect.h"
#include "core/language/LanguageText.h"
#include "core/product/ThemeColors.h"
#include "widgets/DialogPlacement.h"
#include "widgets/NoticeDialog.h"

#include <QBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QToolButton>

namespace {
const int titleBarHeight = 30;
const int closeButtonSize = 20;
} // namespace

DpiColorDialog::DpiColorDialog(QWidget *editor) : QColorDialog(editor)
{
    // The program's own dialog on every platform, so that it is never modal
    // and always answers through colorSelected.
    setOption(QColorDialog::DontUseNativeDialog);
    // Its own title bar stands for the window manager's, with or without one.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    AddTitleBar();
    ApplyTheme();
    ConnectHub(&PostMsg::SigAllLanguage, this, &DpiColorDialog::SlotAllLanguage);
    SlotAllLanguage(languageIndex);
    // A window of its own: hiding the editor (or a page or window it lies
    // in) does not hide it.
    editor->installEventFilter(this);
}

void DpiColorDialog::AddTitleBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("TitleBar"));
    bar->setFixedHeight(titleBarHeight);
    titleLabel = new QLabel(bar);
    titleLabel->setObjectName(QStringLiteral("TitleText"));
    auto *close = new QToolButton(bar);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setFixedSize(closeButtonSize, closeButtonSize);
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);

    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(titleLabel, 1);
    row->addWidget(close);
    // The stock dialog lays itself out in one column; the bar goes on top.
    if (auto *column = qobject_cast<QBoxLayout *>(layout()))
        column->insertWidget(0, bar);

    // The notices' close button; the bar's text takes the dialog's own sheet.
    NoticeLook look{QString()};
    look.labels.clear();
    NoticeDialog::ApplyLook(this, look);
}

void DpiColorDialog::ApplyTheme()
{
    const QString background = ThemeColors::Style(QStringLiteral("ComboxBackGroundColor"));
    const QString label = ThemeColors::Style(QStringLiteral("LabelColor"));
    // The fields' numbers in the light field colour the DPI editors use:
    // LinEditColor is the dark of the dialog's own background.
    const QString field = ThemeColors::Style(QStringLiteral("LinEditColorSecond"));
    const QString button = ThemeColors::Style(QStringLiteral("ButtonColor"));
    const QString select = ThemeColors::Style(QStringLiteral("ComboxSelectColor"));
    setStyleSheet(QStringLiteral("QColorDialog{background-color: %1; border: 1px solid gray;}"
                                 "QLabel{color: %2;}"
                                 "#TitleText{font-weight: bold;}"
                                 "QLineEdit, QSpinBox{background-color: transparent; color: %3;"
                                 " border: 1px solid gray; selection-background-color: %5;}"
                                 "QPushButton{color: %4; background-color: transparent; border: 1px solid gray;"
                                 " padding: 4px 12px;}"
                                 "QPushButton:hover, QPushButton:focus{border-color: %5;}"
                                 "QPushButton:pressed{background-color: %5;}")
                      .arg(background, label, field, button, select));
}

void DpiColorDialog::OpenOn(const QColor &colour)
{
    setCurrentColor(colour);
    show();
}

void DpiColorDialog::Follow(const QColor &colour)
{
    if (isVisible())
        setCurrentColor(colour);
}

bool DpiColorDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The program hid the editor; a window manager minimising the window
    // takes the dialog along by itself.
    if (watched == parent() && event->type() == QEvent::Hide && !event->spontaneous() && isVisible())
        reject();
    return QColorDialog::eventFilter(watched, event);
}

void DpiColorDialog::SlotAllLanguage(int index)
{
    const QString title = LanguageText(lightTexts, index, QStringLiteral("CustomColor"));
    setWindowTitle(title);
    titleLabel->setText(title);
}

void DpiColorDialog::showEvent(QShowEvent *event)
{
    QColorDialog::showEvent(event);
    // Over the frame, wherever the frame is now; a window restored by the
    // system stays where it was.
    if (!event->spontaneous() && parentWidget())
        CentreOn(this, parentWidget()->window());
}
