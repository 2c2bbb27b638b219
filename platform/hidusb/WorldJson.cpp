/*
 * Turns the JSON text of a world into a SimWorld, or into one error message saying where the text
 * is wrong. Parse checks the root, then passes each list element to ReadReceiver or ReadMouse,
 * which read the members through a Reader. Checks across devices follow once both lists are read:
 * unique ids and paths, mice matched to receivers, and addresses and identities passed between the
 * two. The result is built aside and moved to the caller's world at the very end, so a refused
 * text leaves that world untouched.
 */
#include "WorldJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cmath>
#include <optional>

namespace {

const char builtInWorld[] = R"({
  "receivers": [
    {
      "id": "receiver4k",
      "kind": 1,
      "vid": "3A1F",
      "pid": "0F14",
      "cid": 7,
      "mid": 25,
      "firmware": "0x0103",
      "address": "5A1C3E",
      "longRange": false
    }
  ],
  "mice": [
    {
      "id": "mouse25",
      "cid": 7,
      "mid": 25,
      "cableKind": 2,
      "vid": "3A1F",
      "pid": "0F10",
      "receiver": "receiver4k",
      "firmware": "0x0108",
      "battery": 85
    }
  ]
}
)";

// A JSON number that is whole and within minimum..maximum. The range comes
// first: converting a double outside int's range is undefined.
bool WholeNumber(const QJsonValue &value, int minimum, int maximum, int *number)
{
    if (!value.isDouble())
        return false;
    const double real = value.toDouble();
    // The trunc test refuses fractions: 7.0 passes, 7.5 does not.
    if (!(real >= minimum && real <= maximum) || std::trunc(real) != real)
        return false;
    *number = int(real);
    return true;
}

// Reads one object's members, remembering the first error.
class Reader
{
public:
    Reader(const QJsonObject &object, const QString &where) : object(object), where(where) {}

    // Empty as long as nothing failed. The getters return a usable value even after a failure, so
    // a caller can read all members in a row and test this once at the end.
    QString error;

    bool CheckKeys(const QStringList &allowed)
    {
        for (const QString &key : object.keys()) {
            if (!allowed.contains(key))
                Fail(QStringLiteral("unknown key \"%1\"").arg(key));
        }
        return error.isEmpty();
    }

    // A member set to null counts as absent, so it gets the fallback or, if required, the "is
    // missing" error.
    bool Has(const QString &key) const { return object.contains(key) && !object.value(key).isNull(); }

    // An empty text is an error even for an optional key. A caller that passes no fallback can
    // therefore take an empty result without an error to mean that the key was absent.
    QString Text(const QString &key, bool required, const QString &fallback = QString())
    {
        if (!Has(key)) {
            if (required)
                Fail(QStringLiteral("\"%1\" is missing").arg(key));
            return fallback;
        }
        const QJsonValue value = object.value(key);
        if (!value.isString() || value.toString().isEmpty()) {
            Fail(QStringLiteral("\"%1\" must be a non-empty text").arg(key));
            return fallback;
        }
        return value.toString();
    }

    // No fallback means the key is required. After an error the result is the fallback or the
    // minimum, so a caller's narrowing cast still gets a value in range, provided its fallback is.
    int Number(const QString &key, int minimum, int maximum, std::optional<int> fallback)
    {
        if (!Has(key)) {
            if (!fallback)
                Fail(QStringLiteral("\"%1\" is missing").arg(key));
            return fallback.value_or(minimum);
        }
        int number = 0;
        if (!WholeNumber(object.value(key), minimum, maximum, &number)) {
            Fail(QStringLiteral("\"%1\" must be a whole number from %2 to %3").arg(key).arg(minimum).arg(maximum));
            return fallback.value_or(minimum);
        }
        return number;
    }

    // A 16-bit value as a number or as hexadecimal text ("3A1F", "0x0103").
    uint16_t Word(const QString &key, std::optional<uint16_t> fallback)
    {
        if (!Has(key)) {
            if (!fallback)
                Fail(QStringLiteral("\"%1\" is missing").arg(key));
            return fallback.value_or(0);
        }
        const QJsonValue value = object.value(key);
        if (value.isDouble())
            return uint16_t(Number(key, 0, 0xFFFF, fallback));
        // A value that is neither number nor text arrives here as an empty string, which HexText
        // refuses, so it ends in the same error as bad digits.
        bool ok = false;
        const uint value16 = HexText(value.toString(), 4, &ok);
        if (!ok)
            Fail(QStringLiteral("\"%1\" must be at most four hexadecimal digits").arg(key));
        return uint16_t(value16);
    }

    std::optional<PairingAddress> Address(const QString &key)
    {
        if (!Has(key))
            return std::nullopt;
        const QString text = object.value(key).toString();
        bool ok = text.size() == 6;
        const uint value = ok ? HexText(text, 6, &ok) : 0;
        if (!ok) {
            Fail(QStringLiteral("\"%1\" must be six hexadecimal digits").arg(key));
            return std::nullopt;
        }
        // The first two digits become the first byte: "5A1C3E" gives 0x5A, 0x1C, 0x3E.
        return PairingAddress{uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
    }

    bool Flag(const QString &key, bool fallback)
    {
        if (!Has(key))
            return fallback;
        const QJsonValue value = object.value(key);
        if (!value.isBool())
            Fail(QStringLiteral("\"%1\" must be true or false").arg(key));
        return value.toBool(fallback);
    }

    // An absent key leaves the target's defaults in place and is no error, though the result is
    // false then too; only error tells the cases apart. A bad element stops the copy with the
    // earlier elements already overwritten, so the target is not to be used after an error. The
    // maximum must not exceed 255, since each number is narrowed to a byte.
    template <std::size_t N>
    bool Bytes(const QString &key, uint8_t (&target)[N], int maximum)
    {
        if (!Has(key))
            return false;
        const QJsonArray array = object.value(key).toArray();
        if (!object.value(key).isArray() || array.size() != int(N)) {
            Fail(QStringLiteral("\"%1\" must be a list of %2 numbers").arg(key).arg(N));
            return false;
        }
        for (int i = 0; i < int(N); ++i) {
            int number = 0;
            if (!WholeNumber(array.at(i), 0, maximum, &number)) {
                Fail(QStringLiteral("\"%1\" holds a value outside 0..%2").arg(key).arg(maximum));
                return false;
            }
            target[i] = uint8_t(number);
        }
        return true;
    }

    void Fail(const QString &message)
    {
        // Later errors are dropped, because they may merely follow from the first one.
        if (error.isEmpty())
            error = where + QStringLiteral(": ") + message;
    }

private:
    // The prefix does not count towards the digits: "0x0103" is cut to "0103", fits a limit of 4
    // and gives 0x0103. Empty or overlong text fails before the conversion, and toUInt clears ok
    // for text that is not hexadecimal. The result is 0 on any failure.
    static uint HexText(QString text, int digits, bool *ok)
    {
        if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
            text = text.mid(2);
        *ok = !text.isEmpty() && text.size() <= digits;
        const uint value = *ok ? text.toUInt(ok, 16) : 0;
        return *ok ? value : 0;
    }

    QJsonObject object;
    QString where;
};

// A stable three-byte address for a receiver that names none.
PairingAddress AddressFromId(const std::string &id)
{
    // FNV-1a over the id's bytes, in unsigned arithmetic that wraps at 32 bits. It depends on
    // nothing but the id, so the same receiver gets the same address on every run.
    uint32_t hash = 2166136261u;
    for (unsigned char c : id)
        hash = (hash ^ c) * 16777619u;
    // Keeps the low 24 bits of the hash. Setting 0x10 in the first byte means that a derived
    // address is never all zeros.
    return PairingAddress{uint8_t((hash >> 16) | 0x10), uint8_t(hash >> 8), uint8_t(hash)};
}

// Four digits at least, zero-filled: 0x0F14 becomes "F14" without the padding and "0F14" with it.
QString HexWord(uint16_t value)
{
    return QString::number(value, 16).rightJustified(4, QLatin1Char('0')).toUpper();
}

// The id is part of the path so that two devices of the same vid and pid still get different ones,
// as Parse demands. The built-in receiver gets "sim-hid/3A1F/0F14/receiver4k".
QString DefaultPath(uint16_t vid, uint16_t pid, const QString &id)
{
    return QStringLiteral("sim-hid/%1/%2/%3").arg(HexWord(vid), HexWord(pid), id);
}

// An unknown word records an error and still returns Succeed; the caller's final check of the
// error discards that value.
PairingMode ReadPairingMode(Reader &reader)
{
    const QString mode = reader.Text(QStringLiteral("pairing"), false, QStringLiteral("succeed"));
    if (mode == QLatin1String("fail"))
        return PairingMode::Fail;
    if (mode == QLatin1String("manual"))
        return PairingMode::Manual;
    if (mode != QLatin1String("succeed"))
        reader.Fail(QStringLiteral("\"pairing\" must be \"succeed\", \"fail\" or \"manual\""));
    return PairingMode::Succeed;
}

// Fills the receiver member by member and reports at the end, so after a false result it may be
// partly filled and must be dropped. The index only serves to name the receiver in the error.
bool ReadReceiver(const QJsonObject &object, int index, SimReceiver *receiver, QString *error)
{
    Reader reader(object, QStringLiteral("receiver %1").arg(index));
    reader.CheckKeys({"id", "kind", "vid", "pid", "cid", "mid", "path", "firmware", "address", "plugged",
                      "longRange", "ledMode", "lightBar", "indicatorLeds", "pairing"});
    const QString id = reader.Text(QStringLiteral("id"), true);
    receiver->id = id.toStdString();
    receiver->kind = uint8_t(reader.Number(QStringLiteral("kind"), 0, 5, std::nullopt));
    // The mask leaves bits 0 and 2 free, so within 0..5 the kinds 2 and 3 are refused: 3 & 0xFA is
    // 2, while 5 & 0xFA is 0.
    if ((receiver->kind & 0xFA) != 0)
        reader.Fail(QStringLiteral("\"kind\" of a receiver must be 0, 4, 1 or 5"));
    receiver->vid = reader.Word(QStringLiteral("vid"), std::nullopt);
    receiver->pid = reader.Word(QStringLiteral("pid"), std::nullopt);
    receiver->cid = uint8_t(reader.Number(QStringLiteral("cid"), 0, 255, 0));
    receiver->mid = uint8_t(reader.Number(QStringLiteral("mid"), 0, 255, 0));
    // The default path is built from vid, pid and id, so these must be read before it.
    receiver->path = reader.Text(QStringLiteral("path"), false, DefaultPath(receiver->vid, receiver->pid, id))
                         .toStdString();
    receiver->firmware = reader.Word(QStringLiteral("firmware"), uint16_t(0x0100));
    receiver->address = reader.Address(QStringLiteral("address")).value_or(AddressFromId(receiver->id));
    receiver->plugged = reader.Flag(QStringLiteral("plugged"), true);
    // Kept apart from the value, so that a receiver with long range switched off differs from one
    // that does not mention it.
    receiver->hasLongRange = reader.Has(QStringLiteral("longRange"));
    receiver->longRange = reader.Flag(QStringLiteral("longRange"), false);
    receiver->rgb.ledMode = uint8_t(reader.Number(QStringLiteral("ledMode"), 1, 3, 1));
    // These defaults stand unless the text gives a whole list of seven.
    uint8_t lightBar[7] = {1, 255, 0, 0, 4, 9, 1};
    reader.Bytes(QStringLiteral("lightBar"), lightBar, 255);
    receiver->lightBar = DongleLightBar{lightBar[0], lightBar[1], lightBar[2], lightBar[3],
                                        lightBar[4], lightBar[5], lightBar[6]};
    uint8_t leds[3] = {1, 2, 3};
    reader.Bytes(QStringLiteral("indicatorLeds"), leds, 3);
    receiver->indicatorLeds = DongleIndicatorLeds{{leds[0], leds[1], leds[2]}};
    receiver->pairingMode = ReadPairingMode(reader);
    *error = reader.error;
    return error->isEmpty();
}

// The address goes out separately and not into the mouse, because Parse must know whether the text
// named one before it compares it with the receiver's.
bool ReadMouse(const QJsonObject &object, int index, SimMouse *mouse, std::optional<PairingAddress> *address,
               QString *error)
{
    Reader reader(object, QStringLiteral("mouse %1").arg(index));
    reader.CheckKeys({"id", "cid", "mid", "cableKind", "vid", "pid", "cablePath", "receiver", "address", "on",
                      "cabled", "firmware", "battery", "charging", "profile"});
    const QString id = reader.Text(QStringLiteral("id"), true);
    mouse->id = id.toStdString();
    mouse->cid = uint8_t(reader.Number(QStringLiteral("cid"), 0, 255, std::nullopt));
    mouse->mid = uint8_t(reader.Number(QStringLiteral("mid"), 0, 255, std::nullopt));
    mouse->cableKind = uint8_t(reader.Number(QStringLiteral("cableKind"), 2, 3, 2));
    mouse->vid = reader.Word(QStringLiteral("vid"), std::nullopt);
    mouse->pid = reader.Word(QStringLiteral("pid"), std::nullopt);
    mouse->cablePath = reader.Text(QStringLiteral("cablePath"), false, DefaultPath(mouse->vid, mouse->pid, id))
                           .toStdString();
    // Stays empty when the key is absent, which Parse takes as a mouse without a receiver.
    mouse->receiverId = reader.Text(QStringLiteral("receiver"), false).toStdString();
    *address = reader.Address(QStringLiteral("address"));
    mouse->on = reader.Flag(QStringLiteral("on"), true);
    mouse->cabled = reader.Flag(QStringLiteral("cabled"), false);
    mouse->firmware = reader.Word(QStringLiteral("firmware"), uint16_t(0x0100));
    mouse->battery = uint8_t(reader.Number(QStringLiteral("battery"), 0, 100, 100));
    mouse->charging = reader.Flag(QStringLiteral("charging"), false);
    mouse->profile = uint8_t(reader.Number(QStringLiteral("profile"), 0, 3, 0));
    *error = reader.error;
    return error->isEmpty();
}

QString Duplicate(const QString &what, const std::string &name)
{
    return QStringLiteral("%1 \"%2\" is used twice").arg(what, QString::fromStdString(name));
}

} // namespace

const char *WorldJson::BuiltIn()
{
    return builtInWorld;
}

bool WorldJson::Parse(const QByteArray &json, SimWorld *world, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // A null document means the text did not parse. A valid one whose root is a list is refused as
    // well, with the other message.
    if (document.isNull() || !document.isObject()) {
        *error = parseError.error != QJsonParseError::NoError
            ? QStringLiteral("not JSON: %1 at %2").arg(parseError.errorString()).arg(parseError.offset)
            : QStringLiteral("the world must be a JSON object");
        return false;
    }
    const QJsonObject root = document.object();
    Reader rootReader(root, QStringLiteral("world"));
    if (!rootReader.CheckKeys({"comment", "receivers", "mice"})) {
        *error = rootReader.error;
        return false;
    }
    // toArray() turns anything else into an empty list, which would silently drop all devices, so
    // a wrong type is refused here. An absent key is fine and means no devices of that sort.
    for (const char *key : {"receivers", "mice"}) {
        if (root.contains(QLatin1String(key)) && !root.value(QLatin1String(key)).isArray()) {
            *error = QStringLiteral("world: \"%1\" must be a list").arg(QLatin1String(key));
            return false;
        }
    }

    SimWorld result;
    const QJsonArray receivers = root.value(QStringLiteral("receivers")).toArray();
    for (int i = 0; i < receivers.size(); ++i) {
        SimReceiver receiver;
        if (!receivers.at(i).isObject()) {
            *error = QStringLiteral("receiver %1: must be an object").arg(i);
            return false;
        }
        if (!ReadReceiver(receivers.at(i).toObject(), i, &receiver, error))
            return false;
        result.receivers.push_back(receiver);
    }
    const QJsonArray mice = root.value(QStringLiteral("mice")).toArray();
    // Runs parallel to result.mice: the entry at i is the address the text gave for mouse i, if it
    // gave one.
    std::vector<std::optional<PairingAddress>> addresses;
    for (int i = 0; i < mice.size(); ++i) {
        SimMouse mouse;
        std::optional<PairingAddress> address;
        if (!mice.at(i).isObject()) {
            *error = QStringLiteral("mouse %1: must be an object").arg(i);
            return false;
        }
        if (!ReadMouse(mice.at(i).toObject(), i, &mouse, &address, error))
            return false;
        result.mice.push_back(mouse);
        addresses.push_back(address);
    }

    // Receivers and mice share both sets, so a mouse can take neither the id nor the path of a
    // receiver.
    QSet<QString> ids;
    QSet<QString> paths;
    // Enters the name in the set, or writes the error and returns false if it is there already.
    auto claim = [&](QSet<QString> &set, const std::string &name, const QString &what) {
        const QString text = QString::fromStdString(name);
        if (set.contains(text)) {
            *error = Duplicate(what, name);
            return false;
        }
        set.insert(text);
        return true;
    };
    for (const SimReceiver &receiver : result.receivers) {
        if (!claim(ids, receiver.id, QStringLiteral("id")) || !claim(paths, receiver.path, QStringLiteral("path")))
            return false;
    }
    // Holds the receivers that already have a mouse. A second mouse naming the same one is
    // refused, so a receiver pairs with one mouse at most.
    QSet<QString> pairedReceivers;
    for (std::size_t i = 0; i < result.mice.size(); ++i) {
        SimMouse &mouse = result.mice[i];
        if (!claim(ids, mouse.id, QStringLiteral("id")) || !claim(paths, mouse.cablePath, QStringLiteral("path")))
            return false;
        if (mouse.receiverId.empty()) {
            // With no receiver to take it from, the mouse keeps its own address or a default one.
            mouse.address = addresses[i].value_or(PairingAddress{});
            continue;
        }
        SimReceiver *receiver = result.Receiver(mouse.receiverId);
        const QString where = QStringLiteral("mouse \"%1\"").arg(QString::fromStdString(mouse.id));
        if (!receiver) {
            *error = where + QStringLiteral(": no receiver \"%1\"").arg(QString::fromStdString(mouse.receiverId));
            return false;
        }
        if (!claim(pairedReceivers, receiver->id, QStringLiteral("paired receiver")))
            return false;
        // The receiver's address decides, even one derived from its id. A mouse may leave its
        // address out or repeat that one, but not contradict it.
        if (addresses[i] && *addresses[i] != receiver->address) {
            *error = where + QStringLiteral(": \"address\" differs from its receiver's");
            return false;
        }
        mouse.address = receiver->address;
    }
    // A receiver without its own identity gives its mouse's.
    for (std::size_t i = 0; i < result.receivers.size(); ++i) {
        SimReceiver &receiver = result.receivers[i];
        // The receivers were appended in list order, so index i finds the same one in the JSON.
        // The text has to be asked because ReadReceiver stores 0 for an absent cid or mid, which
        // looks the same as a 0 written there. With a mouse of cid 7, a receiver without the key
        // becomes 7, and one that says 0 stays 0.
        const QJsonObject object = receivers.at(int(i)).toObject();
        const SimMouse *mouse = result.PairedMouse(receiver);
        if (mouse && !object.contains(QStringLiteral("cid")))
            receiver.cid = mouse->cid;
        if (mouse && !object.contains(QStringLiteral("mid")))
            receiver.mid = mouse->mid;
    }
    *world = std::move(result);
    return true;
}
