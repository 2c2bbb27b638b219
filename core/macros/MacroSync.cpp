#include "core/macros/MacroSync.h"

#include "core/macros/MacroEncoding.h"
#include "core/files/MacroIniStore.h"

#include <QCryptographicHash>

namespace MacroSync {
namespace {

const QString storeGroup = QStringLiteral("MacroSync");

QString ButtonKey(int button)
{
    return QStringLiteral("Button%1").arg(button);
}

// Macro names may differ in letter case alone: the key spells the name's
// bytes.
QString FileKey(const QString &name)
{
    return QStringLiteral("File-") + QString::fromLatin1(name.toUtf8().toHex());
}

// A kept fact that the store did not take is only forgotten: the next
// arrival then keeps the user's file rather than writing over it.
void Keep(const QString &key, const QString &value)
{
    MacroIniStore *store = MacroIniStore::GetInstance();
    if (store->ReadValue(storeGroup, key) == value)
        return;
    if (!store->WriteValue(storeGroup, key, value))
        qWarning("What the mouse's macros hold was not kept in %s", qPrintable(store->FilePath()));
}

void Drop(const QString &key)
{
    MacroIniStore *store = MacroIniStore::GetInstance();
    if (store->ReadValue(storeGroup, key).isEmpty())
        return;
    if (!store->RemoveKey(storeGroup, key))
        qWarning("A macro's kept state was not removed from %s", qPrintable(store->FilePath()));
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

QByteArray FileContent(const QString &name)
{
    // Cycle 0 is an empty file's: a new macro never saved holds nothing.
    const MacroFileRead file = ReadMacroFileAsSent(name);
    return file.found && file.cycle != 0 ? ContentOf(file.record, file.cycle) : QByteArray();
}

Arrival Compare(int button, const QString &name, const QByteArray &content)
{
    const QByteArray file = FileContent(name);
    if (file.isEmpty())
        return Arrival::Write;
    if (file == content)
        return Arrival::Same;
    MacroIniStore *store = MacroIniStore::GetInstance();
    if (store->ReadValue(storeGroup, FileKey(name)).toLatin1() == file)
        return Arrival::Write;
    // A button's value: the content, a blank, the macro's name.
    const QString held = store->ReadValue(storeGroup, ButtonKey(button));
    const int blank = held.indexOf(QLatin1Char(' '));
    if (blank > 0 && held.left(blank).toLatin1() == content && held.mid(blank + 1) == name)
        return Arrival::SendFile;
    return Arrival::KeepFile;
}

void ButtonHolds(int button, const QString &name, const QByteArray &content)
{
    Keep(ButtonKey(button), QString::fromLatin1(content) + QLatin1Char(' ') + name);
}

void FileWrittenFromMouse(const QString &name, const QByteArray &content)
{
    Keep(FileKey(name), QString::fromLatin1(content));
}

void FileRenamed(const QString &oldName, const QString &newName)
{
    const QString written = MacroIniStore::GetInstance()->ReadValue(storeGroup, FileKey(oldName));
    Drop(FileKey(oldName));
    if (!written.isEmpty())
        Keep(FileKey(newName), written);
}

void FileRemoved(const QString &name)
{
    Drop(FileKey(name));
}

} // namespace MacroSync
