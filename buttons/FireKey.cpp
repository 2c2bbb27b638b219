/*
 * Runs the dialog for the two rapid-fire numbers. The caller fills the boxes with SetCount and
 * SetTime, runs the dialog, then reads confirmed, interval and count. The boxes and the answer
 * members are separate: values pass from the first to the second only on OK.
 */
#include "buttons/FireKey.h"

#include "ui_FireKey.h"

#include "core/product/Pictures.h"
#include "core/product/ThemeColors.h"

FireKey::FireKey(QWidget *parent) : NoticeDialog(parent), ui(new Ui::FireKey)
{
    ui->setupUi(this);
    ApplyWindowFlags();
    NoticeLook look(QStringLiteral("FireKeyA"), {QStringLiteral("NewHong"), QStringLiteral("NewHong_2")});
    look.labels = QStringList{QStringLiteral("label"), QStringLiteral("label_2"), QStringLiteral("label_3")};
    // Comes before the frame's own sheet below: setStyleSheet replaces a widget's whole sheet, so
    // the later call decides.
    ApplyLook(this, look);
    // This one background is stretched over the frame.
    ui->FireKeyA->setStyleSheet(
        QStringLiteral("#FireKeyA{border:0px;background-position:center;background-repeat:no-repeat;border-image: ")
        + Pictures::Url("WarningDialog", "BackGround.png") + QStringLiteral(";}"));
    const QString boxStyle =
        QStringLiteral("QSpinBox{color: ") + ThemeColors::Style(QStringLiteral("LinEditColor")) + QStringLiteral(";}");
    ui->Count->setStyleSheet(boxStyle);
    ui->Time->setStyleSheet(boxStyle);
    FollowAllLanguage(&FireKey::SlotAllLanguage);
    ScaleFonts();
}

FireKey::~FireKey() = default;

// Fills the box only. The count member keeps its default of 3, so after a cancel it need not match
// the number that was shown.
void FireKey::SetCount(int value)
{
    ui->Count->setValue(value);
}

void FireKey::SetTime(int value)
{
    ui->Time->setValue(value);
}

void FireKey::SlotAllLanguage(int index)
{
    ui->label->setText(LanguageText(keyTexts, index, QStringLiteral("DialogFireKeyTimes")));
    ui->label_2->setText(LanguageText(keyTexts, index, QStringLiteral("DialogFireKeyInterval")));
    ui->label_3->setText(LanguageText(keyTexts, index, QStringLiteral("DialogFireKeyTips")));
    ui->NewHong->setText(LanguageText(commonTexts, index, QStringLiteral("OK")));
    ui->NewHong_2->setText(LanguageText(commonTexts, index, QStringLiteral("Cancel")));
}

void FireKey::on_NewHong_clicked()
{
    // The boxes are read here so that the caller needs only the members once the dialog has
    // closed.
    confirmed = true;
    interval = ui->Time->value();
    count = ui->Count->value();
    close();
}

void FireKey::on_NewHong_2_clicked()
{
    // Cleared explicitly, since an earlier OK on the same object would otherwise still count.
    confirmed = false;
    close();
}

void FireKey::on_CloseButton_clicked()
{
    confirmed = false;
    close();
}
