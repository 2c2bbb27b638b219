// Recording a macro from the keyboard: keys injected through the keyboard
// hook on manual time, the delays measured or fixed, held keys, keys without
// a name, the limit of 70 key events, the notices, and the device frame's
// page buttons off and on.

#include "MacroFileStates.h"
#include "MacroPageFixture.h"
#include "ManualTime.h"
#include "ModalAnswerer.h"
#include "NamedWidget.h"
#include "ProgramFolder.h"
#include "ProgramGlobalsScope.h"

#include "core/language/LanguageText.h"
#include "core/macros/MacroEncoding.h"
#include "macro/MacroRecordingFlag.h"
#include "core/device/PostMsg.h"
#include "macro/Macro.h"
#include "platform/KeyboardHook.h"
#include "platform/VirtualKeys.h"

#include <QCheckBox>
#include <QListWidget>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

constexpr int keyA = 'A';
constexpr int keyB = 'B';
// A virtual key the system reserves: no key the program names will take it.
constexpr int keyReserved = 0x0A;

void Down(int key)
{
    KeyboardHook::Inject(key, KeyboardHook::KeyDownMessage);
}

void Up(int key)
{
    KeyboardHook::Inject(key, KeyboardHook::KeyUpMessage);
}

QList<int> States(const QSignalSpy &spy)
{
    QList<int> states;
    for (const auto &arguments : spy)
        states << arguments.first().toInt();
    return states;
}

} // namespace

class TestMacroRecording : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ManualTime> time;
    std::unique_ptr<MacroPageFixture> fixture;

    Macro &Page() { return fixture->Page(); }

    // A recording of the macro "M", started with the delay box given.
    void Start(const char *delayBox = "AutoInsertDelay")
    {
        fixture = std::make_unique<MacroPageFixture>(std::initializer_list<QPair<QString, QByteArray>>{
            {"M", "1\n0x04 1 0\n"}});
        QVERIFY(fixture->ClickEntry("M"));
        fixture->Click(delayBox);
        fixture->Click("StartRecord");
        QVERIFY(macroRecordingActive);
    }

private slots:
    void initTestCase() { ProgramFolder::UseBuiltWithLanguages(); }
    void init() { time = std::make_unique<ManualTime>(); }

    void cleanup()
    {
        fixture.reset();
        time.reset();
        MacroPageState::Reset();
    }

    void measuredDelays()
    {
        Start();
        QVERIFY(fixture->Events().isEmpty()); // the recording replaces the list
        Down(keyA);
        time->Advance(120);
        Up(keyA);
        time->Advance(35);
        Down(keyB);
        time->Advance(120000); // a long pause is not capped
        Up(keyB);
        QCOMPARE(fixture->Events(), (QStringList{"A+", "120ms", "A-", "35ms", "B+", "120000ms", "B-"}));
    }

    void fixedDelays()
    {
        Start("DefaultDelay");
        fixture->Click("StopRecord");
        FindNamed<QSpinBox>(&Page(), "DelayTime")->setValue(20);
        fixture->Click("StartRecord");
        Down(keyA);
        time->Advance(500);
        Up(keyA);
        Down(keyB);
        Up(keyB);
        QCOMPARE(fixture->Events(), (QStringList{"A+", "20ms", "A-", "20ms", "B+", "20ms", "B-"}));
    }

    // Holding a key records one press: its repeats are dropped.
    void heldKey()
    {
        Start();
        Down(keyA);
        for (int repeat = 0; repeat < 30; ++repeat) {
            time->Advance(33);
            Down(keyA);
        }
        time->Advance(10);
        Up(keyA);
        QCOMPARE(fixture->Events(), (QStringList{"A+", "1000ms", "A-"}));
    }

    // A release the hook reports a while after it happened counts from when
    // it happened.
    void releaseReportedLate()
    {
        Start();
        Down(keyA);
        time->Advance(100);
        KeyboardHook::Inject(keyA, KeyboardHook::KeyUpMessage, 30);
        time->Advance(50);
        Down(keyB);
        QCOMPARE(fixture->Events(), (QStringList{"A+", "70ms", "A-", "80ms", "B+"}));
    }

    // A key without a name adds only the delay before it, and the next key
    // none of its own; code 12 is a key whose name is empty.
    void keysWithoutAName()
    {
        Start();
        Down(keyA);
        time->Advance(5);
        Down(keyReserved);
        time->Advance(7);
        Down(keyB);
        time->Advance(9);
        Down(VirtualKeys::Clear);
        QCOMPARE(fixture->Events(), (QStringList{"A+", "5ms", "B+", "9ms", "+"}));
    }

    void sideModifiers()
    {
        Start();
        Down(VirtualKeys::RShift);
        Down(VirtualKeys::LControl);
        QCOMPARE(fixture->Events(), (QStringList{"RShift+", "0ms", "LCtrl+"}));
    }

    // The 70th key event ends the recording and tells so; the page stays in
    // its recording look until Stop.
    void limitOfSeventy()
    {
        Start();
        QSignalSpy states(PostMsg::GetInstance(), &PostMsg::SigStartRecord);
        // The notice stands while no key reaches the page any more.
        int copiesAtTheNotice = -1;
        auto answerer = std::make_unique<ModalAnswerer>([&copiesAtTheNotice](QDialog *) {
            copiesAtTheNotice = KeyboardHook::InstalledCopies();
            return 0;
        });
        for (int event = 0; event < 70; ++event) {
            const int key = keyA + (event / 2) % 26;
            KeyboardHook::Inject(key, event % 2 ? KeyboardHook::KeyUpMessage : KeyboardHook::KeyDownMessage);
            QCOMPARE(answerer->Records().size(), event == 69 ? 1 : 0);
        }
        QCOMPARE(answerer->Dialogs(), QStringList{"KeyNumberLimit"});
        QCOMPARE(copiesAtTheNotice, 0);
        QCOMPARE(KeyboardHook::InstalledCopies(), 0);
        QCOMPARE(fixture->Events().size(), 70 + 69);
        QVERIFY(!macroRecordingActive);
        QVERIFY(FindNamed<QWidget>(&Page(), "StopRecord")->isVisible());
        QVERIFY(!FindNamed<QWidget>(&Page(), "listWidgetHong")->isEnabled());
        QVERIFY(states.isEmpty());

        Down(keyB);
        QCOMPARE(fixture->Events().size(), 70 + 69);

        fixture->Click("StopRecord");
        QCOMPARE(States(states), QList<int>{1});
        QVERIFY(FindNamed<QWidget>(&Page(), "StartRecord")->isVisible());
        QVERIFY(FindNamed<QWidget>(&Page(), "listWidgetHong")->isEnabled());
        // A new recording counts from zero again.
        answerer = std::make_unique<ModalAnswerer>(0);
        fixture->Click("StartRecord");
        for (int event = 0; event < 69; ++event)
            KeyboardHook::Inject(keyA, event % 2 ? KeyboardHook::KeyUpMessage : KeyboardHook::KeyDownMessage);
        QVERIFY(answerer->Records().isEmpty());
        QVERIFY(macroRecordingActive);
    }

    // Start and Stop: the widgets a recording locks, the frame's page
    // buttons off and on, Save active with the recorded events to report.
    void startAndStop()
    {
        fixture = std::make_unique<MacroPageFixture>(std::initializer_list<QPair<QString, QByteArray>>{{"M", "1\n"}});
        QVERIFY(fixture->ClickEntry("M"));
        QSignalSpy states(PostMsg::GetInstance(), &PostMsg::SigStartRecord);
        fixture->Click("StartRecord");
        QCOMPARE(States(states), QList<int>{0});
        const QStringList locked = {"AutoInsertDelay", "DefaultDelay", "ReUntilLoose", "ReUntilClick", "ReUntil",
                                    "ReNumber", "ChooseEvent", "DelayTime", "NumberEdit", "listWidgetHong"};
        for (const QString &name : locked)
            QVERIFY2(!FindNamed<QWidget>(&Page(), qPrintable(name))->isEnabled(), qPrintable(name));
        QVERIFY(FindNamed<QWidget>(&Page(), "StopRecord")->isVisible());
        QVERIFY(!FindNamed<QWidget>(&Page(), "StartRecord")->isVisible());
        QCOMPARE(KeyboardHook::InstalledCopies(), 1);
        Down(keyA);
        Up(keyA);

        fixture->Click("StopRecord");
        QCOMPARE(KeyboardHook::InstalledCopies(), 0);
        QCOMPARE(States(states), (QList<int>{0, 1}));
        for (const QString &name : locked)
            QVERIFY2(FindNamed<QWidget>(&Page(), qPrintable(name))->isEnabled(), qPrintable(name));
        QVERIFY(!macroRecordingActive);
        QVERIFY(FindNamed<QToolButton>(&Page(), "Save")->isEnabled());
        Down(keyB);
        QCOMPARE(fixture->Events(), (QStringList{"A+", "0ms", "A-"}));

        QSignalSpy updates(PostMsg::GetInstance(), &PostMsg::SigUpDataMacro);
        fixture->Click("Save");
        QCOMPARE(updates.size(), 1);
        QCOMPARE(updates.first().at(1).toInt(), 0);
        QCOMPARE(MacroPageFixture::ReadMacro("M"), QByteArray("1\n0x04 1 0\n0ms\n0x04 1 1\n"));
    }

    void startWithoutAMacro()
    {
        fixture = std::make_unique<MacroPageFixture>(std::initializer_list<QPair<QString, QByteArray>>{{"M", "1\n"}});
        QSignalSpy states(PostMsg::GetInstance(), &PostMsg::SigStartRecord);
        ModalAnswerer answerer(0);
        fixture->Click("StartRecord");
        QCOMPARE(answerer.Dialogs(), QStringList{"ExeIsRun"});
        QCOMPARE(answerer.Records().first().text, LanguageText(macroTexts, 0, "DialogSelectMacroFirst"));
        QVERIFY(!macroRecordingActive);
        QVERIFY(states.isEmpty());
        Down(keyA);
        QVERIFY(fixture->Events().isEmpty());
    }

    // A read of the mouse during a recording, of another macro or of the
    // one recorded, leaves the recording running: later keys are recorded
    // and Save after Stop writes them all.
    void readBackDuringARecording_data()
    {
        QTest::addColumn<QString>("readBack");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("another macro") << "N" << QStringList{"M", "N"};
        QTest::newRow("the macro recorded") << "M" << QStringList{"M"};
    }

    void readBackDuringARecording()
    {
        QFETCH(QString, readBack);
        QFETCH(QStringList, entries);
        Start();
        Down(keyA);
        // M's file is the program's copy of an earlier record of the mouse:
        // the read writes over it.
        QVERIFY(MakeProgramsCopy("M"));
        FlashDataMap image;
        image.macroRecords[3] = MacroEncoding::Encode(readBack, MacroEncoding::StepsOfRows({{"C", 0}}));
        Page().SlotButtonToMacro(image, 3);
        time->Advance(20);
        Up(keyA);
        Down(keyB);
        Up(keyB);
        fixture->Click("StopRecord");
        QCOMPARE(fixture->Entries(), entries);
        QMetaObject::invokeMethod(&Page(), "on_Save_clicked");
        QCOMPARE(MacroPageFixture::ReadMacro("M"), QByteArray("1\n0x04 1 0\n20ms\n0x04 1 1\n0ms\n0x05 1 0\n0ms\n0x05 1 1\n"));
    }

    // Leaving the device ends the recording: no key is heard afterwards,
    // the page is idle and Save off, the marks stay for the next Save.
    void leavingTheDevice()
    {
        Start();
        Down(keyA);
        QSignalSpy states(PostMsg::GetInstance(), &PostMsg::SigStartRecord);
        PostMsg::GetInstance()->EmitSigSetMacroPage();
        QCOMPARE(States(states), QList<int>{1});
        QVERIFY(!macroRecordingActive);
        QCOMPARE(KeyboardHook::InstalledCopies(), 0);
        Up(keyA);
        Down(keyB);
        QCOMPARE(fixture->Events(), QStringList{"A+"});
        QVERIFY(!FindNamed<QToolButton>(&Page(), "Save")->isEnabled());
        QVERIFY(FindNamed<QWidget>(&Page(), "StartRecord")->isVisible());

        QSignalSpy updates(PostMsg::GetInstance(), &PostMsg::SigUpDataMacro);
        QMetaObject::invokeMethod(&Page(), "on_Save_clicked");
        QCOMPARE(updates.size(), 1);
        QCOMPARE(updates.first().at(0).toString(), QStringLiteral("M"));
    }
};

QTEST_MAIN(TestMacroRecording)
#include "tst_macrorecording.moc"
