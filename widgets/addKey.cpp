/*
 * Shows and stores the name of the latest captured key until a button ends the dialog. The
 * constructor takes the set-up steps singly, so that the key field gets its look and the focus
 * before texts and fonts are applied. Each button handler stops the capture before it closes the
 * dialog.
 */
#include "widgets/addKey.h"

#include "ui_addKey.h"

#include "core/macros/KeyTable.h"

addKey::addKey(QWidget *parent) : KeyCaptureDialog(parent), ui(new Ui::addKey)
{
    ui->setupUi(this);
    StartCapture();
    ApplyWindowFlags();
    ApplyLook(this, NoticeLook(QStringLiteral("addKeyA"), {QStringLiteral("NewHong"), QStringLiteral("NewHong_2")}));
    ApplyKeyFieldLook(ui->lineEdit);
    ui->lineEdit->setFocus(Qt::ActiveWindowFocusReason);
    FollowAllLanguage(&addKey::SlotAllLanguage);
    ScaleFonts();
}

addKey::~addKey() = default;

void addKey::SlotAllLanguage(int index)
{
    ui->label->setText(LanguageText(homeTexts, index, QStringLiteral("EnterKey")));
    ui->NewHong->setText(LanguageText(commonTexts, index, QStringLiteral("OK")));
    ui->NewHong_2->setText(LanguageText(commonTexts, index, QStringLiteral("Cancel")));
}

void addKey::UpdateCapslockTip(int virtualKey, bool, bool)
{
    // Press and release alike: the last key event names the key.
    keyName = KeyTable::VirtualKeyNameWithSides(virtualKey);
    ui->lineEdit->setText(keyName);
}

void addKey::on_NewHong_clicked()
{
    // OK does not look at keyName, so the opener can find confirmed true with an empty name when
    // no key event came first.
    confirmed = true;
    StopCapture();
    accept();
}

void addKey::Cancel()
{
    confirmed = false;
    StopCapture();
    reject();
}

void addKey::on_NewHong_2_clicked()
{
    Cancel();
}

void addKey::on_CloseButton_clicked()
{
    Cancel();
}
