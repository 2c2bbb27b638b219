/*
 * Builds the form, hands its four tool buttons to the shared screen-panel setup and keeps the
 * group that returns; closing also uses the shared kit.
 */
#include "settings/InputPicB.h"
#include "ui_InputPicB.h"

#include "settings/SettingsDialogKit.h"

#include "core/device/PostMsg.h"


InputPicB::InputPicB(QWidget *parent) : QDialog(parent), ui(new Ui::InputPicB)
{
    ui->setupUi(this);
    pictureButtons = SettingsDialogKit::SetUpScreenPanel(
        this, {ui->toolButtonA, ui->toolButtonB, ui->toolButtonC, ui->toolButtonD});
}

InputPicB::~InputPicB() = default;

void InputPicB::on_CloseButton_clicked()
{
    SettingsDialogKit::CloseWithButtonCheck(this);
}
