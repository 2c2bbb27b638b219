/*
 * Fills a form with a caller's message and an OK button; a language change relabels the button but
 * leaves the message as set.
 */
#include "settings/UpDateWarning.h"

#include "ui_UpDateWarning.h"

UpDateWarning::UpDateWarning(QWidget *parent)
    : MessageNotice(parent), ui(new Ui::UpDateWarning)
{
    // Has to run before the shortcut line: ui->NewHong points to no widget until setupUi has
    // created it.
    ui->setupUi(this);
    ApplyWindowFlags();
    ApplyLook(this, NoticeLook(QStringLiteral("WarningFrame"), {QStringLiteral("NewHong")}));
    FollowAllLanguage(&UpDateWarning::SlotAllLanguage);
    // The main Return key confirms; the keypad's Enter is left unbound.
    ui->NewHong->setShortcut(QKeySequence(Qt::Key_Return));
    ScaleFonts();
}

UpDateWarning::~UpDateWarning()
{
}

void UpDateWarning::SetMessage(const QString &message)
{
    ui->label->setText(message);
}

void UpDateWarning::SlotAllLanguage(int language)
{
    ui->NewHong->setText(LanguageText(commonTexts, language, QStringLiteral("OK")));
}
