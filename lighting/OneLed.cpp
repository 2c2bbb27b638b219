/*
 * Offers the receiver's three indication modes as exclusive check boxes. A change makes two boxes
 * report, first the one losing its check and then the new one, and both reports end in
 * ChoiceToggled. That method tests whether the mouse is online, keeps the choice in settledChoice
 * and sends it, while PutBackChoice restores the boxes from settledChoice. The two setters let
 * other code choose a mode, with or without the new box's own report.
 */
#include "lighting/OneLed.h"
#include "ui_OneLed.h"

#include "widgets/ButtonGroupChoice.h"
#include "widgets/ThemeStyles.h"

#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceWriters.h"
#include "core/device/HubConnect.h"
#include "core/language/LanguageText.h"
#include "core/product/Pictures.h"
#include "core/device/ReceiverLights.h"
#include "core/product/ThemeColors.h"

#include <QButtonGroup>
#include <QSignalBlocker>

OneLed::OneLed(QWidget *parent) : QFrame(parent), ui(new Ui::OneLed), group(new QButtonGroup(this))
{
    ui->setupUi(this);
    group->setExclusive(true);

    const QString colour = ThemeColors::Style(QStringLiteral("LabelColor"));
    ui->TitleButton_7->setStyleSheet(
        QStringLiteral("#TitleButton_7{border-image: %1;}").arg(Pictures::Url("Light", "Title.png")));
    const QString box = QStringLiteral("QCheckBox{color: %1;}"
                                       "QCheckBox:indicator::checked {image: %2;}"
                                       "QCheckBox::indicator::unchecked {image: %3;}")
                            .arg(colour, Pictures::Url("Light", "CheckBoxCheck.png"),
                                 Pictures::Url("Light", "CheckBox2.png"));
    for (QTextEdit *text : {ui->textEdit_2, ui->textEdit_3, ui->textEdit_4})
        text->setStyleSheet(QStringLiteral("#%1{border: transparent;background-color: transparent;color: %2;}")
                                .arg(text->objectName(), colour));
    ui->label_16->setStyleSheet(LabelStyle());
    for (int choice = 0; choice < choiceCount; ++choice) {
        Choice(choice)->setStyleSheet(box);
        group->addButton(Choice(choice));
    }

    ConnectHub(&PostMsg::SigAllLanguage, this, &OneLed::SlotAllLanguage);
    SlotAllLanguage(languageIndex);
}

OneLed::~OneLed() = default;

// Indexes without a range check, so callers must pass 0..2; both setters test their argument
// first, and PutBackChoice tests for -1.
QCheckBox *OneLed::Choice(int choice) const
{
    QCheckBox *const boxes[choiceCount] = {ui->ReUntil, ui->ReUntil_2, ui->ReUntil_3};
    return boxes[choice];
}

void OneLed::SetIndicationModeQuiet(int choice)
{
    if (choice < 0 || choice >= choiceCount)
        return;
    {
        const QSignalBlocker blocker(Choice(choice));
        // The exclusive group unchecks the former box inside this call, and that box's report
        // reaches ChoiceToggled before the test below. The blocked box reports nothing, so
        // settledChoice has to be set here.
        Choice(choice)->setChecked(true);
    }
    // Unless the box losing the check took it back (mouse offline).
    if (Choice(choice)->isChecked())
        settledChoice = choice;
}

void OneLed::SetIndicationMode(int choice)
{
    if (choice < 0 || choice >= choiceCount)
        return;
    Choice(choice)->setChecked(true);
}

void OneLed::SlotAllLanguage(int index)
{
    ui->label_16->setText(LanguageText(lightTexts, index, QStringLiteral("receiver")));
    QTextEdit *const texts[choiceCount] = {ui->textEdit_2, ui->textEdit_3, ui->textEdit_4};
    for (int choice = 0; choice < choiceCount; ++choice) {
        const LanguagePair entry = ReceiverStatusText(index, choice);
        texts[choice]->setPlainText(entry.first + entry.second);
    }
}

void OneLed::ChoiceToggled(int choice, bool checked)
{
    // The late report of a change already put back: nothing more to do.
    if (Choice(choice)->isChecked() != checked)
        return;
    // Tested before the checked state, so the box losing its check already triggers the notice.
    // Going from choice 0 to 2 offline, box 0 reports first and is checked again; box 2's report
    // then finds its box unchecked and stops at the test above, so the notice comes once.
    if (deviceWritesEnabled && !OpenedDeviceOnline()) {
        ReportDeviceOffline();
        PutBackChoice();
        return;
    }
    // A box that lost its check to another choice sends nothing.
    if (!checked)
        return;
    // Kept even while device writes are disabled, so that a choice shown by a fill is the one a
    // later put-back returns to.
    settledChoice = choice;
    // Choices count from 0 and the receiver's modes from 1: choice 2 is sent as 3.
    if (deviceWritesEnabled)
        SendReceiverIndicationMode(quint8(choice + 1));
}

void OneLed::PutBackChoice()
{
    // Putting back changes two boxes, and a report from either would enter ChoiceToggled again, so
    // all three are silenced until the method ends.
    const QSignalBlocker first(ui->ReUntil);
    const QSignalBlocker second(ui->ReUntil_2);
    const QSignalBlocker third(ui->ReUntil_3);
    CheckOnly(group, settledChoice >= 0 ? Choice(settledChoice) : nullptr);
}
