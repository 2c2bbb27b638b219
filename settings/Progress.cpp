/*
 * Shows an upgrade's percentage and then its outcome. SlotProgress turns each value and state into
 * bar, text and confirm button. Both buttons end in Finish, which reads the text on screen to
 * choose between going back and going on. While UiState reports a busy upgrade, the close button
 * and the hub's close signal do nothing.
 */
#include "settings/Progress.h"
#include "ui_Progress.h"

#include "core/upgrade/UiState.h"

namespace {

constexpr int fullBar = 100;

} // namespace

Progress::Progress(QWidget *parent) : NoticeDialog(parent), ui(new Ui::Progress)
{
    ui->setupUi(this);
    ConnectHub(&PostMsg::SigCloseProgress, this, &Progress::SlotCloseProgress);
    ApplyWindowFlags();
    ApplyLook(this, NoticeLook(QStringLiteral("AddDelayTimeA"), {QStringLiteral("NewHong")}));
    FollowAllLanguage(&Progress::SlotAllLanguage);
    ui->NewHong->hide();
    // The message starts at 1 % while the bar stands at 0.
    ui->label->setText(runningText + QStringLiteral(": 1%"));
    ScaleFonts();
}

Progress::~Progress() = default;

void Progress::SlotAllLanguage(int language)
{
    ui->NewHong->setText(LanguageText(settingsTexts, language, QStringLiteral("OK")));
    runningText = LanguageText(updateTexts, language, QStringLiteral("DialogUpgradeUpgrading"));
    // The text shares one line with the percentage, so its line breaks become spaces.
    runningText.replace(QLatin1Char('\n'), QLatin1Char(' '));
    failureText = LanguageText(updateTexts, language, QStringLiteral("DialogUpgradeFail"));
    successText = LanguageText(updateTexts, language, QStringLiteral("DialogUpgradeSuccess"));
}

void Progress::ShowRunning(int percent)
{
    ui->label->setText(QStringLiteral("%1: %2%").arg(runningText).arg(percent));
}

void Progress::SlotProgress(int value, int state)
{
    ui->progressBar_2->setValue(value);
    switch (state) {
    case Running:
        ShowRunning(value);
        break;
    case Failed:
        // Set again on each outcome, because setText in SlotAllLanguage replaces a button's
        // shortcut with whatever its text defines.
        ui->NewHong->setShortcut(QKeySequence(Qt::Key_Return));
        ui->label->setText(failureText);
        ui->NewHong->show();
        break;
    case Succeeded:
        ui->NewHong->setShortcut(QKeySequence(Qt::Key_Return));
        ui->label->setText(successText);
        // Fills the bar whatever value came with the state: a success reported at 97 still ends at
        // 100.
        ui->progressBar_2->setValue(fullBar);
        ui->NewHong->show();
        break;
    case ConfirmHidden:
        ui->NewHong->hide();
        break;
    case Restarted:
        ui->NewHong->hide();
        ShowRunning(0);
        ui->progressBar_2->setValue(0);
        break;
    default:
        break;
    }
}

void Progress::SlotCloseProgress()
{
    if (UiState::Instance().IsUpgradeBusy())
        return;
    close();
    ShowRunning(0);
    ui->progressBar_2->setValue(0);
}

void Progress::on_CloseButton_clicked()
{
    if (UiState::Instance().IsUpgradeBusy())
        return;
    Finish();
}

void Progress::on_NewHong_clicked()
{
    Finish();
}

void Progress::Finish()
{
    // The label is the only record of a failure here. A restart overwrites it with the running
    // text, and closing then takes the path below.
    if (ui->label->text() == failureText) {
        PostMsg::GetInstance()->EmitSigChangeMainDialog(0);
        close();
        return;
    }
    close();
    ShowRunning(0);
    ui->progressBar_2->setValue(0);
    PostMsg::GetInstance()->EmitSigContinue(0);
}
