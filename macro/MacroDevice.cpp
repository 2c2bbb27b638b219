// The macro page and the mouse: a macro's record written for the buttons
// that hold it, a record of the mouse read back into an entry and its file,
// and a macro exported to a file and imported again.

#include "macro/Macro.h"
#include "macro/MacroExportFile.h"
#include "macro/MacroPlacement.h"

#include "ui_Macro.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QSignalBlocker>

#include <memory>
#include <utility>

#include "core/macros/ButtonFunctionKinds.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceWriters.h"
#include "core/device/ImageLock.h"
#include "core/macros/MacroEncoding.h"
#include "core/macros/MacroKeyNames.h"
#include "core/macros/MacroFileWriters.h"
#include "core/macros/MacroNames.h"
#include "core/macros/MacroSync.h"
#include "core/device/PostMsg.h"
#include "core/base/TimeSource.h"
#include "macro/MacroKept.h"
#include "macro/MacroRecordingFlag.h"
#include "macro/SameMacro.h"
#include "widgets/DialogPlacement.h"
#include "widgets/FileNameRunner.h"
#include "widgets/KeyNumberLimit.h"
#include "widgets/ModalRunner.h"

#include <QTimer>

namespace {

// The import places its name-clash notice as if the notice were 110 pixels
// high: 15 pixels below the list's dialogs.
const QPoint importClashOffset = listDialogOffset + QPoint(0, 15);
// The import lets the page's events settle after writing the file.
constexpr int importSettleMs = 500;

const QString exportCaption = QStringLiteral("FileSave");
const QString importCaption = QStringLiteral("SelectFile");
const QString macroFileFilter = QStringLiteral("File(*.ini)");

bool ValidButton(int button)
{
    return button >= 0 && button < ButtonSlots;
}

// Why a user's file arriving beside a differing record is kept: the record
// came from the mouse, or from an imported configuration.
MacroKept::Cause UsersCopyCause()
{
    return importedImageArriving ? MacroKept::Cause::ImportOverUsers : MacroKept::Cause::MouseOverUsers;
}

} // namespace

Macro::FileSend Macro::SendFileToButton(const QString &name, int button)
{
    // The button gets what was saved: the file. The event list may by now
    // hold a recording under way or edits not saved.
    const MacroFileRead file = ReadMacroFile(name);
    if (!file.found)
        return FileSend::NotSent;
    // Cut short it would play another macro: the button keeps its own.
    if (!file.fitsRecord)
        return FileSend::TooLong;
    // The saved cycle value goes with the events: a button bound while its
    // file was empty holds another, which a read of the mouse would write
    // back over the saved one.
    ButtonBinding binding = DeviceImageCopy().buttonBindings[button];
    binding.extra = uint8_t(file.cycle);
    if (SetButtonMacro(button, binding, file.record)) {
        MacroSync::ButtonHolds(button, name, MacroSync::ContentOf(file.record, file.cycle));
        return FileSend::Sent;
    }
    // The mouse answers but refused the image: the macros do not fit its
    // memory, and it keeps the old record.
    return OpenedDeviceOnline() ? FileSend::Refused : FileSend::Offline;
}

void Macro::SlotMacroDownLoadData(const QString &name, int button)
{
    const QString plainName = QString(name).remove(QChar(0));
    if (!deviceWritesEnabled || !ValidButton(button))
        return;
    const FileSend sent = SendFileToButton(plainName, button);
    // Offline, the writer has told the user.
    if (sent == FileSend::TooLong || sent == FileSend::Refused) {
        KeyNumberLimit notice;
        RunPlaced(&notice, listDialogOffset);
    }
}

void Macro::SlotButtonToMacro(const FlashDataMap &image, int button)
{
    if (!ValidButton(button))
        return;
    const MacroRecord &record = image.macroRecords[button];
    const QString name = MacroNames::FromRecord(record);
    // A name that is no file of the macro folder gets no entry and no file.
    if (!MacroNames::IsValid(name))
        return;
    const int cycle = image.buttonBindings[button].extra;
    const QByteArray content = MacroSync::ContentOf(record, cycle);
    StartArrival(button);
    const MacroSync::Arrival arrival = MacroSync::Compare(button, name, content, image);
    // Another button of this read has given the file another macro of the
    // name (a mouse set up elsewhere): that one stays, this one is kept
    // beside it.
    const auto settled = namesSettledByRead.constFind(name);
    if (settled != namesSettledByRead.cend() && *settled != content
        && (arrival == MacroSync::Arrival::Write || arrival == MacroSync::Arrival::KeepFile)) {
        KeepRecordBeside(name, button, record, cycle);
        return;
    }
    switch (arrival) {
    case MacroSync::Arrival::Same:
        namesSettledByRead.insert(name, content);
        MacroSync::ButtonFoundHolding(button, name, content);
        AddMouseMacroEntry(name);
        PostMsg::GetInstance()->EmitSigAddMacroButton();
        return;
    case MacroSync::Arrival::SendFile:
        // Saved since the button took it, and so the newer: the file goes to
        // the button once this read is over.
        namesSettledByRead.insert(name, MacroSync::FileContent(name));
        QMetaObject::invokeMethod(
            this, [this, name, button] { SendSavedMacro(name, button); }, Qt::QueuedConnection);
        return;
    case MacroSync::Arrival::KeepRecord:
        KeepRecordBeside(name, button, record, cycle);
        return;
    case MacroSync::Arrival::KeepFile:
        namesSettledByRead.insert(name, content);
        TakeMouseMacro(name, button, record, cycle, UsersFile::Keep);
        return;
    case MacroSync::Arrival::Write:
        namesSettledByRead.insert(name, content);
        TakeMouseMacro(name, button, record, cycle, UsersFile::None);
        return;
    }
}

void Macro::StartArrival(int button)
{
    // A read gives its buttons in rising order, one after another: a button
    // not above the last, or the event loop having run, starts another read.
    if (button <= lastButtonOfRead)
        namesSettledByRead.clear();
    lastButtonOfRead = button;
    if (readEndQueued)
        return;
    readEndQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            readEndQueued = false;
            lastButtonOfRead = -1;
            namesSettledByRead.clear();
        },
        Qt::QueuedConnection);
}

void Macro::SendSavedMacro(const QString &name, int button)
{
    // Only to a button that still holds the macro, and only while the mouse
    // answers: offline the file waits for the next read.
    const FlashDataMap image = DeviceImageCopy();
    const ButtonBinding binding = image.buttonBindings[button];
    if (binding.kind != FunctionMacro || MacroNames::FromRecord(image.macroRecords[button]) != name
        || !OpenedDeviceOnline())
        return;
    const FileSend sent = SendFileToButton(name, button);
    if (sent != FileSend::TooLong && sent != FileSend::Refused)
        return;
    // The mouse keeps its record: the file shows it, the user's macro is
    // kept beside it.
    TakeMouseMacro(name, button, image.macroRecords[button], binding.extra, UsersFile::Keep);
}

QListWidgetItem *Macro::AddMouseMacroEntry(const QString &name)
{
    if (HasEntry(name))
        return nullptr;
    // The record reaches the macro list only: the macro on display, its
    // unsaved changes and a running recording stay.
    const QList<QListWidgetItem *> shown =
        ui->listWidgetHong->findItems(shownMacro, Qt::MatchExactly | Qt::MatchCaseSensitive);
    const int row = MacroShown() && !shown.isEmpty() ? ui->listWidgetHong->row(shown.first()) + 1
                                                     : ui->listWidgetHong->count();
    auto *entry = new QListWidgetItem(name);
    ui->listWidgetHong->insertItem(row, entry);
    return entry;
}

namespace {

// The macro file of a record: the cycle value as the page reads it, then
// the record's events.
QStringList RecordFileLines(const MacroRecord &record, int cycle)
{
    const MacroStepList steps = MacroEncoding::StepsOfRows(MacroEncoding::RowsOfRecord(record));
    return QStringList{QString::number(MacroEncoding::CycleOfValue(cycle))} + MacroEncoding::FileLines(steps);
}

// Whether two macro files hold the same lines.
bool SameMacroFiles(const QString &name, const QString &otherName)
{
    QStringList lines;
    QStringList otherLines;
    return ReadMacroFileLines(name, lines) && ReadMacroFileLines(otherName, otherLines) && lines == otherLines;
}

} // namespace

bool Macro::WriteMouseMacroFile(const QString &name, const QStringList &lines)
{
    currentMacroFile = macroFolder + QLatin1Char('/') + name + QStringLiteral(".ini");
    return WriteMacroFileFromRecord(name, lines);
}

QString Macro::FreeCopyName(const QString &name) const
{
    return MacroNames::CopyName(name,
                                [this](const QString &candidate) { return HasEntry(candidate) || MacroNames::Taken(candidate); });
}

void Macro::TakeMouseMacro(const QString &name, int button, const MacroRecord &record, int cycle,
                           UsersFile usersFile)
{
    QString copyName;
    bool copyMade = false;
    if (usersFile == UsersFile::Keep) {
        // A copy holding the user's very lines already (a kill cut an earlier
        // keeping short) keeps them still.
        copyName = MacroNames::ExistingCopy(name, [&name](const QString &copy) { return SameMacroFiles(name, copy); });
        if (copyName.isEmpty()) {
            copyName = FreeCopyName(name);
            // Named before it stands, so that a kill before the notice
            // leaves the name to the next one.
            MacroSync::CopyToTell(copyName);
            // The user's macro is never written over before its copy stands.
            if (!CopyMacroFile(name, copyName)) {
                MacroSync::CopiesTold({copyName});
                ReportMouseMacroNotSaved();
                return;
            }
            copyMade = true;
        }
    }
    QListWidgetItem *addedEntry = AddMouseMacroEntry(name);
    // The file is written once and whole, the cycle value the button's
    // binding carries first: a kill leaves it as it was or complete.
    if (!WriteMouseMacroFile(name, RecordFileLines(record, cycle))) {
        delete addedEntry; // no entry without its file
        // The user's macro still stands at its name: the copy made of it
        // goes again (one left over only repeats it).
        if (copyMade && RemoveMacroFile(copyName) != FileChange::Done)
            qWarning("A copy of the macro %s stays beside it", qPrintable(name));
        ReportMouseMacroNotSaved();
        return;
    }
    MacroSync::ButtonHolds(button, name, MacroSync::ContentOf(record, cycle));
    if (!copyName.isEmpty()) {
        if (!HasEntry(copyName))
            ui->listWidgetHong->insertItem(ui->listWidgetHong->row(EntryNamed(name)) + 1, copyName);
        if (copyMade)
            ReportKeptMacro(copyName, UsersCopyCause());
        else
            ReportCopyIfUntold(copyName, UsersCopyCause());
    }
    ShowFileAgain(name);
    PostMsg::GetInstance()->EmitSigAddMacroButton();
}

void Macro::KeepRecordBeside(const QString &name, int button, const MacroRecord &record, int cycle)
{
    const QByteArray content = MacroSync::ContentOf(record, cycle);
    // Once: a copy that plays the record already serves every later read.
    const QString kept = MacroNames::ExistingCopy(
        name, [&content](const QString &copy) { return MacroSync::FileContent(copy) == content; });
    const QString copyName = kept.isEmpty() ? FreeCopyName(name) : kept;
    // The button holds none of the user's macro of the name: the user's
    // changes of it pass the button by.
    MacroSync::ButtonKeptBeside(button, name, content, copyName);
    if (!kept.isEmpty()) {
        if (AddMouseMacroEntry(kept))
            PostMsg::GetInstance()->EmitSigAddMacroButton();
        ReportCopyIfUntold(kept, MacroKept::Cause::MouseHoldsOthers);
        return;
    }
    MacroSync::CopyToTell(copyName);
    if (!WriteMouseMacroFile(copyName, RecordFileLines(record, cycle))) {
        MacroSync::CopiesTold({copyName});
        ReportMouseMacroNotSaved();
        return;
    }
    ui->listWidgetHong->insertItem(ui->listWidgetHong->row(EntryNamed(name)) + 1, copyName);
    ReportKeptMacro(copyName, MacroKept::Cause::MouseHoldsOthers);
    PostMsg::GetInstance()->EmitSigAddMacroButton();
}

void Macro::ShowFileAgain(const QString &name)
{
    // The page shows what the file holds, unless the user's own changes are
    // on display or a recording runs.
    if (shownMacro == name && !ui->Save->isEnabled() && !macroRecordingActive)
        ShowMacroFile(name);
}

void Macro::ReportKeptMacro(const QString &copyName, MacroKept::Cause cause)
{
    // A copy is named by one notice: the one on screen may name it already.
    if (copiesInNotice.contains(copyName))
        return;
    // Named again before its notice came (an earlier run's copy that this
    // read serves again): how it came about is known now.
    if (keptMacroCopies.contains(copyName)) {
        if (cause != MacroKept::Cause::Several)
            keptCopyCauses.insert(copyName, cause);
        return;
    }
    keptMacroCopies.append(copyName);
    keptCopyCauses.insert(copyName, cause);
    if (keptMacroCopies.size() > 1)
        return;
    // One notice for a whole read, once it and the wait it came in are over,
    // over the window: the user may be on any page.
    QMetaObject::invokeMethod(
        this,
        [this] {
            ModalRunner::WhenNoneRuns(this, [this] {
                copiesInNotice = std::exchange(keptMacroCopies, {});
                const QHash<QString, MacroKept::Cause> causes = std::exchange(keptCopyCauses, {});
                MacroKept::Cause told = causes.value(copiesInNotice.first());
                for (const QString &copyName : qAsConst(copiesInNotice))
                    told = MacroKept::Joined(told, causes.value(copyName));
                MacroKept notice(told, copiesInNotice);
                CentreOn(&notice, window());
                ModalRunner::Run(&notice);
                MacroSync::CopiesTold(std::exchange(copiesInNotice, {}));
            });
        },
        Qt::QueuedConnection);
}

void Macro::ReportCopyIfUntold(const QString &copyName, MacroKept::Cause cause)
{
    if (MacroSync::CopiesToTell().contains(copyName))
        ReportKeptMacro(copyName, cause);
}

void Macro::ReportCopiesNeverTold()
{
    // Copies an earlier run kept but was ended before it named them; one
    // since removed needs no word. How each came about was not kept.
    QStringList gone;
    for (const QString &copyName : MacroSync::CopiesToTell()) {
        if (QFileInfo::exists(MacroNames::FilePath(copyName)))
            ReportKeptMacro(copyName, MacroKept::Cause::Several);
        else
            gone.append(copyName);
    }
    MacroSync::CopiesTold(gone);
}

void Macro::ReportMouseMacroNotSaved()
{
    // The button page asks while it shows a new image, possibly for several
    // buttons: one notice afterwards tells of them all.
    if (mouseMacroNoticePending)
        return;
    mouseMacroNoticePending = true;
    QTimer::singleShot(0, this, [this] {
        mouseMacroNoticePending = false;
        ShowFileFailure(FileNotice::Failure::MacroFromMouseNotSaved);
    });
}

void Macro::ExPortMacro()
{
    // The entry the menu was opened on, as its file holds it: what the page
    // shows may be another macro, or unsaved.
    const QString name = MenuMacro();
    std::optional<int> mode;
    MacroRowList fileRows;
    if (!HasEntry(name))
        return;
    if (!ReadMacroFileRows(name, mode, fileRows)) {
        ShowFileFailure(FileNotice::Failure::MacroNotExported);
        return;
    }
    const QString path =
        FileNameRunner::SaveFileName(this, exportCaption, FileNameRunner::StartFolder(), macroFileFilter);
    if (path.isEmpty())
        return;
    QVector<MacroExportFile::Row> rows;
    for (const MacroRow &row : qAsConst(fileRows)) {
        const std::unique_ptr<QListWidgetItem> item(NewRowItem(row));
        rows.append(MacroExportFile::Row{item->text(), item->icon(), item->type()});
    }
    // A macro never saved has the mode a new macro starts with.
    const int modeValue = mode.value_or(newMacroCount);
    // A failed write keeps an earlier file at the path.
    if (!MacroExportFile::Write(path, name, QString::number(modeValue), rows))
        ShowFileFailure(FileNotice::Failure::MacroNotExported);
}

void Macro::InPortMacro()
{
    const QString path =
        FileNameRunner::OpenFileName(this, importCaption, FileNameRunner::StartFolder(), macroFileFilter);
    if (path.isEmpty())
        return;
    MacroExportFile::Macro macro;
    const MacroExportFile::ReadResult result = MacroExportFile::Read(path, macro);
    // A file of another kind is no macro of ours, whatever name it holds:
    // told as damaged before any name is compared.
    if (result == MacroExportFile::ReadResult::Unreadable || result == MacroExportFile::ReadResult::DamagedHeader
        || macro.tag != QLatin1String(MacroExportFile::fileTag)) {
        ShowFileFailure(FileNotice::Failure::MacroFileDamaged);
        return;
    }
    if (HasEntry(macro.name) || (MacroNames::IsValid(macro.name) && MacroNames::Taken(macro.name))) {
        SameMacro notice;
        RunPlaced(&notice, importClashOffset);
        return;
    }
    // Only what the page itself could have made is taken: a damaged row, a
    // row that is neither a known key nor a delay, a cycle text that is no
    // cycle value or a name that is no file of the macro folder adds nothing.
    const int cycle = MacroEncoding::CycleValueOfText(macro.modeText);
    bool whole = result == MacroExportFile::ReadResult::Whole && cycle >= 0 && MacroNames::IsValid(macro.name);
    MacroStepList steps;
    for (int i = 0; whole && i < macro.rows.size(); ++i) {
        const MacroExportFile::Row &row = macro.rows.at(i);
        MacroStep step;
        whole = MacroEncoding::StepOfOutsideRow(MacroRow{row.text, row.type}, &step);
        steps.append(step);
    }
    if (!whole) {
        ShowFileFailure(FileNotice::Failure::MacroFileDamaged);
        return;
    }
    // The file is written whole, from the checked steps, before the macro
    // joins the list and anything else of the page can run.
    const QStringList lines = QStringList{QString::number(cycle)} + MacroEncoding::FileLines(steps);
    if (!SaveMacroFile(macro.name, lines)) {
        ShowFileFailure(FileNotice::Failure::MacroNotImported);
        return;
    }
    auto *entry = new QListWidgetItem(macro.name);
    shownMacro = macro.name;
    ui->listWidgetHong->addItem(entry);
    ui->listWidgetHong->setCurrentItem(entry);
    ui->listWidgetKey->clear();
    for (int i = 0; i < steps.size(); ++i) {
        const MacroStep &step = steps.at(i);
        QListWidgetItem *item = step.kind == MacroStep::Delay ? NewDelayItem(step.delay)
                                                              : NewKeyItem(step.text, step.action == EventPress);
        item->setIcon(macro.rows.at(i).icon);
        ui->listWidgetKey->addItem(item);
    }
    // The boxes show the imported mode, so that the next Save keeps it; as
    // loading does, without marking it changed.
    {
        const QSignalBlocker blockModes(cycleModeGroup);
        const QSignalBlocker blockCount(ui->NumberEdit);
        ApplyCycleMode(cycle);
    }
    SetSaveActive(false);
    TimeSource::WaitProcessingEvents(importSettleMs);
}
