/*
 * Turns each hub signal into a short text and stores it with the simulated library's call count at
 * that moment. The constructor connects every signal to a lambda that ends in Add, which may run
 * on any emitting thread, so the entries are guarded by a mutex. Readers work on a copy taken
 * under that lock. Timeline uses the stored counts to weave the signals into the library's call
 * log.
 */
#include "HubRecorder.h"

#include "platform/hidusb/HIDUsbControl.h"
#include "TestBytes.h"
#include "core/device/PostMsg.h"


namespace {

QString Flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

HubRecorder::HubRecorder()
{
    PostMsg *hub = PostMsg::GetInstance();
    const Qt::ConnectionType direct = Qt::DirectConnection;
    // These three make a slot for signals of the same shape. The returned lambda outlives the
    // constructor, so it copies the name pointer, which must point to a string literal.
    auto image = [this](const char *name) {
        return [this, name](const FlashDataMap &map) { Add(QString::fromLatin1(name) + "()", Bytes(map)); };
    };
    auto number = [this](const char *name) {
        return [this, name](int value) { Add(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(value)); };
    };
    auto plain = [this](const char *name) { return [this, name] { Add(QString::fromLatin1(name) + "()"); }; };

    // Direct connections run the lambda inside the emission, on the emitter's thread. A queued one
    // would read the call count later, when further library calls may have been logged, and the
    // order would be lost.
    connect(hub, &PostMsg::SigUpDataParam, this, number("SigUpDataParam"), direct);
    connect(hub, &PostMsg::SigMouseOffLineo, this, number("SigMouseOffLineo"), direct);
    connect(hub, &PostMsg::SigUpDataReportRate, this, number("SigUpDataReportRate"), direct);
    connect(hub, &PostMsg::SigUpDataDPI, this, number("SigUpDataDPI"), direct);
    connect(hub, &PostMsg::SigSetver, this, number("SigSetver"), direct);
    connect(hub, &PostMsg::SigUpDataLightUIButton, this, image("SigUpDataLightUIButton"), direct);
    connect(hub, &PostMsg::SigUpDataLightLight, this, image("SigUpDataLightLight"), direct);
    connect(hub, &PostMsg::SigUpDataLightSensor, this, image("SigUpDataLightSensor"), direct);
    connect(hub, &PostMsg::SigUpDataDPILed, this, image("SigUpDataDPILed"), direct);
    connect(hub, &PostMsg::SigForm, this, plain("SigForm"), direct);
    connect(hub, &PostMsg::SigFormReset, this, plain("SigFormReset"), direct);
    connect(hub, &PostMsg::SigCloseOffOnline, this, plain("SigCloseOffOnline"), direct);
    connect(hub, &PostMsg::SigMouseGone, this, plain("SigMouseGone"), direct);
    connect(
        hub, &PostMsg::SigIsUsb, this,
        [this](bool usb, bool second) { Add(QStringLiteral("SigIsUsb(%1,%2)").arg(Flag(usb), Flag(second))); }, direct);
    connect(
        hub, &PostMsg::SigLongRangeMode, this,
        [this](bool on) { Add(QStringLiteral("SigLongRangeMode(%1)").arg(Flag(on))); }, direct);
    // A null record is noted as -1, so the signal still shows up in the texts.
    connect(
        hub, &PostMsg::SigRGBValue, this,
        [this](DongleRGB *record) { Add(QStringLiteral("SigRGBValue(%1)").arg(record ? record->ledMode : -1)); },
        direct);
    connect(
        hub, &PostMsg::SigBattery, this,
        [this](bool charging, int level, bool percent) {
            Add(QStringLiteral("SigBattery(%1,%2,%3)").arg(Flag(charging)).arg(level).arg(Flag(percent)));
        },
        direct);
    connect(
        hub, &PostMsg::SigUpDataConfigUI, this,
        [this](int kind, int profile, bool valid) {
            Add(QStringLiteral("SigUpDataConfigUI(%1,%2,%3)").arg(kind).arg(profile).arg(Flag(valid)));
        },
        direct);
}

void HubRecorder::Add(const QString &text, const QByteArray &image)
{
    // Read before the lock is taken, so waiting for another thread's entry doesn't let the count
    // run on.
    const int calls = HidSim_CallCount();
    std::lock_guard<std::mutex> locker(mutex);
    entries.append(Entry{text, calls, image});
}

QVector<HubRecorder::Entry> HubRecorder::Entries() const
{
    // The mutex is not recursive: the other readers call this without holding it and then walk
    // their own copy.
    std::lock_guard<std::mutex> locker(mutex);
    return entries;
}

QStringList HubRecorder::Texts() const
{
    QStringList texts;
    for (const Entry &entry : Entries())
        texts.append(entry.text);
    return texts;
}

QStringList HubRecorder::Texts(const QStringList &prefixes) const
{
    QStringList texts;
    for (const Entry &entry : Entries()) {
        for (const QString &prefix : prefixes) {
            if (entry.text.startsWith(prefix)) {
                texts.append(entry.text);
                // One match is enough; without the break, an entry that fits two prefixes would be
                // listed twice.
                break;
            }
        }
    }
    return texts;
}

QStringList HubRecorder::Timeline(const QStringList &calls) const
{
    // Copied before the call count is read, so while the log only grows no entry's count exceeds
    // callCount and the loop reaches them all.
    const QVector<Entry> signalEntries = Entries();
    QStringList timeline;
    int next = 0;
    const int callCount = HidSim_CallCount();
    // A signal with callsBefore 2 came after calls 0 and 1, so it is added at i = 2, ahead of call
    // 2. The extra round at i == callCount adds the signals that followed the last call.
    for (int i = 0; i <= callCount; ++i) {
        while (next < signalEntries.size() && signalEntries.at(next).callsBefore <= i)
            timeline.append(signalEntries.at(next++).text);
        HidSimCall call;
        if (i < callCount && HidSim_GetCall(i, &call) && calls.contains(QString::fromLatin1(call.function)))
            timeline.append(QStringLiteral("call:") + QString::fromLatin1(call.function));
    }
    return timeline;
}

QByteArray HubRecorder::LastImage(const QString &signalName) const
{
    const QVector<Entry> all = Entries();
    for (int i = all.size() - 1; i >= 0; --i) {
        // Image signals are stored as their name and "()", so this is a whole match and a longer
        // name with the same start is not taken.
        if (all.at(i).text == signalName + "()")
            return all.at(i).image;
    }
    return QByteArray();
}

void HubRecorder::Clear()
{
    std::lock_guard<std::mutex> locker(mutex);
    entries.clear();
}
