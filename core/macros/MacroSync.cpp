#include "core/macros/MacroSync.h"

#include "core/files/MacroIniStore.h"
#include "core/macros/ButtonFunctionKinds.h"
#include "core/macros/MacroEncoding.h"
#include "core/macros/MacroNames.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFileInfo>

#include <optional>

namespace MacroSync {
namespace {

const QString storeGroup = QStringLiteral("MacroSync");

// Per button: "<content> <name>" of the macro it holds.
QString ButtonKey(int button)
{
    return QStringLiteral("Button%1").arg(button);
}

// Per button: the name it holds while a rename waits for the mouse.
QString RenamedKey(int button)
{
    return QStringLiteral("Renamed%1").arg(button);
}

// Per button: "<content> <name>" of the macro a delete's reset is to take
// off it.
QString ResetKey(int button)
{
    return QStringLiteral("Reset%1").arg(button);
}

// Per button: the copy a read kept the button's macro as, beside the user's
// file of the name the mouse gives it: the button holds none of the user's
// macro of that name.
QString KeptKey(int button)
{
    return QStringLiteral("Kept%1").arg(button);
}

// Per button: the name of the file whose removal, under way, its reset
// hangs on. Taken down with the reset and dropped when the removal ends: one
// a kill left behind, with no operation to say what became of the file, is
// settled by whether the file stands.
QString RemovingKey(int button)
{
    return QStringLiteral("Removing%1").arg(button);
}

// A macro name as a key or list holds it: macro names may differ in letter
// case alone, and the store's keys do not, so a name is spelt as its bytes
// (as are the keys and values a pending operation keeps).
QString Spelling(const QString &name)
{
    return QString::fromLatin1(name.toUtf8().toHex());
}

// The text a spelling stands for.
QString Unspelt(const QString &spelt)
{
    return QString::fromUtf8(QByteArray::fromHex(spelt.toLatin1()));
}

// Per file: the contents the program wrote into it from records, blank
// separated.
QString FileKey(const QString &name)
{
    return QStringLiteral("File-") + Spelling(name);
}

// The names of the copies no notice has named yet, blank separated, each
// spelt as its bytes.
const QString untoldKey = QStringLiteral("CopiesToTell");

QString Read(const QString &key)
{
    return MacroIniStore::GetInstance()->ReadValue(storeGroup, key);
}

// The keys one operation changes, read through what it changed so far and
// taken down in one write of the store: a kill leaves all of them or none.
class Changes
{
public:
    QString Read(const QString &key) const
    {
        const auto changed = values.constFind(key);
        return changed == values.cend() ? MacroSync::Read(key) : changed->isNull() ? QString() : *changed;
    }

    // An empty value removes the key.
    void Keep(const QString &key, const QString &value)
    {
        if (Read(key) != value)
            values.insert(key, value.isEmpty() ? QString() : value);
    }

    void Drop(const QString &key) { Keep(key, QString()); }

    // The keys changed, as the store holds them now (null where absent).
    QMap<QString, QString> StoredBefore() const
    {
        QMap<QString, QString> stored;
        for (auto value = values.cbegin(); value != values.cend(); ++value) {
            const QString before = MacroSync::Read(value.key());
            stored.insert(value.key(), before.isEmpty() ? QString() : before);
        }
        return stored;
    }

    // False, with a warning, when the store took none of the changes.
    [[nodiscard]] bool Commit()
    {
        QMap<QString, QString> changed;
        for (auto value = values.cbegin(); value != values.cend(); ++value) {
            if (MacroSync::Read(value.key()) != *value)
                changed.insert(value.key(), *value);
        }
        values.clear();
        MacroIniStore *store = MacroIniStore::GetInstance();
        if (changed.isEmpty() || store->ChangeValues(storeGroup, changed))
            return true;
        qWarning("What the mouse's macros hold was not kept in %s", qPrintable(store->FilePath()));
        return false;
    }

private:
    QMap<QString, QString> values; // null: removed
};

// One fact dropped on its own; one the store did not drop stays, as a fact
// it did not take is forgotten: the next arrival then keeps the user's
// file rather than writing over it.
void Drop(const QString &key)
{
    Changes changes;
    changes.Drop(key);
    static_cast<void>(changes.Commit());
}

void KeepCopiesToTell(Changes &changes, const QStringList &names)
{
    QStringList spelt;
    for (const QString &name : names)
        spelt.append(Spelling(name));
    changes.Keep(untoldKey, spelt.join(QLatin1Char(' ')));
}

QStringList ReadCopiesToTell(const Changes &changes)
{
    QStringList names;
    for (const QString &spelt : changes.Read(untoldKey).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        names.append(Unspelt(spelt));
    return names;
}

// A macro known by its content and name.
struct Held
{
    QByteArray content;
    QString name;

    bool Is(const QString &otherName, const QByteArray &otherContent) const
    {
        return !content.isEmpty() && content == otherContent && name == otherName;
    }
};

Held ReadHeld(const Changes &changes, const QString &key)
{
    const QString value = changes.Read(key);
    const int blank = value.indexOf(QLatin1Char(' '));
    if (blank <= 0)
        return Held();
    return Held{value.left(blank).toLatin1(), value.mid(blank + 1)};
}

Held ReadHeld(const QString &key)
{
    return ReadHeld(Changes(), key);
}

void KeepHeld(Changes &changes, const QString &key, const QString &name, const QByteArray &content)
{
    changes.Keep(key, QString::fromLatin1(content) + QLatin1Char(' ') + name);
}

QList<QByteArray> ProgramsCopies(const Changes &changes, const QString &name)
{
    return changes.Read(FileKey(name)).toLatin1().split(' ');
}

QList<QByteArray> ProgramsCopies(const QString &name)
{
    return ProgramsCopies(Changes(), name);
}

void KeepProgramsCopies(Changes &changes, const QString &name, QList<QByteArray> contents)
{
    contents.removeAll(QByteArray());
    changes.Keep(FileKey(name), QString::fromLatin1(contents.join(' ')));
}

void ForgetButton(Changes &changes, int button)
{
    changes.Drop(ButtonKey(button));
    changes.Drop(RenamedKey(button));
    changes.Drop(KeptKey(button));
}

void DropReset(Changes &changes, int button)
{
    changes.Drop(ResetKey(button));
    changes.Drop(RemovingKey(button));
}

// A rename or a removal of a file under way: taken down with the facts it
// changes, before the file changes, with what those facts were and the
// content of the file it changes, so that a start after a kill (or a later
// change after a close the store refused) finds whether the file changed and
// keeps the facts that match it. "<kind> <name> <new name or -> <content or
// -> <key>:<value>... ." with every name, key and value spelt as its bytes
// (the value empty where the key was absent); the closing mark tells a
// Pending written whole from one cut short.
const QString pendingKey = QStringLiteral("Pending");
const QString renameKind = QStringLiteral("rename");
const QString removeKind = QStringLiteral("remove");
const QString noName = QStringLiteral("-");
const QString endMark = QStringLiteral(".");
// The fields before the facts.
constexpr int operationHeadFields = 4;

struct Operation
{
    QString kind;
    QString name;
    QByteArray content; // of the file at name when it began
    QMap<QString, QString> before; // null: absent
};

bool IsSpelt(const QString &text)
{
    if (text.size() % 2 != 0)
        return false;
    for (const QChar ch : text) {
        if (!ch.isDigit() && (ch < QLatin1Char('a') || ch > QLatin1Char('f')))
            return false;
    }
    return true;
}

// The operation Pending holds; none where there is none, or what there is
// cannot be read whole.
std::optional<Operation> ReadOperation(const Changes &changes)
{
    const QStringList fields = changes.Read(pendingKey).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (fields.size() <= operationHeadFields || fields.last() != endMark)
        return std::nullopt;
    Operation operation{fields.at(0), QString(), QByteArray(), {}};
    const bool renamed = operation.kind == renameKind;
    if ((!renamed && operation.kind != removeKind) || fields.at(1).isEmpty() || !IsSpelt(fields.at(1))
        || (renamed ? fields.at(2).isEmpty() || !IsSpelt(fields.at(2)) : fields.at(2) != noName)
        || (fields.at(3) != noName && !IsSpelt(fields.at(3))))
        return std::nullopt;
    operation.name = Unspelt(fields.at(1));
    if (fields.at(3) != noName)
        operation.content = fields.at(3).toLatin1();
    for (int i = operationHeadFields; i < fields.size() - 1; ++i) {
        const QStringList keyValue = fields.at(i).split(QLatin1Char(':'));
        if (keyValue.size() != 2 || keyValue.at(0).isEmpty() || !IsSpelt(keyValue.at(0)) || !IsSpelt(keyValue.at(1)))
            return std::nullopt;
        const QString value = Unspelt(keyValue.at(1));
        operation.before.insert(Unspelt(keyValue.at(0)), value.isEmpty() ? QString() : value);
    }
    return operation;
}

bool FileStands(const QString &name)
{
    const QString path = MacroNames::FilePath(name);
    return !path.isEmpty() && QFileInfo::exists(path);
}

// Takes the operation down with the facts in changes, in one write.
bool BeginOperation(Changes &changes, const QString &kind, const QString &name, const QString &newName)
{
    const QByteArray content = FileContent(name);
    QStringList fields{kind, Spelling(name), newName.isEmpty() ? noName : Spelling(newName),
                       content.isEmpty() ? noName : QString::fromLatin1(content)};
    const QMap<QString, QString> before = changes.StoredBefore();
    for (auto value = before.cbegin(); value != before.cend(); ++value)
        fields.append(Spelling(value.key()) + QLatin1Char(':') + Spelling(*value));
    fields.append(endMark);
    changes.Keep(pendingKey, fields.join(QLatin1Char(' ')));
    return changes.Commit();
}

// The resets a kill left hanging on removals with no operation to say what
// became of their files: where the file stands, the removal did not come
// about and the button keeps the macro; where it is gone, the reset stands.
void SettleRemovalsByFiles(Changes &changes)
{
    for (int button = 0; button < ButtonSlots; ++button) {
        const QString fileName = changes.Read(RemovingKey(button));
        if (fileName.isEmpty())
            continue;
        changes.Drop(RemovingKey(button));
        if (!FileStands(fileName))
            continue;
        const Held reset = ReadHeld(changes, ResetKey(button));
        changes.Drop(ResetKey(button));
        if (reset.content.isEmpty() || !ReadHeld(changes, ButtonKey(button)).content.isEmpty())
            continue;
        KeepHeld(changes, ButtonKey(button), fileName, reset.content);
        if (reset.name != fileName)
            changes.Keep(RenamedKey(button), reset.name);
    }
}

// Ends the operation in changes: its file changed (done) and its facts
// stand, or it did not and the facts go back to what they were; an
// operation that cannot be read is dropped, and what it left is settled by
// the files. In one write.
bool EndOperation(Changes &changes, const std::optional<Operation> &operation, bool done)
{
    if (operation) {
        if (!done) {
            for (auto value = operation->before.cbegin(); value != operation->before.cend(); ++value)
                changes.Keep(value.key(), *value);
        }
        // Its removal over, each reset stands or went back with the rest.
        for (int button = 0; button < ButtonSlots; ++button)
            changes.Drop(RemovingKey(button));
    } else {
        SettleRemovalsByFiles(changes);
    }
    changes.Drop(pendingKey);
    return changes.Commit();
}

// Ends the operation under way, whose writer knows whether it was done.
bool EndOperation(bool done)
{
    Changes changes;
    return EndOperation(changes, ReadOperation(changes), done);
}

// Finishes an operation a kill or a refused close left, by what became of
// its file: it is done unless the file it changed still stands at its name
// with the content it had, so that a new file made since under the name is
// never taken for the old one. True when nothing is left to finish.
bool FinishPending()
{
    Changes changes;
    const std::optional<Operation> operation = ReadOperation(changes);
    const bool done = operation
                      && !(FileStands(operation->name) && FileContent(operation->name) == operation->content);
    return EndOperation(changes, operation, done);
}

} // namespace

QByteArray ContentOf(const MacroRecord &record, int cycle)
{
    // The events the button plays: the empty events that close a record
    // (after a wait, or in a macro without events) play nothing.
    int count = qMin(int(record.eventCount), MacroRecord::maxEvents);
    while (count > 0 && MacroEncoding::IsEmptyEvent(record.events[count - 1]))
        --count;
    QByteArray played = QByteArray::number(MacroEncoding::CycleOfValue(cycle)) + '\n';
    played.append(reinterpret_cast<const char *>(record.events), count * int(sizeof(MacroEvent)));
    return QCryptographicHash::hash(played, QCryptographicHash::Sha1).toHex();
}

namespace {

QByteArray ContentOfFile(const MacroFileRead &file)
{
    // A macro never saved holds nothing.
    return file.found && !file.empty ? ContentOf(file.record, file.cycle) : QByteArray();
}

} // namespace

QByteArray FileContent(const QString &name)
{
    return ContentOfFile(ReadMacroFileAsSent(name));
}

QByteArray TextContent(const QByteArray &text)
{
    QBuffer buffer;
    buffer.setData(text);
    if (!buffer.open(QIODevice::ReadOnly | QIODevice::Text))
        return QByteArray();
    // The record's name plays no part in the content.
    return ContentOfFile(MacroFileOfLines(QString(), MacroFileLines(buffer)));
}

void FinishInterrupted()
{
    if (!FinishPending())
        qWarning("A macro's rename or removal cut short stays to be finished");
}

namespace {

// Whether another button plays the file of name under that name, or is to
// get it: a rename onto the name waits for it, or the user saved the file
// since the button took the macro (programs: the file is the program's copy
// of a record, no save). The image says what each button holds now: a fact
// it belies is stale and counts for nothing, whichever button a read
// reaches first.
bool HoldsTheFile(const FlashDataMap &image, int button, const QString &name, const QByteArray &file, bool programs)
{
    const ButtonBinding &binding = image.buttonBindings[button];
    if (binding.kind != FunctionMacro || !Read(KeptKey(button)).isEmpty())
        return false;
    const MacroRecord &record = image.macroRecords[button];
    const QString playsName = MacroNames::FromRecord(record);
    const QByteArray plays = ContentOf(record, binding.extra);
    if (playsName == name && plays == file)
        return true;
    const Held held = ReadHeld(ButtonKey(button));
    // The mouse still has the name before a rename waiting for it.
    const QString renamedFrom = Read(RenamedKey(button));
    const QString mouseName = renamedFrom.isEmpty() ? held.name : renamedFrom;
    if (held.name != name || held.content != plays || playsName != mouseName)
        return false;
    return !renamedFrom.isEmpty() || !programs;
}

} // namespace

Arrival Compare(int button, const QString &name, const QByteArray &content, const FlashDataMap &image)
{
    const QByteArray file = FileContent(name);
    if (!file.isEmpty() && file == content)
        return Arrival::Same;
    // Kept beside the user's file by an earlier read, and holding that still.
    if (!Read(KeptKey(button)).isEmpty() && ReadHeld(ButtonKey(button)).Is(name, content))
        return Arrival::KeepRecord;
    if (file.isEmpty())
        return Arrival::Write;
    const bool programs = ProgramsCopies(name).contains(file);
    for (int other = 0; other < ButtonSlots; ++other) {
        if (other != button && HoldsTheFile(image, other, name, file, programs))
            return Arrival::KeepRecord;
    }
    if (programs)
        return Arrival::Write;
    if (ReadHeld(ButtonKey(button)).Is(name, content))
        return Arrival::SendFile;
    return Arrival::KeepFile;
}

namespace {

// The button holds the macro of name with content: a rename or reset
// waiting for it is over.
void HoldIn(Changes &changes, int button, const QString &name, const QByteArray &content)
{
    KeepHeld(changes, ButtonKey(button), name, content);
    changes.Drop(RenamedKey(button));
    changes.Drop(KeptKey(button));
    DropReset(changes, button);
}

// Whether the button's reset stands: taken down, and not hanging on a
// removal whose file stands still (a kill or a refused close left it so).
bool ResetStands(const Changes &changes, int button)
{
    if (changes.Read(ResetKey(button)).isEmpty())
        return false;
    const QString removing = changes.Read(RemovingKey(button));
    return removing.isEmpty() || !FileStands(removing);
}

} // namespace

void ButtonHolds(int button, const QString &name, const QByteArray &content)
{
    Changes changes;
    HoldIn(changes, button, name, content);
    static_cast<void>(changes.Commit());
}

void ButtonKeptBeside(int button, const QString &name, const QByteArray &content, const QString &copyName)
{
    Changes changes;
    HoldIn(changes, button, name, content);
    changes.Keep(KeptKey(button), copyName);
    static_cast<void>(changes.Commit());
}

bool HoldsKeptMacro(int button)
{
    return !Read(KeptKey(button)).isEmpty();
}

void ButtonFoundHolding(int button, const QString &name, const QByteArray &content)
{
    Changes changes;
    // What the button held, the mouse plays and the file holds, alike: the
    // file is the program's copy of it, as after a write from the record.
    if (ReadHeld(changes, ButtonKey(button)).Is(name, content) && FileContent(name) == content) {
        QList<QByteArray> copies = ProgramsCopies(changes, name);
        if (!copies.contains(content))
            KeepProgramsCopies(changes, name, copies << content);
    }
    HoldIn(changes, button, name, content);
    static_cast<void>(changes.Commit());
}

void ButtonHoldsNoMacro(int button)
{
    Changes changes;
    ForgetButton(changes, button);
    DropReset(changes, button);
    static_cast<void>(changes.Commit());
}

QString RenamedSince(int button, const QString &name, const QByteArray &content)
{
    const Held held = ReadHeld(ButtonKey(button));
    if (Read(RenamedKey(button)) != name || held.content != content || held.name == name)
        return QString();
    return held.name;
}

void RenameRefused(int button)
{
    Changes changes;
    const QString heldName = changes.Read(RenamedKey(button));
    const Held held = ReadHeld(changes, ButtonKey(button));
    if (heldName.isEmpty() || held.content.isEmpty())
        return;
    KeepHeld(changes, ButtonKey(button), heldName, held.content);
    changes.Drop(RenamedKey(button));
    static_cast<void>(changes.Commit());
}

void ResetWaits(int button, const QString &name, const QByteArray &content)
{
    Changes changes;
    KeepHeld(changes, ResetKey(button), name, content);
    static_cast<void>(changes.Commit());
}

bool ResetWaiting(int button, const QString &name, const QByteArray &content)
{
    Changes changes;
    if (!ResetStands(changes, button))
        return false;
    if (ReadHeld(changes, ResetKey(button)).Is(name, content))
        return true;
    // The button holds something else by now: that reset is over.
    DropReset(changes, button);
    static_cast<void>(changes.Commit());
    return false;
}

bool ResetWaitsFor(int button)
{
    return ResetStands(Changes(), button);
}

bool RecordWriteBegins(const QString &name, const QByteArray &content)
{
    if (!FinishPending())
        return false;
    Changes changes;
    QList<QByteArray> copies;
    const QByteArray standing = FileContent(name);
    if (!standing.isEmpty() && ProgramsCopies(changes, name).contains(standing))
        copies.append(standing);
    copies.append(content);
    KeepProgramsCopies(changes, name, copies);
    return changes.Commit();
}

void RecordWriteEnds(const QString &name, const QByteArray &content, bool written)
{
    Changes changes;
    if (written) {
        KeepProgramsCopies(changes, name, {content});
    } else {
        // The file stands as it was: the content it did not take is no copy.
        QList<QByteArray> copies = ProgramsCopies(changes, name);
        copies.removeAll(content);
        if (!copies.contains(FileContent(name)))
            copies.clear();
        KeepProgramsCopies(changes, name, copies);
    }
    static_cast<void>(changes.Commit());
}

bool UsersWriteBegins(const QString &name, const QByteArray &content)
{
    if (!FinishPending())
        return false;
    Changes changes;
    QList<QByteArray> copies = ProgramsCopies(changes, name);
    if (!copies.contains(content))
        return true;
    copies.removeAll(content);
    KeepProgramsCopies(changes, name, copies);
    return changes.Commit();
}

void UsersWriteEnds(const QString &name)
{
    Drop(FileKey(name));
}

void CopyToTell(const QString &copyName)
{
    Changes changes;
    QStringList names = ReadCopiesToTell(changes);
    if (!names.contains(copyName)) {
        names.append(copyName);
        KeepCopiesToTell(changes, names);
    }
    static_cast<void>(changes.Commit());
}

QStringList CopiesToTell()
{
    return ReadCopiesToTell(Changes());
}

void CopiesTold(const QStringList &copyNames)
{
    Changes changes;
    QStringList names = ReadCopiesToTell(changes);
    for (const QString &name : copyNames)
        names.removeAll(name);
    KeepCopiesToTell(changes, names);
    static_cast<void>(changes.Commit());
}

bool RenameBegins(const QString &oldName, const QString &newName)
{
    if (!FinishPending())
        return false;
    Changes changes;
    // The new file is the user's; the old name holds no file of the program.
    changes.Drop(FileKey(oldName));
    changes.Drop(FileKey(newName));
    for (int button = 0; button < ButtonSlots; ++button) {
        const Held held = ReadHeld(changes, ButtonKey(button));
        if (held.name != oldName || !changes.Read(KeptKey(button)).isEmpty())
            continue;
        KeepHeld(changes, ButtonKey(button), newName, held.content);
        // The name the mouse has is the one before the first rename; a
        // rename back to it leaves nothing to send.
        const QString mouseName = changes.Read(RenamedKey(button));
        if (mouseName.isEmpty())
            changes.Keep(RenamedKey(button), oldName);
        else if (mouseName == newName)
            changes.Drop(RenamedKey(button));
    }
    QStringList untold = ReadCopiesToTell(changes);
    const int untoldIndex = untold.indexOf(oldName);
    if (untoldIndex >= 0) {
        untold[untoldIndex] = newName;
        KeepCopiesToTell(changes, untold);
    }
    return BeginOperation(changes, renameKind, oldName, newName);
}

bool RenameEnds(bool renamed)
{
    return EndOperation(renamed);
}

bool RemovalBegins(const QString &name)
{
    if (!FinishPending())
        return false;
    Changes changes;
    changes.Drop(FileKey(name));
    // A button holding the macro is to lose it: its reset waits for the
    // mouse from now on, under the name and content the mouse holds.
    for (int button = 0; button < ButtonSlots; ++button) {
        const Held held = ReadHeld(changes, ButtonKey(button));
        if (held.name != name || !changes.Read(KeptKey(button)).isEmpty())
            continue;
        const QString mouseName = changes.Read(RenamedKey(button));
        KeepHeld(changes, ResetKey(button), mouseName.isEmpty() ? name : mouseName, held.content);
        changes.Keep(RemovingKey(button), name);
        ForgetButton(changes, button);
    }
    QStringList untold = ReadCopiesToTell(changes);
    if (untold.removeAll(name) > 0)
        KeepCopiesToTell(changes, untold);
    return BeginOperation(changes, removeKind, name, QString());
}

bool RemovalEnds(bool removed)
{
    return EndOperation(removed);
}

} // namespace MacroSync
