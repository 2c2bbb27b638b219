// The button page's macros: one button per macro of the macro folder,
// giving the selected button a macro, and following the macro page's saves,
// renames and deletions onto the buttons that hold a macro.

#include "buttons/Buttoninterface.h"

#include "ui_Buttoninterface.h"

#include <QButtonGroup>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "buttons/MakeMacro.h"
#include "core/macros/ButtonFunctionKinds.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceWriters.h"
#include "core/device/ImageLock.h"
#include "core/macros/KeySequences.h"
#include "core/macros/MacroEncoding.h"
#include "core/macros/MacroNames.h"
#include "core/macros/MacroSync.h"
#include "core/device/PostMsg.h"
#include "core/product/ProductModels.h"
#include "core/product/Pictures.h"
#include "core/base/TimeSource.h"
#include "platform/Display.h"
#include "widgets/DialogPlacement.h"
#include "widgets/KeyNumberLimit.h"
#include "widgets/ModalRunner.h"
#include "widgets/WidgetFonts.h"

namespace {

constexpr int macroButtonWidth = 174;
constexpr int macroButtonHeight = 22;
constexpr int fillerHeight = 23;
// With fewer macros than this, hidden fillers keep the rows in place.
constexpr int filledRows = 7;
constexpr int macroFontPoints = 9;
// The macro page saves, then lets its own events settle before the buttons
// holding the macro ask it for their new records.
constexpr int resendWaitMs = 1500;
// A key-sequence default is a consumer usage (three items) or a key
// combination (four).
constexpr int consumerDefaultItems = 3;
constexpr int combinationDefaultItems = 4;

// The selectors in the order the list shows them: StartPause (button 4)
// above TopMusic (button 3).
constexpr int visitingOrder[] = {0, 1, 2, 4, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
static_assert(std::size(visitingOrder) == ButtonSlots, "every selector once");

QString MacroButtonStyle(const QString &buttonColor)
{
    return QStringLiteral("QToolButton{color: ") + buttonColor + QStringLiteral(";border-image: ")
           + Pictures::Url("Buttoninterface", "CMenuTitle.png")
           + QStringLiteral(";}QToolButton:hover{background-image: none;}QToolButton:checked{border-image: ")
           + Pictures::Url("Buttoninterface", "CMenuTitleChecked.png") + QStringLiteral(";}");
}

QStringList KeyDefault(int index)
{
    const ProductModel model = ProductModel::Selected();
    return model.DefaultIsKeySequence(index) ? model.DefaultButton(index) : QStringList();
}

// The user learns that the macro is too long for the mouse.
void ShowMacroTooLong(const QWidget *page)
{
    KeyNumberLimit notice;
    CentreOn(&notice, page, Buttoninterface::functionDialogOffset);
    ModalRunner::Run(&notice);
}

// A record refused while the mouse answers did not fit the mouse's macro
// memory.
void ReportRefusedMacro(const QWidget *page)
{
    if (!OpenedDeviceOnline())
        return; // the writer has reported the mouse offline
    ShowMacroTooLong(page);
}

} // namespace

void Buttoninterface::MakeMacroButtons(double fontFactor)
{
    const QStringList names = MacroNames::List();
    const QString style = MacroButtonStyle(buttonColorText);
    QFont font(QStringLiteral("微软雅黑"));
    font.setPointSizeF(macroFontPoints * fontFactor);
    const auto addButton = [&](const QString &text, int height) {
        auto *button = new QToolButton(macroButtonContainer);
        button->setCheckable(true);
        button->setText(text);
        button->setFont(font);
        button->setMinimumSize(macroButtonWidth, height);
        button->setStyleSheet(style);
        macroButtonLayout->addWidget(button);
        macroButtons.append(button);
        return button;
    };
    for (const QString &name : names) {
        QToolButton *button = addButton(name, macroButtonHeight);
        subFunctionGroup->addButton(button);
        connect(button, &QToolButton::clicked, this, &Buttoninterface::slotButtonClicked);
    }
    if (names.isEmpty())
        return;
    for (int row = names.size(); row < filledRows; ++row) {
        QToolButton *filler = addButton(QString(), fillerHeight);
        filler->setEnabled(false);
        filler->hide();
    }
}

void Buttoninterface::SlotAddMacroButton()
{
    // The old buttons leave the list at once. One of them may be the sender
    // of a click still running (its notice open, with a read of the mouse
    // arriving meanwhile): none is deleted before every click has returned.
    for (QToolButton *button : qAsConst(macroButtons)) {
        macroButtonLayout->removeWidget(button);
        subFunctionGroup->removeButton(button);
        button->disconnect(this);
        button->hide();
        // Out of the list's container; the page still owns it.
        button->setParent(this);
        retiredMacroButtons.append(button);
    }
    macroButtons.clear();
    if (macroClicksRunning == 0)
        DeleteRetiredMacroButtons();
    MakeMacroButtons(FontFactorForDpi(Display::LogicalDpi()));
}

void Buttoninterface::DeleteRetiredMacroButtons()
{
    for (QToolButton *button : qAsConst(retiredMacroButtons))
        button->deleteLater();
    retiredMacroButtons.clear();
}

QVector<int> Buttoninterface::ButtonsLabelled(const QString &label) const
{
    QVector<int> buttons;
    for (int button : visitingOrder) {
        if (QString(Selector(button)->text()).remove(QChar(0)) == label)
            buttons.append(button);
    }
    return buttons;
}

QVector<int> Buttoninterface::ButtonsOfUsersMacro(const QString &label) const
{
    // A button whose macro a read kept beside the user's file of the name
    // it shows holds another macro than the user's.
    QVector<int> holding = ButtonsLabelled(label);
    holding.erase(std::remove_if(holding.begin(), holding.end(), MacroSync::HoldsKeptMacro), holding.end());
    return holding;
}

QVector<int> Buttoninterface::ButtonsHoldingMacro(const QString &name) const
{
    // The whole label names the macro: a key combination "1" is no macro
    // "1", and a macro named "Macro-1" reads "Macro-Macro-1". A button whose
    // macro was deleted, its reset waiting for the mouse, holds none of the
    // user's: a macro made anew under the name never goes to it.
    QVector<int> holding = ButtonsOfUsersMacro(macroLabelPrefix + name);
    holding.erase(std::remove_if(holding.begin(), holding.end(), MacroSync::ResetWaitsFor), holding.end());
    return holding;
}

void Buttoninterface::on_DPI_10_clicked()
{
    if (!macroButtons.isEmpty()) {
        ui->stackedWidget_2->setCurrentWidget(ui->page_5);
        return;
    }
    ui->stackedWidget_2->setCurrentWidget(ui->page_9);
    MakeMacro notice;
    CentreOn(&notice, this, functionDialogOffset);
    ModalRunner::Run(&notice);
}

void Buttoninterface::slotButtonClicked(bool checked)
{
    if (!checked)
        return;
    const auto *macroButton = qobject_cast<const QAbstractButton *>(sender());
    const int button = SelectedButton();
    // A rebuild of the macro buttons meanwhile (a read of the mouse while a
    // notice is open) keeps this click's sender until the click is over.
    ++macroClicksRunning;
    const auto clickOver = qScopeGuard([this] {
        if (--macroClicksRunning == 0)
            DeleteRetiredMacroButtons();
    });
    if (RefusedAsLastLeftClick(button))
        return;
    if (macroButton && button >= 0) {
        const QString name = macroButton->text();
        const MacroFileRead file = ReadMacroFile(name);
        if (file.found && !file.fitsRecord) {
            // The mouse would get the macro cut short: it gets nothing.
            ShowMacroTooLong(this);
        } else if (file.found) {
            const ButtonBinding binding{uint8_t(FunctionMacro), uint8_t(button), uint8_t(file.cycle)};
            if (SetButtonMacro(button, binding, file.record)) {
                MacroSync::ButtonHolds(button, name, MacroSync::ContentOf(file.record, file.cycle));
                Selector(button)->setText(macroLabelPrefix + name);
                SetButtonModel(button, FunctionMacro, button, file.cycle);
            } else {
                ReportRefusedMacro(this);
            }
        }
    }
    ClosePanel();
}

void Buttoninterface::SlotUpDataMacro(const QString &name, int what)
{
    if (what == 0) {
        TimeSource::WaitProcessingEvents(resendWaitMs);
        const QVector<int> holding = ButtonsHoldingMacro(name);
        if (holding.isEmpty())
            return;
        // Saved longer than a record: the buttons keep what they hold, and
        // the user hears so once.
        if (!ReadMacroFile(name).fitsRecord) {
            ShowMacroTooLong(this);
            return;
        }
        for (int button : holding)
            PostMsg::GetInstance()->EmitSigMacroDownLoadData(name, button);
        return;
    }
    if (what != 1)
        return;
    const QVector<int> holding = ButtonsHoldingMacro(name);
    if (holding.isEmpty())
        return;
    // Every button gets the one cycle value saved, as the macro page shows
    // it.
    const int cycle = ReadMacroCycle(name);
    for (int button : holding) {
        const FlashDataMap image = DeviceImageCopy();
        ButtonBinding binding = image.buttonBindings[button];
        binding.extra = uint8_t(cycle);
        // Offline, the writer has told the user.
        if (SetButtonMacro(button, binding, image.macroRecords[button]))
            MacroSync::ButtonHolds(button, name, MacroSync::ContentOf(image.macroRecords[button], cycle));
    }
}

void Buttoninterface::SlotMacroRename(const QString &oldName, const QString &newName)
{
    const QByteArray nameBytes = MacroEncoding::NameBytes(newName);
    for (int button : ButtonsHoldingMacro(oldName)) {
        Selector(button)->setText(macroLabelPrefix + newName);
        const FlashDataMap image = DeviceImageCopy();
        MacroRecord record = image.macroRecords[button];
        std::memset(record.name, 0, sizeof record.name);
        std::memcpy(record.name, nameBytes.constData(), size_t(nameBytes.size()));
        record.nameLength = uint8_t(nameBytes.size());
        // The label follows the rename whatever the mouse answers; offline,
        // the writer has told the user.
        if (SetButtonMacro(button, image.buttonBindings[button], record))
            MacroSync::ButtonHolds(button, newName, MacroSync::ContentOf(record, image.buttonBindings[button].extra));
    }
}

Buttoninterface::DefaultChoice Buttoninterface::DefaultChoiceOf(int index) const
{
    const DefaultChoice defaults[] = {
        {ui->LeftKey_3, &Buttoninterface::on_LeftKey_3_clicked},
        {ui->RightKey_3, &Buttoninterface::on_RightKey_3_clicked},
        {ui->MidKey, &Buttoninterface::on_MidKey_clicked},
        {ui->BackKey_2, &Buttoninterface::on_BackKey_2_clicked},
        {ui->ForWardKey, &Buttoninterface::on_ForWardKey_clicked},
        {ui->VolumeUp_8, &Buttoninterface::on_VolumeUp_8_clicked},
        {ui->VolumeUp_9, &Buttoninterface::on_VolumeUp_9_clicked},
        {ui->VolumeUp_10, &Buttoninterface::on_VolumeUp_10_clicked},
        {ui->DPI_2, &Buttoninterface::on_DPI_2_clicked},
        {ui->DPI_2, &Buttoninterface::on_DPI_2_clicked},
        {ui->DPI_6, &Buttoninterface::on_DPI_6_clicked},
        {ui->DPI_5, &Buttoninterface::on_DPI_5_clicked},
        {ui->DPI_5, &Buttoninterface::on_DPI_5_clicked},
        {ui->DPI_5, &Buttoninterface::on_DPI_5_clicked},
        {ui->DPI_5, &Buttoninterface::on_DPI_5_clicked},
        {ui->DPI_5, &Buttoninterface::on_DPI_5_clicked}};
    static_assert(std::size(defaults) == ButtonSlots, "a default function per button");
    return defaults[index];
}

QString Buttoninterface::DefaultFunctionLabel(int index) const
{
    const QStringList keyDefault = KeyDefault(index);
    if (keyDefault.isEmpty())
        return DefaultChoiceOf(index).choice->text();
    if (keyDefault.size() == consumerDefaultItems)
        return ConsumerLabel(keyDefault.at(2).toInt(nullptr, 16));
    if (keyDefault.size() == combinationDefaultItems)
        return CombinationLabel(::ParseKeyCombination(keyDefault.at(3)));
    return QString();
}

void Buttoninterface::RestoreDefaultFunction(int index)
{
    Selector(index)->setChecked(true);
    const QStringList keyDefault = KeyDefault(index);
    if (!keyDefault.isEmpty()) {
        if (keyDefault.size() == consumerDefaultItems)
            AssignConsumerKey(index, keyDefault.at(2).toInt(nullptr, 16));
        else if (keyDefault.size() == combinationDefaultItems)
            AssignKeyCombination(index, keyDefault.at(3));
        return;
    }
    // The row is taken once: a member call through an indexed element leaves
    // the bounds-checked build reading an index it never set.
    const DefaultChoice chosen = DefaultChoiceOf(index);
    chosen.choice->setChecked(true);
    (this->*chosen.assign)(true);
}

void Buttoninterface::SlotDeleteMacroButton(const QString &label)
{
    const QVector<int> holding = ButtonsOfUsersMacro(label);
    // Each button's reset waits for the mouse until the mouse takes it (the
    // restored function ends the wait): taken down first, so that a kill
    // while the offline notice of the first write is open keeps it.
    const FlashDataMap image = DeviceImageCopy();
    for (int button : holding) {
        if (image.buttonBindings[button].kind != FunctionMacro)
            continue;
        const MacroRecord &record = image.macroRecords[button];
        MacroSync::ResetWaits(button, MacroNames::FromRecord(record),
                              MacroSync::ContentOf(record, image.buttonBindings[button].extra));
    }
    RestoreDefaults(holding);
    // A reset the mouse did not take shows what the button will hold once
    // it does.
    for (int button : holding) {
        if (MacroSync::ResetWaitsFor(button))
            Selector(button)->setText(DefaultFunctionLabel(button));
    }
}

void Buttoninterface::RestoreDefaults(const QVector<int> &buttons)
{
    for (int button : buttons)
        RestoreDefaultFunction(button);
    // The key-sequence record of a restored button stays as it was: a key
    // default has just written its own.
    UncheckSelectors();
    ClosePanel();
    // Each restored function has been sent by its own writer already; the
    // image goes once more as it stands, without an online check.
    static_cast<void>(SendDeviceImageUnchecked());
}

namespace {

// Whether the image's button plays the macro of that name.
bool HoldsMacro(const FlashDataMap &image, int button, const QString &name)
{
    return image.buttonBindings[button].kind == FunctionMacro
           && MacroNames::FromRecord(image.macroRecords[button]) == name;
}

} // namespace

void Buttoninterface::ResetDeletedMacroButton(int button, const QString &name)
{
    // Only a button that still plays the deleted macro, and only while the
    // mouse answers: else the next read tries again.
    if (!HoldsMacro(DeviceImageCopy(), button, name) || !OpenedDeviceOnline())
        return;
    RestoreDefaults({button});
    if (!HoldsMacro(DeviceImageCopy(), button, name))
        MacroSync::ButtonHoldsNoMacro(button);
}

void Buttoninterface::SendRenamedMacro(int button, const QString &heldName, const QString &newName)
{
    // Only to a button that still holds what the read found, and only while
    // the mouse answers and takes writes: else the next read tries again.
    if (!HoldsMacro(DeviceImageCopy(), button, heldName) || !OpenedDeviceOnline() || !deviceWritesEnabled)
        return;
    // The macro page sends the saved file, and tells the user when the
    // mouse cannot take it.
    PostMsg::GetInstance()->EmitSigMacroDownLoadData(newName, button);
    const FlashDataMap image = DeviceImageCopy();
    if (HoldsMacro(image, button, newName)) {
        SetButtonModel(button, FunctionMacro, button, image.buttonBindings[button].extra);
        return;
    }
    if (!OpenedDeviceOnline())
        return;
    // Refused (too long, or no longer there): the button keeps what it
    // plays, under its own name, and its file shows it.
    MacroSync::RenameRefused(button);
    Selector(button)->setText(macroLabelPrefix + heldName);
    PostMsg::GetInstance()->EmitSigButtonToMacro(image, button);
}
