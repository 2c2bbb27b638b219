#include "platform/IniFileWrite.h"

#include "platform/IniFileLeftovers.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStringList>

namespace {

#ifdef Q_OS_WIN
const char iniLineEnd[] = "\r\n";
#else
const char iniLineEnd[] = "\n";
#endif

const char iniHexDigits[] = "0123456789ABCDEF";

// The settings layer reads a file again only when its size or its time of
// change (to the millisecond) differs from what it read last, and the system
// stamps files from a clock that moves in steps of milliseconds: a change of
// the same size saved within one step would leave this process reading, and
// changing, the values it read before. A save is therefore given a time after
// that of the version it replaced.
void StandAfter(const QString &path, const QDateTime &replaced)
{
    if (!replaced.isValid() || QFileInfo(path).lastModified() > replaced)
        return;
    QFile file(path);
    // Left as it is when it cannot be: the change itself has landed.
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(replaced.addMSecs(1), QFileDevice::FileModificationTime);
}

bool IsHexDigit(uint ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

// A key or section name: letters, digits, "_", "-" and "." as they are, "/"
// as "\", anything else as %XX or %UXXXX.
QByteArray EscapedKey(const QString &key)
{
    QByteArray result;
    for (const QChar c : key) {
        const uint ch = c.unicode();
        if (ch == '/') {
            result += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_'
                   || ch == '-' || ch == '.') {
            result += char(ch);
        } else if (ch <= 0xFF) {
            result += '%';
            result += iniHexDigits[ch / 16];
            result += iniHexDigits[ch % 16];
        } else {
            result += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                result += iniHexDigits[(ch >> shift) & 0xF];
        }
    }
    return result;
}

// One value text with the escapes the settings layer reads, in quotes when
// it holds ";", "," or "=" or starts or ends with a blank, as the layer
// writes it. Latin-1 texts (the layer's encoded variants) keep every
// character a byte; other texts are UTF-8.
QByteArray EscapedText(const QString &text, bool latin1)
{
    QByteArray result;
    bool needsQuotes = false;
    bool escapeNextHexDigit = false; // "\x.." and "\0" take the digits that follow
    for (int i = 0; i < text.size(); ++i) {
        const uint ch = text.at(i).unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        if (escapeNextHexDigit && IsHexDigit(ch)) {
            result += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextHexDigit = false;
        switch (ch) {
        case '\0': result += "\\0"; escapeNextHexDigit = true; break;
        case '\a': result += "\\a"; break;
        case '\b': result += "\\b"; break;
        case '\f': result += "\\f"; break;
        case '\n': result += "\\n"; break;
        case '\r': result += "\\r"; break;
        case '\t': result += "\\t"; break;
        case '\v': result += "\\v"; break;
        case '"':
        case '\\':
            result += '\\';
            result += char(ch);
            break;
        default:
            if (ch <= 0x1F || (latin1 && ch >= 0x7F)) {
                result += "\\x" + QByteArray::number(ch, 16);
                escapeNextHexDigit = true;
            } else if (latin1) {
                result += char(ch);
            } else if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                result += text.mid(i, 2).toUtf8();
                ++i;
            } else {
                result += QString(text.at(i)).toUtf8();
            }
        }
    }
    if (needsQuotes || (!result.isEmpty() && (result.startsWith(' ') || result.endsWith(' '))))
        return '"' + result + '"';
    return result;
}

// A value as the settings layer writes it: texts as they are (one starting
// with "@" doubled, one holding a zero character wrapped), numbers and
// truth values as text, byte arrays and other types in its "@" forms.
QByteArray ValueText(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::UnknownType:
        return QByteArrayLiteral("@Invalid()");
    case QMetaType::QStringList: {
        const QStringList texts = value.toStringList();
        if (texts.isEmpty())
            return QByteArrayLiteral("@Invalid()");
        QByteArray result;
        for (int i = 0; i < texts.size(); ++i) {
            if (i > 0)
                result += ", ";
            result += ValueText(texts.at(i));
        }
        return result;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return EscapedText(QStringLiteral("@ByteArray(") + QString::fromLatin1(bytes.constData(), bytes.size())
                               + QLatin1Char(')'),
                           true);
    }
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Double: {
        QString text = value.toString();
        if (text.contains(QChar::Null))
            text = QStringLiteral("@String(") + text + QLatin1Char(')');
        else if (text.startsWith(QLatin1Char('@')))
            text.prepend(QLatin1Char('@'));
        return EscapedText(text, false);
    }
    default: {
        QByteArray bytes;
        {
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream.setVersion(QDataStream::Qt_4_0);
            stream << value;
        }
        return EscapedText(QStringLiteral("@Variant(") + QString::fromLatin1(bytes.constData(), bytes.size())
                               + QLatin1Char(')'),
                           true);
    }
    }
}

} // namespace

QByteArray IniText(const IniValues &values)
{
    QMap<QString, IniValues> sections;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const int slash = it.key().indexOf(QLatin1Char('/'));
        const QString section = slash < 0 ? QString() : it.key().left(slash);
        sections[section].insert(slash < 0 ? it.key() : it.key().mid(slash + 1), it.value());
    }
    QByteArray text;
    for (auto section = sections.cbegin(); section != sections.cend(); ++section) {
        QByteArray name = EscapedKey(section.key());
        if (name.isEmpty())
            name = "General";
        else if (qstricmp(name.constData(), "general") == 0)
            name.prepend('%');
        if (!text.isEmpty())
            text += iniLineEnd;
        text += '[' + name + ']' + iniLineEnd;
        for (auto entry = section->cbegin(); entry != section->cend(); ++entry)
            text += EscapedKey(entry.key()) + '=' + ValueText(entry.value()) + iniLineEnd;
    }
    return text;
}

void RemoveIniKey(IniValues &values, const QString &keyPath)
{
    const QString below = keyPath + QLatin1Char('/');
    for (auto it = values.begin(); it != values.end();) {
        if (it.key() == keyPath || it.key().startsWith(below))
            it = values.erase(it);
        else
            ++it;
    }
}

bool ChangeIniFile(const QString &path, const std::function<void(IniValues &)> &change, const SaveWhole &save)
{
    // The settings layer made the file's folder when it was missing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    ClearIniFileLeftovers(path);
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.lock()) {
        qWarning("Could not write %s: its lock file cannot be had", qPrintable(path));
        return false;
    }
    const QDateTime replaced = QFileInfo(path).lastModified();
    IniValues values;
    {
        QSettings file(path, QSettings::IniFormat);
        file.setIniCodec("UTF-8");
        // Lines the layer cannot parse are dropped, as the layer itself drops
        // them when it saves; a file it cannot read at all is left alone.
        if (file.status() == QSettings::AccessError) {
            qWarning("Could not write %s: it cannot be read", qPrintable(path));
            return false;
        }
        const QStringList keys = file.allKeys();
        for (const QString &key : keys)
            values.insert(key, file.value(key));
    }
    change(values);
    QString reason;
    if (save(path, IniText(values), &reason)) {
        StandAfter(path, replaced);
        return true;
    }
    qWarning("Could not write %s: %s", qPrintable(path), qPrintable(reason));
    return false;
}
