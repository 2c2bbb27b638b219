/*
 * Puts the delay question on screen and takes its answer. The constructor builds and styles the
 * form and has its texts follow the language; after that each button slot stores the outcome and
 * closes. The results are written before close(), so they are already in place when the opener
 * reads them.
 */
#include "macro/AddDelayTime.h"

#include "ui_AddDelayTime.h"

#include "core/product/ThemeColors.h"

AddDelayTime::AddDelayTime(QWidget *parent) : NoticeDialog(parent), ui(new Ui::AddDelayTime)
{
    ui->setupUi(this);
    ApplyWindowFlags();
    ApplyLook(this, NoticeLook(QStringLiteral("AddDelayTimeA"), {QStringLiteral("NewHong"), QStringLiteral("NewHong_2")}));
    ui->spinBox->setStyleSheet(QStringLiteral("QSpinBox{color: ") + ThemeColors::Style(QStringLiteral("LinEditColor"))
                               + QStringLiteral(";}"));
    ui->spinBox->setFocus();
    FollowAllLanguage(&AddDelayTime::SlotAllLanguage);
    ScaleFonts();
}

AddDelayTime::~AddDelayTime() = default;

void AddDelayTime::SlotAllLanguage(int index)
{
    ui->label->setText(LanguageText(homeTexts, index, QStringLiteral("EnterDelay")));
    ui->NewHong->setText(LanguageText(commonTexts, index, QStringLiteral("OK")));
    ui->NewHong_2->setText(LanguageText(commonTexts, index, QStringLiteral("Cancel")));
}

void AddDelayTime::on_NewHong_clicked()
{
    accepted = true;
    // Read on this path alone; after a cancel delayValue keeps its earlier content, 0 in a fresh
    // dialog.
    delayValue = ui->spinBox->value();
    close();
}

void AddDelayTime::on_NewHong_2_clicked()
{
    accepted = false;
    close();
}

void AddDelayTime::on_CloseButton_clicked()
{
    accepted = false;
    close();
}
