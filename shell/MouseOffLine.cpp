/*
 * Fills the shared notice layout with the offline or the timeout text, chosen again from
 * offlineReason at each language change.
 */
#include "shell/MouseOffLine.h"

#include "ui_MouseOffLine.h"

#include "shell/NoticeReasons.h"

MouseOffLine::MouseOffLine(QWidget *parent)
    : MessageNotice(parent), ui(new Ui::MouseOffLine)
{
    ui->setupUi(this);
    ConnectHub(&PostMsg::SigCloseOffOnline, this, &MouseOffLine::on_CloseButton_clicked);

    SetUpNotice(NoticeLook(QStringLiteral("MouseOffLineA"), {QStringLiteral("NewHong")}, ConfirmPictures::ConFirm),
                &MouseOffLine::SlotAllLanguage);
}

MouseOffLine::~MouseOffLine()
{
}

void MouseOffLine::SlotAllLanguage(int index)
{
    // Read once, so both tests below see the same value even if another thread stores a new reason
    // in between. Any value but 0 or 1 leaves the label as it is.
    const int reason = offlineReason.load();
    if (reason == 0)
        ui->label->setText(LanguageText(infoTipsTexts, index, QStringLiteral("DialogOffline")));
    ui->NewHong->setText(LanguageText(commonTexts, index, QStringLiteral("OK")));
    if (reason == 1)
        ui->label->setText(LanguageText(infoTipsTexts, index, QStringLiteral("TimeOut")));
}
