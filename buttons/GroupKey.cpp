/*
 * Builds a key combination as text from captured key presses and four modifier boxes. Key-downs
 * arrive in UpdateCapslockTip, which joins their names with plus signs in the key field. OK counts
 * ticks and field keys together and either shows the notice and stays open or composes keyText and
 * closes. Capture starts in the constructor and is stopped before either way of closing through
 * the buttons.
 */
#include "buttons/GroupKey.h"

#include "ui_GroupKey.h"

#include <QCheckBox>

#include "buttons/GroupMaxThree.h"
#include "core/macros/KeyTable.h"
#include "core/product/Pictures.h"
#include "platform/Display.h"
#include "widgets/ModalRunner.h"
#include "widgets/ThemeStyles.h"
#include "widgets/WidgetFonts.h"

namespace {

constexpr int maxKeys = 3;

} // namespace

GroupKey::GroupKey(QWidget *parent) : KeyCaptureDialog(parent), ui(new Ui::GroupKey)
{
    ui->setupUi(this);
    StartCapture();
    ApplyWindowFlags();
    // Keeps an input method from composing text out of the keys pressed for the field.
    ui->lineEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
    ui->lineEdit->setFocus(Qt::OtherFocusReason);
    ApplyLook(this, NoticeLook(QStringLiteral("groupKeyA"), {QStringLiteral("NewHong"), QStringLiteral("NewHong_2")}));
    const QString checkBoxStyle = CheckBoxStyle(Pictures::Url("WarningDialog", "CheckBoxCheck.png"),
                                                Pictures::Url("WarningDialog", "CheckBox.png"));
    for (QCheckBox *box : {ui->Shift, ui->Ctrl, ui->Alt, ui->Win})
        box->setStyleSheet(checkBoxStyle);
    ApplyKeyFieldLook(ui->lineEdit);
    FollowAllLanguage(&GroupKey::SlotAllLanguage);
    // The key field keeps the size it inherits from the scaled frame.
    ScaleWidgetFonts(this, FontFactorForDpi(Display::LogicalDpi()), QStringLiteral("lineEdit"));
}

GroupKey::~GroupKey() = default;

void GroupKey::SlotAllLanguage(int index)
{
    ui->label->setText(LanguageText(homeTexts, index, QStringLiteral("ComKey")));
    ui->NewHong->setText(LanguageText(commonTexts, index, QStringLiteral("OK")));
    ui->NewHong_2->setText(LanguageText(commonTexts, index, QStringLiteral("Cancel")));
}

// Pressing A, B, C and then D within the window shows A, A+B, A+B+C and then D alone. Key releases
// are ignored.
void GroupKey::UpdateCapslockTip(int virtualKey, bool down, bool)
{
    if (!down)
        return;
    if (waitingFirstKey) {
        keyTimer.start();
        waitingFirstKey = false;
    } else if (keyTimer.elapsed() > captureWindowMs) {
        ui->lineEdit->clear();
        // Forgetting the last key lets the same one fill the emptied field; otherwise the repeat
        // check below would drop it and leave the field blank.
        previousKey = -1;
        keyTimer.restart();
    }
    // A key pressed again, or held, adds nothing.
    if (virtualKey == previousKey)
        return;
    previousKey = virtualKey;

    const QString name = KeyTable::VirtualKeyName(virtualKey);
    const QString text = ui->lineEdit->text();
    // Names are joined by plus signs, so two signs mean three keys.
    plusCount = text.count(QLatin1Char('+'));
    if (plusCount == maxKeys - 1) {
        // Three keys shown: the field starts again with this one.
        plusCount = 0;
        ui->lineEdit->setText(name);
    } else if (text.contains(name)) {
        return;
    } else if (text.isEmpty()) {
        ui->lineEdit->setText(name);
    } else {
        ui->lineEdit->setText(text + QLatin1Char('+') + name);
        // plusCount was taken before the append: 1 here means the field has just gone from two
        // keys to three.
        if (plusCount == maxKeys - 2)
            previousKey = -1; // even the same key starts the field again
    }
}

void GroupKey::on_NewHong_clicked()
{
    QString modifiers;
    int keys = 0;
    // The order of this table is the order of the modifiers in the text, whatever order they were
    // ticked in.
    const std::pair<QCheckBox *, const char *> boxes[] = {
        {ui->Shift, "Shift"}, {ui->Ctrl, "Ctrl"}, {ui->Alt, "Alt"}, {ui->Win, "Win"}};
    for (const auto &box : boxes) {
        if (!box.first->isChecked())
            continue;
        ++keys;
        if (!modifiers.isEmpty())
            modifiers += QLatin1Char('+');
        modifiers += QLatin1String(box.second);
    }
    const QString field = ui->lineEdit->text();
    // A+B has one sign and counts as two keys; with Shift and Ctrl ticked that makes four, one too
    // many.
    if (!field.isEmpty())
        keys += field.count(QLatin1Char('+')) + 1;

    if (keys > maxKeys) {
        GroupMaxThree notice(nullptr);
        notice.move(mapToGlobal(QPoint(0, 0)));
        ModalRunner::Run(&notice);
        // The ticks stay and capture goes on, so only the field's keys have to be pressed again.
        plusCount = 0;
        previousKey = -1;
        ui->lineEdit->clear();
        return;
    }
    StopCapture();
    // Ticks alone give Ctrl+Alt, keys alone give A+B, with no stray sign at either end. With
    // neither, OK still confirms and keyText is empty.
    keyText = modifiers;
    if (keyText.isEmpty())
        keyText = field;
    else if (!field.isEmpty())
        keyText += QLatin1Char('+') + field;
    confirmed = true;
    close();
}

// Leaves keyText as it was, so confirmed has to be checked first.
void GroupKey::Cancel()
{
    confirmed = false;
    StopCapture();
    close();
}

void GroupKey::on_NewHong_2_clicked()
{
    Cancel();
}

void GroupKey::on_CloseButton_clicked()
{
    Cancel();
}

void GroupKey::on_lineEdit_textEdited(const QString &text)
{
    // textEdited comes from user edits and not from setText, so this doesn't call itself.
    ui->lineEdit->setText(text.toUpper());
}
