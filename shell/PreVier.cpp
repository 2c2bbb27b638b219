/*
 * Shows what the hub announces about the opened mouse. The hub's signals lead to slots that write
 * a label, swap the mouse picture or switch an update mark. The constructor blanks the form,
 * styles it and connects the slots, then sets the captions and the first picture itself. After
 * that the page only reacts, and a later value simply overwrites the earlier one.
 */
#include "shell/PreVier.h"
#include "ui_PreVier.h"

#include "core/files/AppPaths.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/HubConnect.h"
#include "core/language/LanguageText.h"
#include "core/device/OpenedDeviceCache.h"
#include "core/product/Pictures.h"
#include "core/device/DeviceSession.h"
#include "shell/CacheSaveNotice.h"
#include "widgets/ThemeStyles.h"

namespace {
QString MousePictureStyle(const QString &picturePath, int index)
{
    return QStringLiteral("#widget{border:0px;background-position:center;background-repeat:no-repeat;"
                          "background-image: url(")
           + picturePath + QStringLiteral("mouse") + QString::number(index) + QStringLiteral(".png);}");
}
} // namespace

PreVier::PreVier(QWidget *parent) : QWidget(parent), ui(new Ui::PreVier)
{
    ui->setupUi(this);
    // The form's texts are placeholders, not values of any mouse.
    ClearValues();
    // Needed before the first MousePictureStyle call below and by every later SlotMouseIndex.
    picturePath = AppPaths::PictureDir(QStringLiteral("Buttoninterface"));

    ui->PreViewFrame->setStyleSheet(QStringLiteral("#PreViewFrame{border:0px;}"));
    const QString labelStyle = LabelStyle();
    for (QLabel *label : {ui->DpiName, ui->ReportName, ui->LodName, ui->MotionName, ui->ConfigName, ui->MouseVer,
                          ui->DongleVer, ui->DpiValue, ui->ReportValue, ui->LodValue, ui->DebunceValue,
                          ui->ConfigValue, ui->MouseValue, ui->DongleValue, ui->MouseUp, ui->DongleUp})
        label->setStyleSheet(labelStyle);
    const QString markStyle =
        QStringLiteral("QLabel{border:0px;background-position:center;background-repeat:no-repeat;background-image: ")
        + Pictures::Url("Buttoninterface", "IsData.png") + QStringLiteral(";}");
    // The loop above gave these two labels the text style as well. A widget keeps only the last
    // sheet set on it, so the mark style must come after the loop or the marks lose their picture.
    ui->MouseUp->setStyleSheet(markStyle);
    ui->DongleUp->setStyleSheet(markStyle);

    ConnectHub(&PostMsg::SigAllLanguage, this, &PreVier::SlotAllLanguage);
    ConnectHub(&PostMsg::SigMouseIndex, this, &PreVier::SlotMouseIndex);
    ConnectHub(&PostMsg::SigAddSensor, this, &PreVier::SlotAddSensor);
    ConnectHub(&PostMsg::SigAddReport, this, &PreVier::SlotAddReport);
    ConnectHub(&PostMsg::SigAddLOD, this, &PreVier::SlotAddLOD);
    ConnectHub(&PostMsg::SigDebunce, this, &PreVier::SlotDebnunce);
    ConnectHub(&PostMsg::SigAddConfig, this, &PreVier::SlotAddConfig);
    ConnectHub(&PostMsg::SigAddVer, this, &PreVier::SlotAddVer);
    ConnectHub(&PostMsg::SigAddUpdate, this, &PreVier::SlotAddUpdate);
    // The hub declares none of these four: the connections fail and their
    // slots never run. Kept by name, so that a hub that gains them is followed.
    ConnectHub(SIGNAL(SigAddMotion(int)), this, SLOT(SlotAddMotion(int)));
    ConnectHub(SIGNAL(SigAddMouseVer(QString)), this, SLOT(SlotAddMouseVer(QString)));
    ConnectHub(SIGNAL(SigAddDongleVer(QString)), this, SLOT(SlotAddDongleVer(QString)));
    ConnectHub(SIGNAL(SigAddBatteryVis(bool)), this, SLOT(SlotAddBatteryVis(bool)));

    // Signals sent before the connections above never reached this page, so the language in use is
    // read from languageIndex, and the picture starts as mouse0.png until an index is announced.
    SlotAllLanguage(languageIndex);
    ui->widget->setStyleSheet(MousePictureStyle(picturePath, 0));
}

// Defined here, where ui_PreVier.h makes Ui::PreVier a complete type; unique_ptr could not delete
// it from the header, which only declares it.
PreVier::~PreVier()
{
}

// Captions and the mouse picture stay as they are; only the announced values and marks go.
void PreVier::ClearValues()
{
    for (QLabel *value : {ui->DpiValue, ui->ReportValue, ui->LodValue, ui->DebunceValue, ui->ConfigValue,
                          ui->MouseValue, ui->DongleValue})
        value->clear();
    ui->MouseUp->hide();
    ui->DongleUp->hide();
}

// MotionName carries the caption for the debounce time, whose value is in DebunceValue. DpiName
// and LodName get no text here, so a language change leaves them alone.
void PreVier::SlotAllLanguage(int index)
{
    ui->ReportName->setText(LanguageText(sensorTexts, index, QStringLiteral("ReportRate")));
    ui->MotionName->setText(LanguageText(keyTexts, index, QStringLiteral("DebounceTime")));
    ui->ConfigName->setText(LanguageText(keyTexts, index, QStringLiteral("configName")));
    ui->MouseVer->setText(LanguageText(settingsTexts, index, QStringLiteral("MouseVersion")));
    ui->DongleVer->setText(LanguageText(settingsTexts, index, QStringLiteral("DongleVersion")));
}

void PreVier::SlotAddSensor(int dpi)
{
    ui->DpiValue->setText(QString::number(dpi));
}

void PreVier::SlotAddReport(int rate)
{
    // The unit is added here, so the signal must carry the bare rate: 1000 becomes "1000Hz". The
    // DPI above is shown without a unit, and the text slots show their string as sent.
    ui->ReportValue->setText(QString::number(rate) + QStringLiteral("Hz"));
}

void PreVier::SlotAddLOD(const QString &text)
{
    ui->LodValue->setText(text);
}

void PreVier::SlotAddConfig(const QString &text)
{
    ui->ConfigValue->setText(text);
}

void PreVier::SlotAddMotion(int) {}

void PreVier::SlotAddMouseVer(const QString &text)
{
    ui->MouseValue->setText(text);
}

void PreVier::SlotAddDongleVer(const QString &text)
{
    ui->DongleValue->setText(text);
}

void PreVier::SlotAddBatteryVis(bool) {}

void PreVier::SlotDebnunce(const QString &text)
{
    ui->DebunceValue->setText(text);
}

void PreVier::SlotAddVer(int which, const QString &text)
{
    // 0 is the mouse and 1 the receiver; any other number changes nothing.
    if (which == 0)
        ui->MouseValue->setText(text);
    else if (which == 1)
        ui->DongleValue->setText(text);
}

void PreVier::SlotAddUpdate(int which, bool shown)
{
    // Same numbering as SlotAddVer. Both marks start hidden by ClearValues, so one appears only
    // after an announcement with shown true, and false hides it again.
    if (which == 0)
        ui->MouseUp->setVisible(shown);
    else if (which == 1)
        ui->DongleUp->setVisible(shown);
}

void PreVier::SlotMouseIndex(int index)
{
    ui->widget->setStyleSheet(MousePictureStyle(picturePath, index));
}

void PreVier::on_UpArrow_clicked()
{
    TellIfCacheNotSaved(window(), LeaveDevice());
}
