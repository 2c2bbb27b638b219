// Macro records: the event list and the macro text file read into one form
// and encoded by content into the mouse's 592-byte record, and the button
// page's readers of the macro file.

#include "CoreGlobalsScope.h"
#include "DeviceLinkState.h"
#include "SandboxHome.h"
#include "ScopedFlag.h"
#include "TestBytes.h"

#include "core/device/DeviceGlobals.h"
#include "core/macros/MacroKeyNames.h"
#include "core/language/LanguageText.h"
#include "core/macros/MacroEncoding.h"
#include "core/macros/MacroNames.h"
#include "core/files/UserFolderTree.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <cstring>

namespace {

using Item = MacroRow;
using Items = MacroRowList;
using Events = QVector<MacroEvent>;

// Built by appending: GCC's optimiser misreads QVector's initializer-list
// constructor over this eight-byte record and warns of an overflow that is not there.
Events EventList(std::initializer_list<MacroEvent> events)
{
    Events list;
    list.reserve(int(events.size()));
    for (const MacroEvent &event : events)
        list.append(event);
    return list;
}

MacroEvent Event(int action, int kind, int code, quint32 delay)
{
    MacroEvent event;
    event.action = uint8_t(action);
    event.kind = uint8_t(kind);
    event.code = uint16_t(code);
    event.delay = delay;
    return event;
}

Item Press(const QString &key) { return Item{key, 0}; }
Item Release(const QString &key) { return Item{key, 1}; }
Item Wait(int ms) { return Item{QStringLiteral("%1ms").arg(ms), 0}; }

// n rows alternating from a key: key k is the letter k (mod 26) pressed,
// the delay after it k + 1 ms.
Items Alternating(int n)
{
    Items items;
    for (int i = 0; i < n; ++i)
        items.append(i % 2 == 0 ? Press(QString(QChar('A' + (i / 2) % 26))) : Wait(i / 2 + 1));
    return items;
}

// The events Alternating(n) gives: as many keys as it holds, at most 70,
// each with the delay that follows it.
Events AlternatingEvents(int n)
{
    Events events;
    for (int i = 0; i < n && events.size() < MacroRecord::maxEvents; i += 2)
        events.append(Event(EventPress, EventKeyboardUsage, 0x04 + (i / 2) % 26, i + 1 < n ? i / 2 + 1 : 0));
    return events;
}

MacroRecord Expected(const QByteArray &name, const Events &events, int count)
{
    MacroRecord record;
    record.nameLength = uint8_t(name.size());
    std::memcpy(record.name, name.constData(), size_t(name.size()));
    for (int i = 0; i < events.size(); ++i)
        record.events[i] = events.at(i);
    record.eventCount = uint8_t(count);
    return record;
}

MacroRecord FromList(const QString &name, const Items &items)
{
    return MacroEncoding::Encode(name, MacroEncoding::StepsOfRows(items));
}

// The macro file a save of these rows leaves, with Windows line ends: a key
// as its code text, kind and action, a delay as its text.
QByteArray FileOf(const QString &cycle, const Items &items)
{
    QStringList lines{cycle};
    for (const Item &item : items) {
        if (MacroEncoding::IsDelayText(item.text))
            lines << item.text;
        else
            lines << (MacroKeyNames::KeyNameToCode(item.text) << QString::number(item.type)).join(' ');
    }
    return (lines.join("\r\n") + "\r\n").toUtf8();
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

void SetMouseButtonNamesForTest()
{
    LanguageState::UseButtonNames({QStringLiteral("Left Button"), QStringLiteral("Right Button"),
                                   QStringLiteral("Middle Button"), QStringLiteral("Back Button"),
                                   QStringLiteral("Forward Button")});
}

} // namespace

Q_DECLARE_METATYPE(Items)
Q_DECLARE_METATYPE(Events)

class TestMacroEncoding : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        SetMouseButtonNamesForTest();
    }

    void init()
    {
        DeviceLinkState::AllowWrites();
    }

    // The event list and the file saved from it give the same record, byte
    // for byte; only a macro without key events differs: the list gives no
    // event, the file one empty event.
    void listAndFileGiveOneRecord_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Items>("items");
        QTest::addColumn<Events>("events");
        QTest::addColumn<int>("count");
        const QString a = QStringLiteral("A");

        QTest::newRow("empty") << "Fire" << Items{} << Events{} << 0;
        QTest::newRow("one key") << "Fire" << Items{Press(a)} << Events{Event(0, 1, 0x04, 0)} << 1;
        QTest::newRow("press, wait, release") << "Fire" << Items{Press(a), Wait(50), Release(a)}
                                               << Events{Event(0, 1, 0x04, 50), Event(1, 1, 0x04, 0)} << 2;
        QTest::newRow("trailing delay") << "Fire" << Items{Press(a), Wait(120)}
                                         << Events{Event(0, 1, 0x04, 120)} << 2;
        QTest::newRow("leading delay dropped") << "Fire" << Items{Wait(30), Press(a), Wait(10), Release(a)}
                                                << Events{Event(0, 1, 0x04, 10), Event(1, 1, 0x04, 0)} << 2;
        QTest::newRow("delays in a row add up") << "Fire" << Items{Press(a), Wait(10), Wait(20), Release(a)}
                                                 << Events{Event(0, 1, 0x04, 30), Event(1, 1, 0x04, 0)} << 2;
        QTest::newRow("keys in a row")
            << "Fire" << Items{Press(a), Wait(10), Wait(10), Press("B"), Release(a), Wait(5), Release("B")}
            << EventList({Event(0, 1, 0x04, 20), Event(0, 1, 0x05, 0), Event(1, 1, 0x04, 5), Event(1, 1, 0x05, 0)})
            << 4;
        QTest::newRow("modifier, mouse button, arrow")
            << "Fire" << Items{Press("LShift"), Press("Left Button"), Wait(7), Release(QString(QChar(0x2190))), Release("RWin")}
            << EventList({Event(0, 0, 0x02, 0), Event(0, 4, 0x01, 7), Event(1, 1, 0x50, 0), Event(1, 0, 0x80, 0)}) << 4;
        QTest::newRow("only delays") << "Fire" << Items{Wait(10), Wait(20)} << Events{} << 0;
        QTest::newRow("138 items") << "Fire" << Alternating(138) << AlternatingEvents(138) << 70;
        QTest::newRow("139 items") << "Fire" << Alternating(139) << AlternatingEvents(139) << 70;
        QTest::newRow("140 items") << "Fire" << Alternating(140) << AlternatingEvents(140) << 70;
        QTest::newRow("150 items") << "Fire" << Alternating(150) << AlternatingEvents(150) << 70;
        Items seventyOneKeys;
        for (int i = 0; i < 71; ++i)
            seventyOneKeys << Press(a);
        seventyOneKeys << Wait(9);
        QTest::newRow("71 keys and a delay") << "Fire" << seventyOneKeys
                                              << Events(70, Event(0, 1, 0x04, 0)) << 70;
        QTest::newRow("30-byte UTF-8 name") << QString::fromUtf8("连发连发连发连发连发") << Items{Press(a)}
                                             << Events{Event(0, 1, 0x04, 0)} << 1;
    }

    void listAndFileGiveOneRecord()
    {
        QFETCH(QString, name);
        QFETCH(Items, items);
        QFETCH(Events, events);
        QFETCH(int, count);

        const MacroRecord expected = Expected(name.toUtf8(), events, count);
        QCOMPARE(Bytes(FromList(name, items)), Bytes(expected));

        const SandboxHome home;
        UserFolderTree::Create();
        WriteFile(MacroNames::FilePath(name), FileOf("3", items));
        const MacroFileRead fromFile = ReadMacroFile(name);
        QVERIFY(fromFile.found);
        QCOMPARE(Bytes(fromFile.record), Bytes(Expected(name.toUtf8(), events, qMax(count, 1))));
        // The same read tells the cycle line and whether every key fitted.
        QCOMPARE(fromFile.cycle, 3);
        const auto keyRows = std::count_if(items.cbegin(), items.cend(),
                                           [](const Item &item) { return !item.text.endsWith("ms"); });
        QCOMPARE(fromFile.fitsRecord, keyRows <= MacroRecord::maxEvents);
    }

    // The record's name: NULs removed, UTF-8, cut to 30 bytes before a
    // character that would not fit whole.
    void recordName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("short") << "Fire" << QByteArray("Fire");
        QTest::newRow("NUL padded") << QString("Fire") + QChar(0) + QChar(0) << QByteArray("Fire");
        QTest::newRow("31 ASCII") << QString(31, 'a') << QByteArray(30, 'a');
        QTest::newRow("11 CJK") << QString::fromUtf8("连发连发连发连发连发连")
                                << QString::fromUtf8("连发连发连发连发连发").toUtf8();
        QTest::newRow("cut inside a character") << QString::fromUtf8("ä连发连发连发连发连发")
                                                << QString::fromUtf8("ä连发连发连发连发连").toUtf8();
        QTest::newRow("empty") << "" << QByteArray();
    }

    void recordName()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        const MacroRecord record = FromList(name, Items{Press("A")});
        QCOMPARE(Bytes(record), Bytes(Expected(bytes, Events{Event(0, 1, 0x04, 0)}, 1)));
    }

    void delayText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("delay");
        QTest::newRow("plain") << "10ms" << 10u;
        QTest::newRow("zero") << "0ms" << 0u;
        QTest::newRow("largest") << "4294967295ms" << 4294967295u;
        QTest::newRow("too large") << "4294967296ms" << 0u;
        QTest::newRow("no number") << "xms" << 0u;
        QTest::newRow("negative") << "-5ms" << 0u;
    }

    void delayText()
    {
        QFETCH(QString, text);
        QFETCH(quint32, delay);
        QCOMPARE(MacroEncoding::DelayOfText(text), delay);
    }

    // An event waits at most a day: one delay or delays in a row that pass
    // it (a long recorded pause) stay at it; the delay entry's largest, and
    // more in a row, pass unchanged.
    void longestWait_data()
    {
        QTest::addColumn<Items>("items");
        QTest::addColumn<quint32>("delay");
        QTest::newRow("the delay entry's largest, twice") << Items{Press("A"), Wait(65535), Wait(65535)} << 131070u;
        QTest::newRow("a day") << Items{Press("A"), Item{"86400000ms", 0}} << 86400000u;
        QTest::newRow("a day and a millisecond") << Items{Press("A"), Item{"86400001ms", 0}} << 86400000u;
        QTest::newRow("a day in two") << Items{Press("A"), Item{"86399999ms", 0}, Wait(5)} << 86400000u;
        QTest::newRow("the largest text and more") << Items{Press("A"), Item{"4294967295ms", 0}, Wait(5)}
                                                   << 86400000u;
    }

    void longestWait()
    {
        QFETCH(Items, items);
        QFETCH(quint32, delay);
        const MacroRecord record = FromList("Fire", items + Items{Release("A")});
        QCOMPARE(record.events[0].delay, delay);
    }

    // The file road on its own: what the reader takes and skips.
    void readMacroFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Events>("events");
        QTest::addColumn<int>("count");
        QTest::newRow("cycle line only") << QByteArray("3\n") << Events{} << 1;
        QTest::newRow("empty file") << QByteArray() << Events{} << 1;
        QTest::newRow("key, delay, key") << QByteArray("3\n0x04 1 0\n10ms\n0x04 1 1\n")
                                         << Events{Event(0, 1, 0x04, 10), Event(1, 1, 0x04, 0)} << 2;
        QTest::newRow("two keys in a row") << QByteArray("3\n0x04 1 0\n0x05 1 0\n")
                                           << Events{Event(0, 1, 0x04, 0), Event(0, 1, 0x05, 0)} << 2;
        QTest::newRow("last line without line end skipped") << QByteArray("3\n0x04 1 0\n0x04 1 1")
                                                            << Events{Event(0, 1, 0x04, 0)} << 1;
        QTest::newRow("action neither 0 nor 1 skipped") << QByteArray("3\n0x04 1 0\n0x04 1 ms0\n0x04 1 1\n")
                                                        << Events{Event(0, 1, 0x04, 0), Event(1, 1, 0x04, 0)} << 2;
        QTest::newRow("runs of blanks") << QByteArray("3\n0x04   1  1\n") << Events{Event(1, 1, 0x04, 0)} << 1;
        QTest::newRow("trailing blank skips the line") << QByteArray("3\n0x04 1 0 \n0x05 1 0\n")
                                                       << Events{Event(0, 1, 0x05, 0)} << 1;
        QTest::newRow("two parts skipped") << QByteArray("3\n0x04 1\n0x05 1 0\n")
                                           << Events{Event(0, 1, 0x05, 0)} << 1;
        QTest::newRow("modifier and mouse kinds") << QByteArray("255\n0x04 0 0\n0x04 4 1\n")
                                                  << Events{Event(0, 0, 0x04, 0), Event(1, 4, 0x04, 0)} << 2;
        QTest::newRow("lower-case code has no row") << QByteArray("3\n0x0a 1 0\n")
                                                    << Events{Event(0, 1, 0x00, 0)} << 1;
        QByteArray eighty("3\n");
        for (int i = 0; i < 80; ++i)
            eighty += "0x05 1 0\n20ms\n";
        QTest::newRow("80 keys") << eighty << Events(70, Event(0, 1, 0x05, 20)) << 70;
    }

    void readMacroFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(Events, events);
        QFETCH(int, count);
        const SandboxHome home;
        UserFolderTree::Create();
        WriteFile(MacroNames::FilePath("Fire"), content);
        const MacroFileRead file = ReadMacroFile("Fire");
        QCOMPARE(Bytes(file.record), Bytes(Expected("Fire", events, count)));
        QVERIFY(file.found);
    }

    // Nothing is found, and the record stays zero, before writes are enabled,
    // for a missing file, and for names that are no file of the folder even
    // where such a file exists.
    void readMacroFileFindsNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("writesEnabled");
        QTest::newRow("writes not enabled") << "Fire" << false;
        QTest::newRow("missing file") << "Ice" << true;
        QTest::newRow("parent folders") << "../../x" << true;
        QTest::newRow("subfolder") << "a/b" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("hidden") << ".h" << true;
    }

    void readMacroFileFindsNothing()
    {
        QFETCH(QString, name);
        QFETCH(bool, writesEnabled);
        const SandboxHome home;
        UserFolderTree::Create();
        QDir(MacroNames::Folder()).mkpath("a");
        for (const QString &path : {MacroNames::Folder() + "/Fire.ini", MacroNames::Folder() + "/../../x.ini",
                                    MacroNames::Folder() + "/a/b.ini", MacroNames::Folder() + "/.ini",
                                    MacroNames::Folder() + "/.h.ini"})
            WriteFile(path, "3\n0x04 1 0\n");
        const ScopedFlag writes(deviceWritesEnabled, writesEnabled);
        const MacroFileRead file = ReadMacroFile(name);
        QCOMPARE(Bytes(file.record), Bytes(MacroRecord()));
        QVERIFY(!file.found);
    }

    // The cycle value every road reads from a file's first line is the one
    // the macro page shows: a value the page cannot show is the count 1.
    void cycleLine_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("cycle");
        QTest::newRow("until any key") << QByteArray("255\n0x04 1 0\n") << 255;
        QTest::newRow("until released") << QByteArray("254\n") << 254;
        QTest::newRow("until pressed again") << QByteArray("253\n") << 253;
        QTest::newRow("largest count") << QByteArray("250\n") << 250;
        QTest::newRow("Windows line end") << QByteArray("3\r\n") << 3;
        QTest::newRow("without line end") << QByteArray("3") << 3;
        QTest::newRow("first of two parts") << QByteArray("  12 7\n") << 12;
        QTest::newRow("251") << QByteArray("251\n") << 1;
        QTest::newRow("252") << QByteArray("252\n") << 1;
        QTest::newRow("300") << QByteArray("300\n") << 1;
        QTest::newRow("-1") << QByteArray("-1\n") << 1;
        QTest::newRow("1020") << QByteArray("1020\n") << 1;
        QTest::newRow("0") << QByteArray("0\n") << 1;
        QTest::newRow("no number") << QByteArray("abc\n") << 1;
        QTest::newRow("blanks only") << QByteArray("   \n10ms\n") << 1;
        QTest::newRow("empty line") << QByteArray("\n0x04 1 0\n") << 1;
        // A macro never saved: the count a new macro starts with.
        QTest::newRow("empty file") << QByteArray() << 1;
    }

    void cycleLine()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, cycle);
        const SandboxHome home;
        UserFolderTree::Create();
        WriteFile(MacroNames::FilePath("Fire"), content);
        QCOMPARE(ReadMacroCycle("Fire"), cycle);
        {
            const ScopedFlag writes(deviceWritesEnabled); // the record is read only then
            QCOMPARE(ReadMacroFile("Fire").cycle, cycle);
        }
        QCOMPARE(ReadMacroCycle("Ice"), 0);
        QCOMPARE(ReadMacroCycle("../Fire"), 0);
    }

};

QTEST_GUILESS_MAIN(TestMacroEncoding)
#include "tst_macroencoding.moc"
