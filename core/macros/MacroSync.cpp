#include "core/macros/MacroSync.h"

#include "core/files/MacroIniStore.h"
#include "core/macros/MacroEncoding.h"

#include <QBuffer>
#include <QCryptographicHash>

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

// A macro name as a key or list holds it: macro names may differ in letter
// case alone, and the store's keys do not, so a name is spelt as its bytes.
QString Spelling(const QString &name)
{
    return QString::fromLatin1(name.toUtf8().toHex());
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

// A fact the store did not take is only forgotten: the next arrival then
// keeps the user's file rather than writing over it.
bool Keep(const QString &key, const QString &value)
{
    MacroIniStore *store = MacroIniStore::GetInstance();
    if (store->ReadValue(storeGroup, key) == value)
        return true;
    if (store->WriteValue(storeGroup, key, value))
        return true;
    qWarning("What the mouse's macros hold was not kept in %s", qPrintable(store->FilePath()));
    return false;
}

bool Drop(const QString &key)
{
    MacroIniStore *store = MacroIniStore::GetInstance();
    if (store->ReadValue(storeGroup, key).isEmpty())
        return true;
    if (store->RemoveKey(storeGroup, key))
        return true;
    qWarning("A macro's kept state was not removed from %s", qPrintable(store->FilePath()));
    return false;
}

void KeepCopiesToTell(const QStringList &names)
{
    QStringList spelt;
    for (const QString &name : names)
        spelt.append(Spelling(name));
    if (spelt.isEmpty())
        Drop(untoldKey);
    else
        Keep(untoldKey, spelt.join(QLatin1Char(' ')));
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

Held ReadHeld(const QString &key)
{
    const QString value = Read(key);
    const int blank = value.indexOf(QLatin1Char(' '));
    if (blank <= 0)
        return Held();
    return Held{value.left(blank).toLatin1(), value.mid(blank + 1)};
}

bool KeepHeld(const QString &key, const QString &name, const QByteArray &content)
{
    return Keep(key, QString::fromLatin1(content) + QLatin1Char(' ') + name);
}

QList<QByteArray> ProgramsCopies(const QString &name)
{
    return Read(FileKey(name)).toLatin1().split(' ');
}

bool KeepProgramsCopies(const QString &name, QList<QByteArray> contents)
{
    contents.removeAll(QByteArray());
    if (contents.isEmpty())
        return Drop(FileKey(name));
    return Keep(FileKey(name), QString::fromLatin1(contents.join(' ')));
}

void ForgetButton(int button)
{
    Drop(ButtonKey(button));
    Drop(RenamedKey(button));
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

Arrival Compare(int button, const QString &name, const QByteArray &content)
{
    const QByteArray file = FileContent(name);
    if (file.isEmpty())
        return Arrival::Write;
    if (file == content)
        return Arrival::Same;
    if (ProgramsCopies(name).contains(file))
        return Arrival::Write;
    if (ReadHeld(ButtonKey(button)).Is(name, content))
        return Arrival::SendFile;
    return Arrival::KeepFile;
}

void ButtonHolds(int button, const QString &name, const QByteArray &content)
{
    KeepHeld(ButtonKey(button), name, content);
    Drop(RenamedKey(button));
    Drop(ResetKey(button));
}

void ButtonHoldsNoMacro(int button)
{
    ForgetButton(button);
    Drop(ResetKey(button));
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
    const QString heldName = Read(RenamedKey(button));
    const Held held = ReadHeld(ButtonKey(button));
    if (heldName.isEmpty() || held.content.isEmpty())
        return;
    KeepHeld(ButtonKey(button), heldName, held.content);
    Drop(RenamedKey(button));
}

void ResetWaits(int button, const QString &name, const QByteArray &content)
{
    KeepHeld(ResetKey(button), name, content);
}

bool ResetWaiting(int button, const QString &name, const QByteArray &content)
{
    if (ReadHeld(ResetKey(button)).Is(name, content))
        return true;
    // The button holds something else by now: that reset is over.
    Drop(ResetKey(button));
    return false;
}

bool ResetWaitsFor(int button)
{
    return !Read(ResetKey(button)).isEmpty();
}

void RecordWriteBegins(const QString &name, const QByteArray &content)
{
    QList<QByteArray> copies;
    const QByteArray standing = FileContent(name);
    if (!standing.isEmpty() && ProgramsCopies(name).contains(standing))
        copies.append(standing);
    copies.append(content);
    KeepProgramsCopies(name, copies);
}

void RecordWriteEnds(const QString &name, const QByteArray &content, bool written)
{
    if (written) {
        KeepProgramsCopies(name, {content});
        return;
    }
    // The file stands as it was: the content it did not take is no copy.
    QList<QByteArray> copies = ProgramsCopies(name);
    copies.removeAll(content);
    if (!copies.contains(FileContent(name)))
        copies.clear();
    KeepProgramsCopies(name, copies);
}

bool UsersWriteBegins(const QString &name, const QByteArray &content)
{
    QList<QByteArray> copies = ProgramsCopies(name);
    if (!copies.contains(content))
        return true;
    copies.removeAll(content);
    return KeepProgramsCopies(name, copies);
}

void UsersWriteEnds(const QString &name)
{
    Drop(FileKey(name));
}

void CopyToTell(const QString &copyName)
{
    QStringList names = CopiesToTell();
    if (!names.contains(copyName)) {
        names.append(copyName);
        KeepCopiesToTell(names);
    }
}

QStringList CopiesToTell()
{
    QStringList names;
    for (const QString &spelt : Read(untoldKey).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        names.append(QString::fromUtf8(QByteArray::fromHex(spelt.toLatin1())));
    return names;
}

void CopiesTold(const QStringList &copyNames)
{
    QStringList names = CopiesToTell();
    const int before = names.size();
    for (const QString &name : copyNames)
        names.removeAll(name);
    if (names.size() != before)
        KeepCopiesToTell(names);
}

void FileRenamed(const QString &oldName, const QString &newName)
{
    Drop(FileKey(oldName));
    UsersWriteEnds(newName);
    for (int button = 0; button < ButtonSlots; ++button) {
        const Held held = ReadHeld(ButtonKey(button));
        if (held.name != oldName)
            continue;
        KeepHeld(ButtonKey(button), newName, held.content);
        // The name the mouse has is the one before the first rename; a
        // rename back to it leaves nothing to send.
        const QString mouseName = Read(RenamedKey(button));
        if (mouseName.isEmpty())
            Keep(RenamedKey(button), oldName);
        else if (mouseName == newName)
            Drop(RenamedKey(button));
    }
    QStringList untold = CopiesToTell();
    const int untoldIndex = untold.indexOf(oldName);
    if (untoldIndex >= 0) {
        untold[untoldIndex] = newName;
        KeepCopiesToTell(untold);
    }
}

void FileRemoved(const QString &name)
{
    Drop(FileKey(name));
    for (int button = 0; button < ButtonSlots; ++button) {
        if (ReadHeld(ButtonKey(button)).name == name)
            ForgetButton(button);
    }
    CopiesTold({name});
}

} // namespace MacroSync
