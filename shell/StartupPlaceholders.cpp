#include "StartupPlaceholders.h"

#include "core/Pictures.h"

#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

QWidget *CreateMainWindowPlaceholder()
{
    auto *window = new QWidget;
    window->setObjectName(QStringLiteral("DialogMain"));
    window->setWindowTitle(QStringLiteral("Veltrane"));
    window->setWindowIcon(QIcon(Pictures::Path("Dialog", "Logo.png")));
    window->setFixedSize(1020, 700);
    window->setStyleSheet(QStringLiteral("#DialogMain{background-color: rgb(28,31,38);}"
                                         "QLabel{color: rgb(255,255,255);}"));

    auto *logo = new QLabel(window);
    logo->setPixmap(QPixmap(Pictures::Path("Dialog", "Logo.png")));
    logo->setAlignment(Qt::AlignCenter);
    auto *name = new QLabel(QStringLiteral("Veltrane"), window);
    name->setObjectName(QStringLiteral("ProductName"));
    name->setAlignment(Qt::AlignCenter);
    QFont font = name->font();
    font.setPointSize(20);
    name->setFont(font);

    auto *layout = new QVBoxLayout(window);
    layout->addStretch();
    layout->addWidget(logo);
    layout->addWidget(name);
    layout->addStretch();
    return window;
}

QDialog *CreateRunningNoticePlaceholder()
{
    auto *notice = new QDialog;
    notice->setObjectName(QStringLiteral("ExeIsRun"));
    notice->setWindowFlags(Qt::FramelessWindowHint | Qt::Dialog);
    notice->setFixedSize(300, 140);
    notice->setStyleSheet(
        QStringLiteral("#ExeIsRun{border-image: ") + Pictures::Url("WarningDialog", "BackGround.png")
        + QStringLiteral(";}QLabel{color: rgb(255,255,255);}"
                         "QToolButton{border:0px; color: rgb(255,255,255); border-image: ")
        + Pictures::Url("WarningDialog", "Confirm.png")
        + QStringLiteral(";}QToolButton:pressed{border-image: ")
        + Pictures::Url("WarningDialog", "ConfirmClick.png") + QStringLiteral(";}"));

    auto *label = new QLabel(QStringLiteral("Veltrane is already running."), notice);
    label->setObjectName(QStringLiteral("label"));
    label->setGeometry(0, 30, 300, 71);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);

    auto *confirm = new QToolButton(notice);
    confirm->setObjectName(QStringLiteral("NewHong"));
    confirm->setText(QStringLiteral("OK"));
    confirm->setGeometry(105, 106, 90, 24);
    QObject::connect(confirm, &QToolButton::clicked, notice, &QDialog::accept);
    return notice;
}
