/*
 * Offers a choice of two triggers for the left and for the right button, each stored as one bit of
 * the fast-click flags. Clicks go through ChangeFlags to SetFastClickBit, while the page fills the
 * boxes through SetLeftTrigger and SetRightTrigger without writing. The frame keeps no copy of the
 * flags, and its label texts come from the page.
 */
#include "advanced/FastClick.h"

#include "ui_FastClick.h"

#include "advanced/AdvancedStyles.h"
#include "widgets/ThemeStyles.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceWriters.h"
#include "core/product/Pictures.h"

#include <QButtonGroup>
#include <QSignalBlocker>

FastClick::FastClick(QWidget *parent)
    : QFrame(parent), ui(std::make_unique<Ui::FastClick>()), leftGroup(new QButtonGroup(this)),
      rightGroup(new QButtonGroup(this))
{
    ui->setupUi(this);
    ui->TitleButton->setStyleSheet(AdvancedStyles::TitleMarker(QStringLiteral("TitleButton")));
    for (QWidget *label : {ui->label, ui->label_2, ui->label_3, ui->label_4, ui->label_5, ui->label_6, ui->label_7})
        label->setStyleSheet(LabelStyle());
    const QString boxStyle =
        AdvancedStyles::CheckBox(Pictures::Url(QStringLiteral("Advanced"), QStringLiteral("CheckBoxCheck.png")),
                                 Pictures::Url(QStringLiteral("Advanced"), QStringLiteral("CheckBoxa.png")));
    for (QWidget *box : {ui->ReUntilClick, ui->ReUntilClick_2, ui->ReUntilClick_3, ui->ReUntilClick_4})
        box->setStyleSheet(boxStyle);
    // Button groups are exclusive by default; two separate groups let the left and right choices
    // stay independent.
    leftGroup->addButton(ui->ReUntilClick);
    leftGroup->addButton(ui->ReUntilClick_2);
    rightGroup->addButton(ui->ReUntilClick_3);
    rightGroup->addButton(ui->ReUntilClick_4);
}

FastClick::~FastClick() = default;

// Both boxes are blocked because checking one also unchecks the other in its group.
void FastClick::SetLeftTrigger(bool press)
{
    const QSignalBlocker pressBlocker(ui->ReUntilClick);
    const QSignalBlocker bottomBlocker(ui->ReUntilClick_2);
    (press ? ui->ReUntilClick : ui->ReUntilClick_2)->setChecked(true);
}

void FastClick::SetRightTrigger(bool press)
{
    const QSignalBlocker pressBlocker(ui->ReUntilClick_3);
    const QSignalBlocker bottomBlocker(ui->ReUntilClick_4);
    (press ? ui->ReUntilClick_3 : ui->ReUntilClick_4)->setChecked(true);
}

// Numbers 3 and 4 name the two triggers, which appear once per side, so each fills two labels.
// Numbers outside 0 to 4 are ignored.
void FastClick::SetLabelText(int which, const QString &text)
{
    switch (which) {
    case 0:
        ui->label->setText(text);
        break;
    case 1:
        ui->label_2->setText(text);
        break;
    case 2:
        ui->label_3->setText(text);
        break;
    case 3:
        ui->label_4->setText(text);
        ui->label_6->setText(text);
        break;
    case 4:
        ui->label_5->setText(text);
        ui->label_7->setText(text);
        break;
    default:
        break;
    }
}

void FastClick::ChangeFlags(bool checked, unsigned char bit, bool set)
{
    // Acts only for the box that ends up checked. With writes off, the box still changes on
    // screen, but no bit is set.
    if (!checked || !deviceWritesEnabled)
        return;
    // The bit stays in the image even when the mouse does not take it (see
    // SetFastClickBit): the boxes go on showing it.
    (void)SetFastClickBit(bit, set);
}

void FastClick::on_ReUntilClick_clicked(bool checked)
{
    ChangeFlags(checked, leftFastClickBit, true);
}

// The second box of a pair stands for a cleared bit, so choosing it passes false; the first box
// passes true for the same bit.
void FastClick::on_ReUntilClick_2_clicked(bool checked)
{
    ChangeFlags(checked, leftFastClickBit, false);
}

void FastClick::on_ReUntilClick_3_clicked(bool checked)
{
    ChangeFlags(checked, rightFastClickBit, true);
}

void FastClick::on_ReUntilClick_4_clicked(bool checked)
{
    ChangeFlags(checked, rightFastClickBit, false);
}
