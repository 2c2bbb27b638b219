// The button page's key sequences, consumer keys, DPI lock and selector
// labels: labels per function kind from an image, the macro file a label
// rewrites, and the two key assignments against the simulated mouse.

#include "DeviceFrameFixture.h"
#include "DeviceLinkState.h"
#include "ProgramFolder.h"
#include "TestBytes.h"

#include "buttons/Buttoninterface.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/ImageLock.h"
#include "core/macros/KeySequences.h"
#include "core/macros/MacroNames.h"
#include "core/device/PostMsg.h"
#include "core/files/UserFolderTree.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <cstring>

namespace {
const char *const selectorNames[] = {"FireKey", "RightKey", "BackKey",  "TopMusic", "StartPause", "BackMusic",
                                     "Button7", "Button8",  "Button9",  "Button10", "Button11",   "Button12",
                                     "Button13", "Button14", "Button15", "Button16"};
constexpr int keySequencesOffset = 0x9C;
constexpr int bindingsOffset = 0x6B;

QByteArray FileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

FlashDataMap MacroImage(int button, const QByteArray &name)
{
    FlashDataMap image;
    std::memcpy(image.macroRecords[button].name, name.constData(), size_t(qMin(name.size(), 30)));
    return image;
}
} // namespace

class TestButtonLabels : public QObject
{
    Q_OBJECT

private:
    DeviceFrameFixture<Buttoninterface> page;

    QAbstractButton *Find(const char *name) const { return page.Find<QAbstractButton>(name); }
    QString Label(int index) const { return Find(selectorNames[index])->text(); }

    // The page model filled as the device link fills it: the opened mouse's
    // model (six buttons) from the mouse's own image.
    void RefreshFromTheMouse()
    {
        DeviceLinkState::Select(DeviceLinkState::Record());
        page->SlotUpDataButtonUIButton(DeviceImageCopy());
        QCOMPARE(page->ButtonKinds().size(), 6);
    }

private slots:
    void initTestCase() { ProgramFolder::UseBuiltWithLanguages(); }

    void init()
    {
        QVERIFY(page.Open());
        UserFolderTree::Create();
        page.Build();
        // The page's construction puts the placeholder path back.
        DeviceLinkState::UsePath(SimWorldScope::Path(OpenedMouseScope::receiverId));
    }

    void cleanup()
    {
        QVERIFY(page.Close());
    }

    // Kinds labelled by a choice's caption, read at the moment of the call;
    // values without a choice leave the label as it was.
    void choiceLabels_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("choice"); // empty: the label stays
        QTest::newRow("disabled") << 0 << 0 << 0 << "DPI_5";
        QTest::newRow("back on button 3") << 3 << 1 << 8 << "BackKey_2";
        QTest::newRow("mouse value 3") << 3 << 1 << 3 << "";
        QTest::newRow("forward") << 15 << 1 << 16 << "ForWardKey";
        QTest::newRow("DPI cycle") << 5 << 2 << 1 << "VolumeUp_8";
        QTest::newRow("DPI down") << 5 << 2 << 3 << "VolumeUp_10";
        QTest::newRow("DPI switch 4") << 5 << 2 << 4 << "";
        QTest::newRow("scroll left") << 6 << 3 << 1 << "VolumeUp_2";
        QTest::newRow("scroll right") << 6 << 3 << 2 << "VolumeDown_2";
        QTest::newRow("fire key any value") << 7 << 4 << 99 << "DPI_6";
        QTest::newRow("report rate") << 8 << 7 << 0 << "DPI_2";
        QTest::newRow("light strip") << 9 << 8 << 3 << "VolumeUp_6";
        QTest::newRow("light value 2") << 9 << 8 << 2 << "";
        QTest::newRow("profile") << 10 << 9 << 0 << "DPI_3";
        QTest::newRow("scroll down") << 11 << 11 << 2 << "VolumeDown_14";
        // A kind far past the last: no new kind takes it.
        QTest::newRow("unknown kind") << 12 << 0xFF << 1 << "";
    }

    void choiceLabels()
    {
        QFETCH(int, index);
        QFETCH(int, kind);
        QFETCH(int, value);
        QFETCH(QString, choice);
        Find(selectorNames[index])->setText("before");
        if (!choice.isEmpty())
            Find(qPrintable(choice))->setText(choice + " now");
        page->ShowButtonLabel(index, kind, value, 0, FlashDataMap());
        QCOMPARE(Label(index), choice.isEmpty() ? QString("before") : choice + " now");
    }

    void outsideIndexes()
    {
        for (int index : {-1, 16})
            page->ShowButtonLabel(index, 0, 0, 0, FlashDataMap()); // must not crash
        const QByteArray before = OpenedMouseScope::FlashBytes(keySequencesOffset, 52 * 16);
        page->AssignConsumerKey(16, 0xCD);
        page->AssignKeyCombination(-1, "A");
        QCOMPARE(OpenedMouseScope::FlashBytes(keySequencesOffset, 52 * 16), before);
    }

    void keySequenceLabels_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("label"); // "<Name>": that button's caption
        QTest::newRow("Shift+Ctrl+A") << Bytes(ParseKeyCombination("Shift+Ctrl+A")) << "Shift+Ctrl+A";
        QTest::newRow("right-side bits") << QByteArray::fromHex("04000000" "0000100000000000" "0000200000000000")
                                         << "Ctrl+Shift";
        KeySequence empty = ParseKeyCombination("A");
        empty.eventCount = 1;
        QTest::newRow("count 1") << Bytes(empty) << "";
        empty.eventCount = 0;
        QTest::newRow("count 0") << Bytes(empty) << "";
        QTest::newRow("stop") << Bytes(BuildConsumerSequence(0x00, 0xB7)) << "<Mute>";
        QTest::newRow("0x0283 reads as 0x0183") << Bytes(BuildConsumerSequence(0x02, 0x83)) << "<Player>";
        QTest::newRow("0x0099 unknown") << Bytes(BuildConsumerSequence(0x00, 0x99)) << "before";
    }

    void keySequenceLabels()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, label);
        FlashDataMap image;
        // A short row stands for a record whose remaining bytes are zero.
        const QByteArray whole = record.leftJustified(int(sizeof(KeySequence)), '\0', true);
        std::memcpy(static_cast<void *>(&image.keySequences[4]), whole.constData(), sizeof(KeySequence));
        Find("StartPause")->setText("before");
        if (label.startsWith('<')) {
            label = label.mid(1, label.size() - 2);
            Find(qPrintable(label))->setText(label + " now");
            label += " now";
        }
        page->ShowButtonLabel(4, 5, 0, 0, image);
        QCOMPARE(Label(4), label);
    }

    void dpiLock()
    {
        // The shipped table has no entries of the empty sensor name a page
        // has before its first refresh: 50 DPI per code.
        QCOMPARE(page->DpiValueToCode(800), 15);
        QCOMPARE(page->DpiCodeToValue(15), 800);
        page->ShowButtonLabel(2, 10, 15, 0, FlashDataMap());
        QCOMPARE(Label(2), QString::fromUtf8("DPI锁定-800"));
    }

    // The label names the macro and the macro page is asked once to write
    // the macro's file; again the same. The button page writes no file of
    // its own: a cycle line alone would be a torn macro.
    void macroLabel()
    {
        QSignalSpy spy(PostMsg::GetInstance(), &PostMsg::SigButtonToMacro);
        const FlashDataMap image = MacroImage(3, QByteArray("Fire\0\0\0junk", 11));
        for (int round = 0; round < 2; ++round) {
            page->ShowButtonLabel(3, 6, 3, 255, image);
            QCOMPARE(Label(3), QString("Fire"));
            QCOMPARE(spy.size(), round + 1);
            QCOMPARE(spy.last().at(1).toInt(), 3);
        }
        // A name that fills all 30 bytes is used whole.
        page->ShowButtonLabel(0, 6, 0, 2, MacroImage(0, QByteArray(30, 'x')));
        QCOMPARE(Label(0), QString(30, 'x'));
        QCOMPARE(spy.size(), 3);
        QCOMPARE(QDir(MacroNames::Folder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A name from the mouse that is no safe file name labels the button but
    // names no file and no macro.
    void unsafeMacroNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("parent folder") << QByteArray("../../Macro");
        QTest::newRow("hidden") << QByteArray(".x");
        QTest::newRow("listing hides it") << QByteArray("myxml");
        QTest::newRow("control character") << QByteArray("a\nb");
        QTest::newRow("empty") << QByteArray();
    }

    void unsafeMacroNames()
    {
        QFETCH(QByteArray, name);
        QSignalSpy spy(PostMsg::GetInstance(), &PostMsg::SigButtonToMacro);
        page->ShowButtonLabel(1, 6, 1, 255, MacroImage(1, name));
        QCOMPARE(Label(1), QString::fromUtf8(name));
        QCOMPARE(spy.size(), 0);
        QCOMPARE(QDir(MacroNames::Folder()).entryList(QDir::Files | QDir::Hidden), QStringList());
        // "../../Macro" would have named the user settings file.
        QCOMPARE(FileContent(MacroNames::Folder() + "/../../Macro.ini"), QByteArray());
    }

    // The exact bytes reach the mouse's flash, the labels and model follow,
    // and the label builder reads the same labels back from the flash.
    void assignmentsReachTheMouse()
    {
        RefreshFromTheMouse();
        // The middle click, and the Ctrl+C the model leaves the factory with.
        QCOMPARE(page->ButtonKinds().mid(2, 2), (QVector<int>{1, 5}));
        Find("StartPause_2")->setText("Play now");
        DeviceLinkState::AllowWrites();
        page->AssignKeyCombination(2, "Shift+Ctrl+A");
        page->AssignConsumerKey(3, 0xCD);

        QCOMPARE(OpenedMouseScope::FlashBytes(keySequencesOffset + 52 * 2, 52).toHex(' '),
                 Bytes(ParseKeyCombination("Shift+Ctrl+A")).toHex(' '));
        QCOMPARE(OpenedMouseScope::FlashBytes(keySequencesOffset + 52 * 3, 52).toHex(' '),
                 QByteArray::fromHex("02000000" "0002CD000A000000" "0102CD000A000000").leftJustified(52, '\0').toHex(' '));
        QCOMPARE(OpenedMouseScope::FlashBytes(bindingsOffset + 3 * 2, 6).toHex(), QByteArray("050000050000"));
        QCOMPARE(Label(2), QString("Shift+Ctrl+A"));
        QCOMPARE(Label(3), QString("Play now"));
        QCOMPARE(page->ButtonKinds().mid(2, 2), (QVector<int>{5, 5}));
        QCOMPARE(page->ButtonValues().mid(2, 2), (QVector<int>{0, 0}));

        FlashDataMap readBack;
        const QByteArray flash = OpenedMouseScope::FlashBytes(0, int(sizeof readBack));
        std::memcpy(static_cast<void *>(&readBack), flash.constData(), sizeof readBack);
        Find("BackKey")->setText("");
        Find("TopMusic")->setText("");
        page->ShowButtonLabel(2, 5, 0, 0, readBack);
        page->ShowButtonLabel(3, 5, 0, 0, readBack);
        QCOMPARE(Label(2), QString("Shift+Ctrl+A"));
        QCOMPARE(Label(3), QString("Play now"));
    }

    void consumerLowBytes()
    {
        page->AssignConsumerKey(5, 0x83);
        QCOMPARE(OpenedMouseScope::FlashBytes(keySequencesOffset + 52 * 5 + 4, 4).toHex(), QByteArray("00028301"));
        QCOMPARE(Label(5), Find("Player")->text());
        const QByteArray before = OpenedMouseScope::FlashBytes(0, int(sizeof(FlashDataMap)));
        Find("Button7")->setText("before");
        page->AssignConsumerKey(6, 0x183);
        QCOMPARE(OpenedMouseScope::FlashBytes(0, int(sizeof(FlashDataMap))), before);
        QCOMPARE(Label(6), QString("before"));
    }

    // Four keys (only product data holds such a text) write nothing.
    void fourKeysWriteNothing()
    {
        const QByteArray before = OpenedMouseScope::FlashBytes(0, int(sizeof(FlashDataMap)));
        Find("BackKey")->setText("before");
        page->AssignKeyCombination(2, "Ctrl+Alt+Shift+Del");
        QCOMPARE(OpenedMouseScope::FlashBytes(0, int(sizeof(FlashDataMap))), before);
        QCOMPARE(Label(2), QString("before"));
    }

    // Offline nothing changes but the combination's page switches.
    void offline()
    {
        RefreshFromTheMouse();
        QVERIFY(page.Mouse().SetMousePower(false));
        const QByteArray before = OpenedMouseScope::FlashBytes(0, int(sizeof(FlashDataMap)));
        const QVector<int> kinds = page->ButtonKinds();
        Find("BackKey")->setText("before");
        Find("TopMusic")->setText("before");
        auto *functions = FindNamed<QStackedWidget>(page.get(), "stackedWidget");
        auto *subFunctions = FindNamed<QStackedWidget>(page.get(), "stackedWidget_2");
        subFunctions->setCurrentIndex(0);

        page->AssignConsumerKey(3, 0xCD);
        QCOMPARE(subFunctions->currentIndex(), 0);
        page->AssignKeyCombination(2, "Shift+Ctrl+A");

        QCOMPARE(OpenedMouseScope::FlashBytes(0, int(sizeof(FlashDataMap))), before);
        QCOMPARE(page->ButtonKinds(), kinds);
        QCOMPARE(kinds.size(), 6);
        QCOMPARE(Label(2), QString("before"));
        QCOMPARE(Label(3), QString("before"));
        QCOMPARE(functions->currentWidget()->objectName(), QString("page_2"));
        QCOMPARE(subFunctions->currentWidget()->objectName(), QString("page_9"));
    }
};

QTEST_MAIN(TestButtonLabels)
#include "tst_buttonlabels.moc"
