// Macros on the simulated mouse: the button page gives a button a macro and
// follows the macro page's saves, renames and deletions; the macro page
// writes records for the buttons, reads records back into entries and files,
// and exports and imports macros; whatever the two pages leave on the mouse
// is exported and imported again.

#include "ChildProcess.h"
#include "DeviceFrameFixture.h"
#include "DeviceLinkState.h"
#include "EventWait.h"
#include "FileNameAnswerer.h"
#include "KilledRemovalSteps.h"
#include "MacroFileStates.h"
#include "ManualTime.h"
#include "ModalAnswerer.h"
#include "NamedWidget.h"
#include "ProgramFolder.h"
#include "ReadOnlyFolder.h"
#include "SaveFault.h"
#include "ScopedFlag.h"
#include "StoreReadAnew.h"
#include "TestBytes.h"

#include "buttons/Buttoninterface.h"
#include "core/device/DeviceGlobals.h"
#include "core/files/DeviceImageCache.h"
#include "core/device/DeviceWriters.h"
#include "core/device/ImageLock.h"
#include "core/language/LanguageTables.h"
#include "core/language/LanguageText.h"
#include "core/macros/MacroEncoding.h"
#include "core/macros/MacroFileWriters.h"
#include "core/macros/MacroNames.h"
#include "core/macros/MacroSync.h"
#include "core/device/PostMsg.h"
#include "core/base/ProgramTimer.h"
#include "core/files/UserFolderTree.h"
#include "core/device/WorkerStart.h"
#include "core/files/MacroIniStore.h"
#include "macro/Macro.h"
#include "macro/MacroExportFile.h"
#include "macro/QuestionDialog.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "shell/MouseOffLine.h"
#include "shell/NoticeReasons.h"
#include "shell/UpDataParam.h"
#include "widgets/ModalRunner.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstring>
#include <memory>
#include <tuple>

namespace {

const char *const selectorNames[] = {"FireKey", "RightKey", "BackKey",  "TopMusic", "StartPause", "BackMusic",
                                     "Button7", "Button8",  "Button9",  "Button10", "Button11",   "Button12",
                                     "Button13", "Button14", "Button15", "Button16"};

// A child of this executable killed at a step (killStepVariable) of the
// rename of "Mine" to "Yours", or of its removal (killedRenameOrDelete).
const char *const killedRenameMode = "killed-rename";
const char *const killedRemovalMode = "killed-removal";
const char *const killStepVariable = "MACRODEVICE_KILL_STEP";
// Steps past this many mean the writer never finishes.
constexpr int killStepLimit = 200;

// The child's writer, killed at the step the test chose; 0 when it is done.
int RunKilledWriter(int argc, char **argv, const QString &mode)
{
    QCoreApplication app(argc, argv);
    KilledWriterSteps::killAtStep = qEnvironmentVariableIntValue(killStepVariable);
    const FileChange change = mode == QLatin1String(killedRenameMode) ? RenameMacroFile("Mine", "Yours")
                                                                      : RemoveMacroFile("Mine");
    return change == FileChange::Done ? 0 : 1;
}

QByteArray FlashRecord(int button)
{
    return OpenedMouseScope::FlashMacroRecord(button);
}

QByteArray FlashBinding(int button)
{
    return OpenedMouseScope::FlashBinding(button);
}

QByteArray FileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteMacro(const QString &name, const QByteArray &content)
{
    QFile file(MacroNames::Folder() + "/" + name + ".ini");
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(name));
    file.write(content);
}

// A macro file of count presses of key A, 5 ms apart.
QByteArray LongMacro(int count)
{
    QByteArray content("3\n");
    for (int i = 0; i < count; ++i)
        content += "0x04 1 0\n5ms\n";
    return content;
}

// The image as the simulated mouse holds it: what a read of the mouse brings.
FlashDataMap MouseImage()
{
    FlashDataMap image;
    const QByteArray flash = SimWorldScope::ParsedFlash(OpenedMouseScope::mouseId);
    std::memcpy(static_cast<void *>(&image), flash.constData(), sizeof image);
    return image;
}

QStringList Texts(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

} // namespace

class TestMacroDevice : public QObject
{
    Q_OBJECT

private:
    DeviceFrameWorld mouse;
    std::unique_ptr<Buttoninterface> buttons;
    std::unique_ptr<Macro> macros;
    QString prefix;

    template <typename T = QWidget>
    T *OnButtons(const char *name) const { return FindNamed<T>(buttons.get(), name); }
    template <typename T = QWidget>
    T *OnMacros(const char *name) const { return FindNamed<T>(macros.get(), name); }
    QToolButton *Selector(int button) const { return OnButtons<QToolButton>(selectorNames[button]); }
    QListWidget *MacroList() const { return OnMacros<QListWidget>("listWidgetHong"); }
    QListWidget *EventList() const { return OnMacros<QListWidget>("listWidgetKey"); }

    // The real macro buttons of the button page, in their order.
    QList<QToolButton *> MacroButtons() const
    {
        QList<QToolButton *> found;
        const QWidget *container = OnButtons<QScrollArea>("scrollArea_7")->widget();
        for (QToolButton *button : container->findChildren<QToolButton *>())
            found.append(button);
        return found;
    }

    QToolButton *MacroButton(const QString &name) const
    {
        for (QToolButton *button : MacroButtons()) {
            if (button->text() == name)
                return button;
        }
        return nullptr;
    }

    void Pages()
    {
        buttons = std::make_unique<Buttoninterface>();
        macros = std::make_unique<Macro>();
        DeviceLinkState::UsePath(SimWorldScope::Path(OpenedMouseScope::receiverId));
        PostMsg::GetInstance()->EmitSigAllLanguage(0);
        buttons->SlotFormResetButton();
    }

    // The image with buttons 3 and 5 holding two macros named "Mine": one
    // plays C, the other D.
    static FlashDataMap TwoMacrosNamedMine()
    {
        FlashDataMap image = DeviceImageCopy();
        for (const auto &[button, key] : {std::pair<int, QString>{3, "C"}, {5, "D"}}) {
            image.macroRecords[button] = MacroEncoding::Encode("Mine", MacroEncoding::StepsOfRows({{key, 0}}));
            image.buttonBindings[button] = ButtonBinding{6, uint8_t(button), 1};
        }
        return image;
    }

    // The start of the text of the notice of kept copies, in English: the
    // text of textKey, then the names, a line each.
    static QString KeptNoticeText(const QString &textKey, const QStringList &names)
    {
        QStringList lines{LanguageText(macroTexts, 0, textKey)};
        for (const QString &name : names)
            lines << QLatin1Char('"') + name + QLatin1Char('"');
        return lines.join(QLatin1Char('\n'));
    }

    // What button 4 holds and shows before it is given a macro: its default.
    struct ButtonDefault
    {
        QByteArray binding;
        QString label;
    };

    // The macro "Mine" (A pressed, 10 ms, released) given to button 4
    // through the button page; its file's bytes. The button's default
    // before goes to *before when given.
    QByteArray GiveMineToButton4(ButtonDefault *before = nullptr)
    {
        const QByteArray events("3\n0x04 1 0\n10ms\n0x04 1 1\n");
        WriteMacro("Mine", events);
        Pages();
        if (before)
            *before = ButtonDefault{FlashBinding(4), Selector(4)->text()};
        Assign(4, "Mine");
        return events;
    }

    // The program started again: the pages built anew over the same files.
    void RestartPages()
    {
        macros.reset();
        buttons.reset();
        Pages();
    }

    // Gives button the macro through the button page, as a click does.
    void Assign(int button, const QString &name)
    {
        Selector(button)->setChecked(true);
        QToolButton *macroButton = MacroButton(name);
        QVERIFY2(macroButton, qPrintable(name));
        macroButton->setChecked(false);
        macroButton->click();
    }

    // A version of the macro "Mine": a key pressed, 20 ms, the key released,
    // played cycle times (or until released, 254).
    struct Version
    {
        QString key;
        int cycle;
    };

    static MacroStepList StepsOf(const Version &version)
    {
        return MacroEncoding::StepsOfRows({{version.key, 0}, {"20ms", 0}, {version.key, 1}});
    }

    // The version saved into "Mine" by writer: the event list edited and
    // saved ("save"), recorded from the keyboard and saved ("record"), or
    // the cycle mode alone changed and saved ("cycle").
    void SaveVersion(const QString &writer, const Version &version)
    {
        Select("Mine");
        if (writer == "save") {
            EventList()->clear();
            EventList()->addItem(new QListWidgetItem(version.key, nullptr, 0));
            EventList()->addItem(new QListWidgetItem("20ms", nullptr, 0));
            EventList()->addItem(new QListWidgetItem(version.key, nullptr, 1));
            SaveEventList();
            return;
        }
        if (writer == "record") {
            OnMacros<QAbstractButton>("DefaultDelay")->click();
            OnMacros<QSpinBox>("DelayTime")->setValue(20);
            QMetaObject::invokeMethod(macros.get(), "on_StartRecord_clicked");
            const int virtualKey = version.key.at(0).unicode();
            KeyboardHook::Inject(virtualKey, KeyboardHook::KeyDownMessage);
            KeyboardHook::Inject(virtualKey, KeyboardHook::KeyUpMessage);
            QMetaObject::invokeMethod(macros.get(), "on_StopRecord_clicked");
        } else if (version.cycle == MacroEncoding::untilReleasedCycle) {
            OnMacros<QAbstractButton>("ReUntilLoose")->click();
        } else {
            OnMacros<QAbstractButton>("ReNumber")->click();
            OnMacros<QSpinBox>("NumberEdit")->setValue(version.cycle);
        }
        QMetaObject::invokeMethod(macros.get(), "on_Save_clicked");
    }

    void Select(const QString &name)
    {
        const QList<QListWidgetItem *> items = MacroList()->findItems(name, Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        MacroList()->setCurrentItem(items.first());
        QMetaObject::invokeMethod(macros.get(), "on_listWidgetHong_clicked",
                                  Q_ARG(QModelIndex, MacroList()->currentIndex()));
    }

    // The name dialog answered with name.
    static ModalAnswerer::Action EnterName(const QString &name)
    {
        return [name](QDialog *dialog) {
            if (auto *question = qobject_cast<QuestionDialog *>(dialog))
                question->enteredName = name;
            return 0;
        };
    }

    // The event list as edited, marked changed and saved.
    void SaveEventList()
    {
        QMetaObject::invokeMethod(macros.get(), "on_listWidgetKey_itemChanged",
                                  Q_ARG(QListWidgetItem *, EventList()->item(0)));
        QMetaObject::invokeMethod(macros.get(), "on_Save_clicked");
    }

    // One step of the pages, as the user takes it: "bind <macro> <button>",
    // "function <button>" (the middle click), "combination <button>",
    // "consumer <button>", "new <macro>", "edit <macro>" (new events,
    // saved), "lengthen <macro>" (saved longer than a record), "rename
    // <macro> <new name>", "delete <macro>", "reset" (the factory reset).
    void TakeStep(const QString &step)
    {
        const QStringList words = step.split(' ');
        const QString &action = words.at(0);
        if (action == "bind") {
            Assign(words.at(2).toInt(), words.at(1));
        } else if (action == "function") {
            Selector(words.at(1).toInt())->setChecked(true);
            QMetaObject::invokeMethod(buttons.get(), "on_MidKey_clicked", Q_ARG(bool, true));
        } else if (action == "combination") {
            buttons->AssignKeyCombination(words.at(1).toInt(), "Ctrl+Shift+A");
        } else if (action == "consumer") {
            buttons->AssignConsumerKey(words.at(1).toInt(), 0xCD);
        } else if (action == "edit") {
            Select(words.at(1));
            EventList()->addItem(new QListWidgetItem("20ms", nullptr, 0));
            EventList()->addItem(new QListWidgetItem("B", nullptr, 0));
            SaveEventList();
        } else if (action == "new") {
            ModalAnswerer answerer(EnterName(words.at(1)));
            QMetaObject::invokeMethod(macros.get(), "on_NewHong_clicked");
        } else if (action == "lengthen") {
            // Saved with more key events than a record holds.
            Select(words.at(1));
            for (int key = 0; key <= MacroRecord::maxEvents; ++key)
                EventList()->addItem(new QListWidgetItem("B", nullptr, 0));
            ModalAnswerer answerer;
            SaveEventList();
        } else if (action == "rename") {
            Select(words.at(1));
            ModalAnswerer answerer(EnterName(words.at(2)));
            QMetaObject::invokeMethod(macros.get(), "RenameMacro");
        } else if (action == "delete") {
            Select(words.at(1));
            ModalAnswerer answerer(ModalAnswerer::Click("NewHong"));
            QMetaObject::invokeMethod(macros.get(), "on_DeleteHong_clicked");
        } else if (action == "reset") {
            // The reset reads the mouse again through the handshake of the
            // opened device.
            DeviceLinkState::Open(DeviceLinkState::Record());
            StartWorkerHandshake();
            QVERIFY(DeviceLinkState::Settle());
            ModalAnswerer answerer(ModalAnswerer::Click("OK"));
            QMetaObject::invokeMethod(buttons.get(), "on_Reset_clicked");
            QVERIFY(DeviceLinkState::Settle());
        } else {
            QFAIL(qPrintable("no such step: " + step));
        }
    }

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuiltWithLanguages();
        prefix = LanguageText(macroTexts, 0, QStringLiteral("MacroSeond"));
    }

    void init()
    {
        QVERIFY(mouse.Open());
        UserFolderTree::Create();
        DeviceLinkState::AllowWrites();
    }

    void cleanup()
    {
        macros.reset();
        buttons.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(mouse.Close());
    }

    // One button per macro in name order, hidden fillers up to seven rows.
    void macroButtons_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("fillers");
        QTest::newRow("none") << QStringList{} << QStringList{} << 0;
        QTest::newRow("three") << QStringList{"c.ini", "A.ini", "b.ini", "xml.ini"} << QStringList{"A", "b", "c"} << 4;
        QStringList eight;
        for (int i = 0; i < 8; ++i)
            eight << QStringLiteral("m%1.ini").arg(i);
        QStringList eightNames = eight;
        eightNames.replaceInStrings(".ini", "");
        QTest::newRow("eight") << eight << eightNames << 0;
    }

    void macroButtons()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, names);
        QFETCH(int, fillers);
        for (const QString &file : files)
            WriteMacro(QString(file).remove(".ini"), "3\n");
        Pages();
        for (int round = 0; round < 2; ++round) {
            QStringList shown;
            int hidden = 0;
            for (QToolButton *button : MacroButtons()) {
                if (button->isEnabled())
                    shown << button->text();
                else if (button->text().isEmpty() && button->isHidden())
                    ++hidden;
            }
            QCOMPARE(shown, names);
            QCOMPARE(hidden, fillers);
            buttons->SlotAddMacroButton();
        }
    }

    // Without a macro, the macro function shows the macro-first notice over
    // the page, 50 pixels left and 70 up from its centre; with one, the
    // macro buttons.
    void macroFunction()
    {
        Pages();
        auto *panel = OnButtons<QStackedWidget>("stackedWidget_2");
        buttons->resize(801, 601);
        {
            QRect notice;
            ModalAnswerer answerer([&notice](QDialog *dialog) {
                notice = dialog->geometry();
                return 0;
            });
            QMetaObject::invokeMethod(buttons.get(), "on_DPI_10_clicked");
            QCOMPARE(answerer.Dialogs(), QStringList{"MakeMacro"});
            QCOMPARE(panel->currentWidget()->objectName(), QString("page_9"));
            QCOMPARE(notice.size(), QSize(300, 140));
            QCOMPARE(notice.topLeft(),
                     buttons->mapToGlobal(QPoint(0, 0)) + QPoint((801 - 300) / 2 - 50, (601 - 140) / 2 - 70));
        }
        WriteMacro("Fire", "3\n");
        buttons->SlotAddMacroButton();
        ModalAnswerer answerer;
        QMetaObject::invokeMethod(buttons.get(), "on_DPI_10_clicked");
        QVERIFY(answerer.Dialogs().isEmpty());
        QCOMPARE(panel->currentWidget()->objectName(), QString("page_5"));
    }

    // A macro button's click writes kind 6, the button's own index and the
    // cycle mode with the record built from the file; label and model follow.
    void assignMacro_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("cycle");
        QTest::newRow("RightKey, 3 times") << 1 << QByteArray("3\n0x04 1 0\n10ms\n0x04 1 1\n") << 3;
        QTest::newRow("TopMusic, until any pressed") << 3 << QByteArray("255\n0x05 1 0\n") << 255;
        // As the page shows a new macro: the count it starts with.
        QTest::newRow("StartPause, new macro") << 4 << QByteArray() << 1;
    }

    void assignMacro()
    {
        QFETCH(int, button);
        QFETCH(QByteArray, content);
        QFETCH(int, cycle);
        WriteMacro("abc", content);
        Pages();
        Assign(button, "abc");
        const MacroFileRead file = ReadMacroFile("abc");
        QVERIFY(file.found);
        QCOMPARE(FlashRecord(button), Bytes(file.record));
        QCOMPARE(FlashBinding(button), Bytes({6, button, cycle}));
        QCOMPARE(Selector(button)->text(), prefix + "abc");
        QCOMPARE(buttons->ButtonKinds().value(button), 6);
        QCOMPARE(buttons->ButtonExtras().value(button), cycle);
        QCOMPARE(OnButtons<QStackedWidget>("stackedWidget_2")->currentWidget()->objectName(), QString("page_9"));
    }

    // What the pages leave on the mouse, records of buttons that no longer
    // use them among it, is exported and imported again unchanged.
    void exportAfterThePagesImportsAgain_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("as from the factory") << QStringList{};
        QTest::newRow("macro bound") << QStringList{"bind Fire 3"};
        QTest::newRow("macro bound to two buttons, edited") << QStringList{"bind Fire 3", "bind Fire 12", "edit Fire"};
        QTest::newRow("macro bound, then another function") << QStringList{"bind Fire 3", "function 3"};
        QTest::newRow("macro unbound, edited, bound elsewhere")
            << QStringList{"bind Fire 3", "function 3", "edit Fire", "bind Fire 12"};
        QTest::newRow("macro bound, then a key combination") << QStringList{"bind Fire 3", "combination 3"};
        QTest::newRow("combination, then a consumer key, then a macro")
            << QStringList{"combination 2", "consumer 2", "bind Ice 2"};
        QTest::newRow("macro renamed, another left under the old name")
            << QStringList{"bind Fire 3", "function 3", "bind Fire 12", "rename Fire Blaze"};
        QTest::newRow("macro deleted") << QStringList{"bind Fire 3", "bind Ice 12", "delete Fire"};
        QTest::newRow("factory reset") << QStringList{"bind Fire 3", "combination 2", "reset"};
        QTest::newRow("macro bound after a factory reset") << QStringList{"combination 2", "reset", "bind Ice 3"};
    }

    void exportAfterThePagesImportsAgain()
    {
        QFETCH(QStringList, steps);
        WriteMacro("Fire", "3\n0x04 1 0\n10ms\n0x04 1 1\n");
        WriteMacro("Ice", "255\n0x02 0 0\n0x10 4 0\n30ms\n0x10 4 1\n0x02 0 1\n");
        const ManualTime time;
        Pages();
        for (const QString &step : steps) {
            TakeStep(step);
            if (QTest::currentTestFailed())
                return;
        }
        const FlashDataMap image = DeviceImageCopy();
        QCOMPARE(SimWorldScope::ParsedFlash(OpenedMouseScope::mouseId), Bytes(image));
        QTemporaryDir dir;
        const QString path = dir.filePath("mouse.bin");
        QVERIFY(buttons->ExportConfigFile(path, image));
        UpDataParam notice;
        FlashDataMap imported;
        QCOMPARE(notice.ImportConfigFile(path, &imported), 0);
        QCOMPARE(Bytes(imported), Bytes(image));
    }

    // Offline, before writes are enabled, or without a selector, nothing is
    // written; the idle view comes back.
    void assignWritesNothing()
    {
        WriteMacro("abc", "3\n0x04 1 0\n");
        Pages();
        const QByteArray before = FlashRecord(1);
        const QString label = Selector(1)->text();
        {
            const ScopedFlag writesOff(deviceWritesEnabled, false);
            Assign(1, "abc");
        }
        QVERIFY(mouse.Mouse().SetMousePower(false));
        {
            ModalAnswerer answerer;
            Assign(1, "abc");
            QVERIFY(!answerer.Dialogs().contains("KeyNumberLimit"));
        }
        QCOMPARE(FlashRecord(1), before);
        QCOMPARE(Selector(1)->text(), label);
    }

    // The mouse refuses macros that do not fit its memory: the user is
    // told, and the refused buttons keep their records.
    void macrosThatDoNotFit()
    {
        WriteMacro("Long", LongMacro(70));
        Pages();
        ModalAnswerer answerer;
        int refused = 0;
        // Button 0 holds the mouse's only left click, which takes no macro.
        for (int button = 1; button < ButtonSlots; ++button) {
            const QByteArray before = FlashRecord(button);
            const int shown = answerer.Dialogs().size();
            Assign(button, "Long");
            if (FlashRecord(button) == before) {
                ++refused;
                QCOMPARE(answerer.Dialogs().mid(shown), QStringList{"KeyNumberLimit"});
                QVERIFY(Selector(button)->text() != prefix + "Long");
            } else {
                QCOMPARE(answerer.Dialogs().size(), shown);
            }
        }
        QVERIFY(refused > 0);
        QVERIFY(refused < ButtonSlots);

        // The save's resend road tells the same.
        const QByteArray last = FlashRecord(15);
        macros->SlotMacroDownLoadData("Long", 15);
        QCOMPARE(answerer.Dialogs().last(), QString("KeyNumberLimit"));
        QCOMPARE(FlashRecord(15), last);
    }

    // A saved macro reaches every button that holds it, even when another
    // macro was clicked while the buttons waited.
    void saveReachesEveryButton()
    {
        WriteMacro("Fire", "3\n0x04 1 0\n");
        WriteMacro("Ice", "3\n0x1D 1 0\n");
        Pages();
        Assign(1, "Fire");
        Assign(12, "Fire");
        Select("Fire");
        EventList()->clear();
        EventList()->addItem(new QListWidgetItem("B", nullptr, 0));
        EventList()->addItem(new QListWidgetItem("20ms", nullptr, 0));
        EventList()->addItem(new QListWidgetItem("B", nullptr, 1));
        QMetaObject::invokeMethod(macros.get(), "on_listWidgetKey_itemChanged",
                                  Q_ARG(QListWidgetItem *, EventList()->item(0)));

        const ManualTime time;
        ProgramTimer::SingleShot(700, macros.get(), [this] { Select("Ice"); });
        QMetaObject::invokeMethod(macros.get(), "on_Save_clicked");
        QCOMPARE(FileContent(MacroNames::FilePath("Fire")), QByteArray("3\n0x05 1 0\n20ms\n0x05 1 1\n"));
        QCOMPARE(MacroList()->currentItem()->text(), QString("Ice"));
        const MacroFileRead file = ReadMacroFile("Fire");
        const QByteArray saved = Bytes(file.record);
        QVERIFY(file.found);
        QCOMPARE(saved.mid(32, 16).toHex(' '), QByteArray("00 01 05 00 14 00 00 00 01 01 05 00 00 00 00 00"));
        QCOMPARE(FlashRecord(1), saved);
        QCOMPARE(FlashRecord(12), saved);
    }

    // The record of the macro on display comes from its saved file, not from
    // the event list shown; offline or before writes are enabled nothing is
    // written.
    void recordFromTheSavedFile()
    {
        WriteMacro("Fire", "3\n0x04 1 0\n10ms\n10ms\n0x06 1 0\n");
        Pages();
        Select("Fire");
        EventList()->addItem(new QListWidgetItem("B", nullptr, 0));
        macros->SlotMacroDownLoadData(QString("Fire") + QChar(0), 5);
        const QByteArray expected = Bytes(MacroEncoding::Encode(
            "Fire", MacroEncoding::StepsOfRows({{"A", 0}, {"10ms", 0}, {"10ms", 0}, {"C", 0}})));
        QCOMPARE(FlashRecord(5), expected);
        QCOMPARE(expected.at(31), char(2));

        const QByteArray untouched = FlashRecord(6);
        {
            const ScopedFlag writesOff(deviceWritesEnabled, false);
            macros->SlotMacroDownLoadData("Fire", 6);
            QCOMPARE(FlashRecord(6), untouched);
        }
        const QByteArray before = FlashRecord(7);
        macros->SlotMacroDownLoadData("Missing", 7);
        QCOMPARE(FlashRecord(7), before);
    }

    // The resend after a save sends the saved file to the buttons, whatever
    // the page shows by the time they ask: a recording started or an edit
    // not saved within the wait. The next read of the mouse leaves the file
    // as it was saved.
    void resendSendsWhatWasSaved_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("recording started") << "record";
        QTest::newRow("edit not saved") << "edit";
    }

    void resendSendsWhatWasSaved()
    {
        QFETCH(QString, meanwhile);
        WriteMacro("alpha", "3\n");
        Pages();
        Assign(3, "alpha");
        Select("alpha");
        const ManualTime time;
        ModalAnswerer answerer;
        // A left button click inserted, saved; half a second into the wait
        // the user goes on.
        QMetaObject::invokeMethod(macros.get(), "on_ChooseEvent_activated", Q_ARG(int, 4));
        ProgramTimer::SingleShot(500, macros.get(), [this, meanwhile] {
            if (meanwhile == "record")
                QMetaObject::invokeMethod(macros.get(), "on_StartRecord_clicked");
            else
                QMetaObject::invokeMethod(macros.get(), "on_ChooseEvent_activated", Q_ARG(int, 5));
        });
        QMetaObject::invokeMethod(macros.get(), "on_Save_clicked");
        const QByteArray saved("3\n0x01 4 0\n10ms\n0x01 4 1\n");
        QCOMPARE(FileContent(MacroNames::FilePath("alpha")), saved);
        QCOMPARE(EventList()->count(), meanwhile == "record" ? 0 : 7);
        const MacroFileRead file = ReadMacroFile("alpha");
        QVERIFY(file.found);
        QCOMPARE(file.record.eventCount, uint8_t(2));
        QCOMPARE(FlashRecord(3), Bytes(file.record));
        if (meanwhile == "record")
            QMetaObject::invokeMethod(macros.get(), "on_StopRecord_clicked");

        const FlashDataMap image = MouseImage();
        buttons->SlotUpDataButtonUIButton(image);
        QCOMPARE(FileContent(MacroNames::FilePath("alpha")), saved);
        QVERIFY(answerer.Dialogs().isEmpty());
    }

    // A macro bound while its file was empty (the count a new macro starts
    // with), then saved with events under the mode the boxes still showed
    // from another macro: the resend gives the button the saved cycle value
    // too, so a read of the mouse leaves the file as saved.
    void resendSendsTheSavedCycle()
    {
        WriteMacro("alpha", "");
        WriteMacro("beta", "255\n");
        Pages();
        Assign(3, "alpha");
        QCOMPARE(int(MouseImage().buttonBindings[3].extra), 1);
        Select("beta");
        Select("alpha");
        const ManualTime time;
        ModalAnswerer answerer;
        QMetaObject::invokeMethod(macros.get(), "on_ChooseEvent_activated", Q_ARG(int, 4));
        QMetaObject::invokeMethod(macros.get(), "on_Save_clicked");
        const QByteArray saved = FileContent(MacroNames::FilePath("alpha"));
        const MacroFileRead file = ReadMacroFile("alpha");
        QVERIFY(file.found);
        QCOMPARE(file.cycle, 255);
        const FlashDataMap image = MouseImage();
        QCOMPARE(int(image.buttonBindings[3].extra), file.cycle);
        QCOMPARE(Bytes(image.macroRecords[3]), Bytes(file.record));

        buttons->SlotUpDataButtonUIButton(image);
        QCOMPARE(FileContent(MacroNames::FilePath("alpha")), saved);
        QVERIFY(answerer.Dialogs().isEmpty());
    }

    // A macro sent to the mouse and read back keeps its file byte for byte,
    // also when it ends in a wait or has no event; written anew from the
    // mouse's record (the file gone meanwhile), it is the same file again.
    void fileSurvivesTheMouse_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("ends in a delay") << QByteArray("3\n0x04 1 0\n120ms\n");
        QTest::newRow("ends in a delay of 0 ms") << QByteArray("254\n0x04 1 0\n10ms\n0x04 1 1\n0ms\n");
        QTest::newRow("ends in a key") << QByteArray("255\n0x04 1 0\n30ms\n0x04 1 1\n");
        QTest::newRow("ends in an unnamed key") << QByteArray("3\n0x04 1 0\n5ms\n0x00 1 0\n");
        QTest::newRow("no events") << QByteArray("3\n");
    }

    void fileSurvivesTheMouse()
    {
        QFETCH(QByteArray, content);
        WriteMacro("Fire", content);
        Pages();
        Assign(1, "Fire");
        const FlashDataMap image = MouseImage();
        QCOMPARE(Bytes(image.macroRecords[1]), Bytes(ReadMacroFile("Fire").record));
        buttons->SlotUpDataButtonUIButton(image);
        QCOMPARE(FileContent(MacroNames::FilePath("Fire")), content);

        QVERIFY(QFile::remove(MacroNames::FilePath("Fire")));
        buttons->SlotUpDataButtonUIButton(image);
        QCOMPARE(FileContent(MacroNames::FilePath("Fire")), content);
    }

    // A record of the mouse becomes an entry and its file, written whole:
    // the binding's cycle value and the events. The list is empty and
    // without a current entry afterwards.
    void recordBackToAMacro()
    {
        WriteMacro("Alpha", "3\n");
        Pages();
        MacroRecord record;
        const QByteArray name("Fire");
        std::memcpy(record.name, name.constData(), size_t(name.size()));
        record.nameLength = 4;
        record.eventCount = 3;
        record.events[0] = MacroEvent{0, 1, 0x04, 50};
        record.events[1] = MacroEvent{0, 0, 0x02, 10};
        record.events[2] = MacroEvent{1, 1, 0x04, 99};
        FlashDataMap image;
        image.macroRecords[2] = record;
        image.buttonBindings[2] = ButtonBinding{6, 2, 255};
        MacroList()->setCurrentRow(-1);
        QSignalSpy rebuild(PostMsg::GetInstance(), &PostMsg::SigAddMacroButton);
        macros->SlotButtonToMacro(image, 2);
        QCOMPARE(Texts(MacroList()), (QStringList{"Alpha", "Fire"}));
        QCOMPARE(MacroList()->currentRow(), -1);
        QCOMPARE(EventList()->count(), 0);
        QCOMPARE(rebuild.size(), 1);
        QCOMPARE(FileContent(MacroNames::FilePath("Fire")), QByteArray("255\n0x04 1 0\n50ms\n0x02 0 0\n10ms\n0x04 1 1\n"));
    }

    // Names from the mouse that are no file of the macro folder add nothing.
    void unsafeNamesFromTheMouse_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("parent folders") << QByteArray("../../x");
        QTest::newRow("subfolder") << QByteArray("a/b");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("hidden") << QByteArray(".h");
    }

    void unsafeNamesFromTheMouse()
    {
        QFETCH(QByteArray, name);
        Pages();
        FlashDataMap image;
        std::memcpy(image.macroRecords[0].name, name.constData(), size_t(name.size()));
        image.macroRecords[0].eventCount = 1;
        QSignalSpy rebuild(PostMsg::GetInstance(), &PostMsg::SigAddMacroButton);
        macros->SlotButtonToMacro(image, 0);
        QCOMPARE(MacroList()->count(), 0);
        QCOMPARE(rebuild.size(), 0);
        QCOMPARE(QDir(MacroNames::Folder()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(!QFile::exists(MacroNames::Folder() + "/../../x.ini"));
    }

    // Whatever a file's cycle line holds, a button gets the value the macro
    // page shows for it, on every road that reads it: the macro button's
    // click, the resend after a save and the save of the cycle mode alone.
    // A macro never saved (an empty file) gets the count a new macro shows,
    // which a read of the mouse then writes as its cycle line.
    void cycleAsThePageShowsIt_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QByteArray>("line"); // "never saved": the file is empty
        for (const char *road : {"click", "resend", "cycle save"}) {
            for (const char *line : {"251", "252", "300", "-1", "1020", "abc", "", "never saved"})
                QTest::addRow("%s, \"%s\"", road, line) << QString(road) << QByteArray(line);
        }
    }

    void cycleAsThePageShowsIt()
    {
        QFETCH(QString, road);
        QFETCH(QByteArray, line);
        const QByteArray events("0x04 1 0\n10ms\n0x04 1 1\n");
        const bool neverSaved = line == "never saved";
        const QByteArray content = neverSaved ? QByteArray() : line + "\n" + events;
        WriteMacro("Odd", road == "click" ? content : "3\n" + events);
        Pages();
        ModalAnswerer answerer;
        Assign(3, "Odd");
        WriteMacro("Odd", content);
        if (road == "resend")
            macros->SlotMacroDownLoadData("Odd", 3);
        else if (road == "cycle save")
            buttons->SlotUpDataMacro("Odd", 1);
        Select("Odd");
        QVERIFY(OnMacros<QCheckBox>("ReNumber")->isChecked());
        const int shown = OnMacros<QSpinBox>("NumberEdit")->value();
        QCOMPARE(shown, 1);
        QCOMPARE(int(uint8_t(FlashBinding(3).at(2))), shown);
        QCOMPARE(int(DeviceImageCopy().buttonBindings[3].extra), shown);
        buttons->SlotUpDataButtonUIButton(MouseImage());
        QVERIFY(DeviceLinkState::Settle());
        // The cycle mode's save leaves the record's events where they are.
        const QByteArray readBack = road == "cycle save" ? "1\n" + events : QByteArray("1\n");
        QCOMPARE(FileContent(MacroNames::FilePath("Odd")), neverSaved ? readBack : content);
        QVERIFY(answerer.Dialogs().isEmpty());
    }

    // A record bound elsewhere with a cycle value the macro page has no
    // mode for comes back into a file whose cycle line is what the page
    // shows for it.
    void cycleOfARecordReadBack_data()
    {
        QTest::addColumn<int>("bound");
        QTest::newRow("bound 0") << 0;
        QTest::newRow("bound 251") << 251;
    }

    void cycleOfARecordReadBack()
    {
        QFETCH(int, bound);
        Pages();
        QVERIFY(SetButtonMacro(3, ButtonBinding{6, 3, uint8_t(bound)},
                               MacroEncoding::Encode("Odd", MacroEncoding::StepsOfRows({{"A", 0}}))));
        ModalAnswerer answerer;
        buttons->SlotUpDataButtonUIButton(MouseImage());
        QVERIFY(DeviceLinkState::Settle());
        const QByteArray file = FileContent(MacroNames::FilePath("Odd"));
        QVERIFY2(file.startsWith("1\n0x04 1 0\n"), file.constData());
        QVERIFY(answerer.Dialogs().isEmpty());
    }

    // The macro a button plays, saved while the mouse is off, by each
    // writer (the event list's Save, a recording's, the cycle mode's), the
    // button having got the macro by a read of the mouse (its file written
    // from the record) or a click on the button page (with or without a read
    // after it), and saved once while the mouse answered or not: back to the
    // mouse's version byte for byte, the online save's again, or another.
    // Whatever wrote it, the user's last save stays in its file and reaches
    // the mouse once it is back, after a restart too, and nothing is said;
    // the next read finds the two alike. A button given another function or
    // macro between the read and the send keeps it.
    void lastSaveReachesTheMouse_data()
    {
        QTest::addColumn<QString>("got");     // "read", "click" or "click, no read"
        QTest::addColumn<QString>("writer");  // "save", "record" or "cycle"
        QTest::addColumn<bool>("savedOnline"); // saved once while the mouse answered
        QTest::addColumn<int>("offline");     // the version saved while the mouse is off
        QTest::addColumn<bool>("restart");
        QTest::addColumn<QString>("changedBeforeTheSend"); // "", "function" or "macro"
        const char *const versionNames[] = {"back to the mouse's", "the online save's again", "another"};
        for (const char *got : {"read", "click", "click, no read"}) {
            for (const char *writer : {"save", "record", "cycle"}) {
                for (int offline = 0; offline < 3; ++offline)
                    QTest::addRow("%s, %s, saved online, then %s", got, writer, versionNames[offline])
                        << got << writer << true << offline << false << "";
                QTest::addRow("%s, %s, another", got, writer) << got << writer << false << 2 << false << "";
            }
        }
        QTest::newRow("click, save, another, the program started again")
            << "click" << "save" << false << 2 << true << "";
        QTest::newRow("read, save, another, the program started again")
            << "read" << "save" << true << 2 << true << "";
        QTest::newRow("click, save, another, the button given another function before the send")
            << "click" << "save" << false << 2 << false << "function";
        QTest::newRow("click, save, another, the button given another macro before the send")
            << "click" << "save" << false << 2 << false << "macro";
    }

    void lastSaveReachesTheMouse()
    {
        QFETCH(QString, got);
        QFETCH(QString, writer);
        QFETCH(bool, savedOnline);
        QFETCH(int, offline);
        QFETCH(bool, restart);
        QFETCH(QString, changedBeforeTheSend);
        // The mouse's version, the online save's and another; the cycle
        // mode's save changes only the cycle.
        const QVector<Version> versions = writer == "cycle" ? QVector<Version>{{"C", 3}, {"C", 5}, {"C", 254}}
                                                            : QVector<Version>{{"C", 3}, {"D", 3}, {"E", 3}};
        const ManualTime time;
        if (got != "read")
            QVERIFY(WriteMacroFile("Mine", QStringList{QString::number(versions[0].cycle)}
                                               + MacroEncoding::FileLines(StepsOf(versions[0]))));
        Pages();
        if (got == "read") {
            QVERIFY(SetButtonMacro(3, ButtonBinding{6, 3, uint8_t(versions[0].cycle)},
                                   MacroEncoding::Encode("Mine", StepsOf(versions[0]))));
            buttons->SlotUpDataButtonUIButton(MouseImage());
        } else {
            Assign(3, "Mine");
            if (got == "click")
                buttons->SlotUpDataButtonUIButton(MouseImage());
        }
        const QByteArray mouses = FileContent(MacroNames::FilePath("Mine"));
        QCOMPARE(mouses, QByteArray("3\n0x06 1 0\n20ms\n0x06 1 1\n"));
        QCOMPARE(FlashRecord(3), Bytes(ReadMacroFile("Mine").record));
        ModalAnswerer answerer;
        if (savedOnline) {
            SaveVersion(writer, versions[1]);
            const MacroFileRead online = ReadMacroFile("Mine");
            QCOMPARE(FlashRecord(3), Bytes(online.record));
            QCOMPARE(int(uint8_t(FlashBinding(3).at(2))), online.cycle);
        }

        QVERIFY(mouse.Mouse().SetMousePower(false));
        const QByteArray old = FlashRecord(3);
        const QByteArray before = FileContent(MacroNames::FilePath("Mine"));
        QSignalSpy offlineTold(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        SaveVersion(writer, versions[offline]);
        const QByteArray saved = FileContent(MacroNames::FilePath("Mine"));
        if (offline == 0)
            QCOMPARE(saved, mouses);
        // A save that changed the file asked the mouse, and heard it is off.
        if (saved != before)
            QCOMPARE(offlineTold.size(), 1);
        if (restart)
            RestartPages();

        QVERIFY(mouse.Mouse().SetMousePower(true));
        buttons->SlotUpDataButtonUIButton(MouseImage());
        if (!changedBeforeTheSend.isEmpty()) {
            // The send waits for the read to be over; the user is quicker.
            const MacroRecord other = MacroEncoding::Encode("Other", MacroEncoding::StepsOfRows({{"B", 0}}));
            if (changedBeforeTheSend == "macro")
                QVERIFY(SetButtonMacro(3, ButtonBinding{6, 3, 3}, other));
            else
                QVERIFY(SetButtonBinding(3, 1, 3, 0));
            QVERIFY(DeviceLinkState::Settle());
            QCOMPARE(FlashRecord(3), changedBeforeTheSend == "macro" ? Bytes(other) : old);
            QCOMPARE(FlashBinding(3), changedBeforeTheSend == "macro" ? Bytes({6, 3, 3}) : Bytes({1, 3, 0}));
            QCOMPARE(FileContent(MacroNames::FilePath("Mine")), saved);
            QVERIFY(answerer.Dialogs().isEmpty());
            return;
        }
        for (int read = 0; read < 2; ++read) {
            if (read > 0)
                buttons->SlotUpDataButtonUIButton(MouseImage());
            QVERIFY(DeviceLinkState::Settle());
            QCOMPARE(FileContent(MacroNames::FilePath("Mine")), saved);
            const MacroFileRead file = ReadMacroFile("Mine");
            QCOMPARE(FlashRecord(3), Bytes(file.record));
            QCOMPARE(int(uint8_t(FlashBinding(3).at(2))), file.cycle);
            QCOMPARE(MacroNames::List(), QStringList{"Mine"});
            QCOMPARE(Texts(MacroList()), QStringList{"Mine"});
        }
        QVERIFY(answerer.Dialogs().isEmpty());
    }

    // A macro a button plays, renamed while the mouse is off (then edited,
    // or renamed again): back, the button gets the macro under its new name
    // as last saved and shows that name; no file of the old name comes back,
    // and nothing is said. Saved too long for the mouse, the renamed macro
    // leaves the button as it was: the user hears so, and the macro the
    // button plays has its file again.
    void renamedWhileTheMouseWasOff_data()
    {
        QTest::addColumn<QStringList>("steps"); // while the mouse is off, after "rename Mine Yours"
        QTest::addColumn<bool>("restart");
        QTest::addColumn<QString>("plays"); // the macro the button then plays
        QTest::addColumn<bool>("sent");
        QTest::newRow("renamed") << QStringList{} << false << "Yours" << true;
        QTest::newRow("renamed and edited") << QStringList{"edit Yours"} << false << "Yours" << true;
        QTest::newRow("renamed and edited, the program started again")
            << QStringList{"edit Yours"} << true << "Yours" << true;
        QTest::newRow("renamed twice") << QStringList{"rename Yours Ours"} << false << "Ours" << true;
        QTest::newRow("renamed back, then edited")
            << QStringList{"rename Yours Mine", "edit Mine"} << false << "Mine" << true;
        QTest::newRow("renamed, saved too long for the mouse") << QStringList{"lengthen Yours"} << false << "Mine" << false;
    }

    void renamedWhileTheMouseWasOff()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, restart);
        QFETCH(QString, plays);
        QFETCH(bool, sent);
        const QByteArray original = GiveMineToButton4();
        const QByteArray held = FlashRecord(4);
        const ManualTime time;
        QVERIFY(mouse.Mouse().SetMousePower(false));
        TakeStep("rename Mine Yours");
        QCOMPARE(Selector(4)->text(), prefix + "Yours");
        for (const QString &step : steps)
            TakeStep(step);
        if (restart)
            RestartPages();
        // The one macro the user has now, as last saved.
        QCOMPARE(MacroNames::List().size(), 1);
        const QByteArray last = FileContent(MacroNames::FilePath(MacroNames::List().first()));

        QVERIFY(mouse.Mouse().SetMousePower(true));
        ModalAnswerer answerer;
        for (int read = 0; read < 2; ++read) {
            buttons->SlotUpDataButtonUIButton(MouseImage());
            QVERIFY(DeviceLinkState::Settle());
            QCOMPARE(Selector(4)->text(), prefix + plays);
            if (sent) {
                QCOMPARE(FlashRecord(4), Bytes(ReadMacroFile(plays).record));
                QCOMPARE(MacroNames::List(), QStringList{plays});
                QCOMPARE(FileContent(MacroNames::FilePath(plays)), last);
                QVERIFY(answerer.Dialogs().isEmpty());
            } else {
                QCOMPARE(FlashRecord(4), held);
                QCOMPARE(MacroNames::List(), (QStringList{"Mine", "Yours"}));
                QCOMPARE(FileContent(MacroNames::FilePath("Mine")), original);
                QCOMPARE(FileContent(MacroNames::FilePath("Yours")), last);
                QCOMPARE(answerer.Dialogs(), QStringList{"KeyNumberLimit"});
            }
        }
    }

    // A macro renamed while the mouse answers, which takes the new name,
    // then renamed back while it is off: back, the button gets the first
    // name again, and no file of the second comes back.
    void renamedOnlineThenBackOffline()
    {
        const QByteArray original = GiveMineToButton4();
        const ManualTime time;
        TakeStep("rename Mine Yours");
        QVERIFY(DeviceLinkState::Settle());
        QCOMPARE(FlashRecord(4), Bytes(ReadMacroFile("Yours").record));
        QVERIFY(mouse.Mouse().SetMousePower(false));
        TakeStep("rename Yours Mine");
        QVERIFY(mouse.Mouse().SetMousePower(true));
        ModalAnswerer answerer;
        for (int read = 0; read < 2; ++read) {
            buttons->SlotUpDataButtonUIButton(MouseImage());
            QVERIFY(DeviceLinkState::Settle());
            QCOMPARE(Selector(4)->text(), prefix + "Mine");
            QCOMPARE(FlashRecord(4), Bytes(ReadMacroFile("Mine").record));
            QCOMPARE(MacroNames::List(), QStringList{"Mine"});
            QCOMPARE(FileContent(MacroNames::FilePath("Mine")), original);
        }
        QVERIFY(answerer.Dialogs().isEmpty());
    }

    // A macro a button plays, renamed while the mouse is off; back, the
    // button is found holding another macro: given elsewhere before the
    // read (one of the old name, with other events), or between the read
    // and the rename's send. The rename passes it by: the mouse keeps the
    // other macro, which gets its file, and the renamed file stays.
    void renameMeetsAnotherMacro_data()
    {
        QTest::addColumn<QString>("otherName");
        QTest::addColumn<bool>("beforeTheRead");
        QTest::newRow("another macro of the old name, before the read") << "Mine" << true;
        QTest::newRow("another macro, between the read and the send") << "Other" << false;
    }

    void renameMeetsAnotherMacro()
    {
        QFETCH(QString, otherName);
        QFETCH(bool, beforeTheRead);
        const QByteArray original = GiveMineToButton4();
        const ManualTime time;
        QVERIFY(mouse.Mouse().SetMousePower(false));
        TakeStep("rename Mine Yours");
        QVERIFY(mouse.Mouse().SetMousePower(true));
        const MacroRecord other = MacroEncoding::Encode(otherName, MacroEncoding::StepsOfRows({{"B", 0}}));
        ModalAnswerer answerer;
        if (beforeTheRead)
            QVERIFY(SetButtonMacro(4, ButtonBinding{6, 4, 3}, other));
        buttons->SlotUpDataButtonUIButton(MouseImage());
        if (!beforeTheRead)
            QVERIFY(SetButtonMacro(4, ButtonBinding{6, 4, 3}, other));
        QVERIFY(DeviceLinkState::Settle());
        QCOMPARE(FlashRecord(4), Bytes(other));
        buttons->SlotUpDataButtonUIButton(MouseImage());
        QVERIFY(DeviceLinkState::Settle());
        QCOMPARE(FlashRecord(4), Bytes(other));
        QCOMPARE(Selector(4)->text(), prefix + otherName);
        const QByteArray otherFile = FileContent(MacroNames::FilePath(otherName));
        QVERIFY2(otherFile.startsWith("3\n0x05 1 0\n"), otherFile.constData());
        QCOMPARE(FileContent(MacroNames::FilePath("Yours")), original);
        QVERIFY(answerer.Dialogs().isEmpty());
    }

    // A macro a button plays, deleted while the mouse is off: the button
    // shows its default function at once, also when the program starts
    // again and shows the device cache with the mouse still off, and
    // nothing more is said; back, the button gets that default, as the
    // delete asked, and the macro does not come back from the mouse; a
    // macro made anew under the name meanwhile stays the user's and goes to
    // no button. A button set up elsewhere meanwhile keeps what it was
    // given.
    void deletedWhileTheMouseWasOff_data()
    {
        QTest::addColumn<QStringList>("steps"); // while the mouse is off, after "delete Mine"
        QTest::addColumn<bool>("restart");
        QTest::addColumn<bool>("elsewhere");
        QTest::newRow("deleted") << QStringList{} << false << false;
        QTest::newRow("deleted, the program started again") << QStringList{} << true << false;
        QTest::newRow("deleted, made anew with other events")
            << QStringList{"new Mine", "edit Mine"} << false << false;
        QTest::newRow("deleted, made anew, the program started again")
            << QStringList{"new Mine", "edit Mine"} << true << false;
        QTest::newRow("deleted, the button set up elsewhere meanwhile") << QStringList{} << false << true;
    }

    void deletedWhileTheMouseWasOff()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, restart);
        QFETCH(bool, elsewhere);
        WriteMacro("Mine", "3\n0x04 1 0\n10ms\n0x04 1 1\n");
        Pages();
        // What the delete gives the button: its default, which the mouse
        // holds from the factory.
        const QByteArray defaultBinding = FlashBinding(4);
        const QString defaultLabel = Selector(4)->text();
        Assign(4, "Mine");
        QCOMPARE(FlashBinding(4).at(0), char(6));
        // The device cache a start with the mouse off shows.
        DeviceLinkState::Open(DeviceLinkState::Record());
        QVERIFY(WriteDeviceCache(SelectedCacheName(), MouseImage()));
        const ManualTime time;
        QVERIFY(mouse.Mouse().SetMousePower(false));
        TakeStep("delete Mine");
        QCOMPARE(Selector(4)->text(), defaultLabel);
        // A macro made anew is on no button: its save asks nothing of the
        // mouse, and so tells nothing of it being off.
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        for (const QString &step : steps)
            TakeStep(step);
        QCOMPARE(Selector(4)->text(), defaultLabel);
        const QStringList files = MacroNames::List();
        const QByteArray made = steps.isEmpty() ? QByteArray() : FileContent(MacroNames::FilePath("Mine"));
        if (restart) {
            RestartPages();
            QCOMPARE(Selector(4)->text(), defaultLabel);
            // The mouse still off, the pages show the device cache, which
            // has the macro on the button.
            FlashDataMap cached;
            QVERIFY(ReadDeviceCache(SelectedCacheName(), &cached));
            buttons->SlotUpDataButtonUIButton(cached);
            QCoreApplication::processEvents();
            QCOMPARE(Selector(4)->text(), defaultLabel);
            QCOMPARE(MacroNames::List(), files);
        }
        // The page shown again from the image while the mouse is still off
        // (as a language switch shows it): the reset waits, silently.
        buttons->SlotUpDataButtonUIButton(DeviceImageCopy());
        QCoreApplication::processEvents();
        QCOMPARE(Selector(4)->text(), defaultLabel);
        QCOMPARE(offline.size(), 0);

        QVERIFY(mouse.Mouse().SetMousePower(true));
        const MacroRecord other = MacroEncoding::Encode("Other", MacroEncoding::StepsOfRows({{"B", 0}}));
        if (elsewhere)
            QVERIFY(SetButtonMacro(4, ButtonBinding{6, 4, 3}, other));
        ModalAnswerer answerer;
        for (int read = 0; read < 2; ++read) {
            buttons->SlotUpDataButtonUIButton(MouseImage());
            QVERIFY(DeviceLinkState::Settle());
            if (elsewhere) {
                QCOMPARE(FlashRecord(4), Bytes(other));
                QCOMPARE(Selector(4)->text(), prefix + "Other");
                QCOMPARE(MacroNames::List(), QStringList{"Other"});
            } else {
                QCOMPARE(FlashBinding(4), defaultBinding);
                QCOMPARE(Selector(4)->text(), defaultLabel);
                QCOMPARE(MacroNames::List(), files);
                if (!made.isEmpty())
                    QCOMPARE(FileContent(MacroNames::FilePath("Mine")), made);
            }
            QVERIFY(answerer.Dialogs().isEmpty());
        }
    }

    // A delete's reset that the mouse did not take waits for it from before
    // the first write tells the mouse is off: a kill while that notice is
    // open does not bring the deleted macro back.
    void deleteWaitsBeforeItsOfflineNotice()
    {
        WriteMacro("Mine", "3\n0x04 1 0\n10ms\n0x04 1 1\n");
        Pages();
        Assign(4, "Mine");
        MacroRecord held;
        std::memcpy(static_cast<void *>(&held), FlashRecord(4).constData(), sizeof held);
        const QByteArray content = MacroSync::ContentOf(held, uint8_t(FlashBinding(4).at(2)));
        QVERIFY(mouse.Mouse().SetMousePower(false));
        int notices = 0;
        bool waitingAtTheNotice = false;
        const QMetaObject::Connection told =
            connect(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo, this, [&] {
                if (notices++ == 0)
                    waitingAtTheNotice = MacroSync::ResetWaiting(4, "Mine", content);
            });
        TakeStep("delete Mine");
        disconnect(told);
        QVERIFY(notices > 0);
        QVERIFY(waitingAtTheNotice);
    }

    // Delete confirmed while the mouse is off: the macro has left the list
    // (and the page) when the notice that the mouse is off comes up, not
    // only once that notice is answered.
    void deletedMacroLeavesTheListBeforeTheOfflineNotice()
    {
        WriteMacro("Keep", "3\n0x05 1 0\n");
        GiveMineToButton4();
        const ManualTime time;
        QVERIFY(mouse.Mouse().SetMousePower(false));
        // The notice as the main window shows it.
        const QMetaObject::Connection frame = connect(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo, this, [] {
            MouseOffLine notice(nullptr);
            ModalRunner::Run(&notice);
        });
        QStringList listedAtTheNotice;
        ModalAnswerer answerer([&](QDialog *dialog) {
            if (dialog->objectName() == QLatin1String("DeleteConfirm"))
                return ModalAnswerer::Click(QStringLiteral("NewHong"))(dialog);
            if (dialog->objectName() == QLatin1String("MouseOffLine"))
                listedAtTheNotice << Texts(MacroList()).join(',') + " / " + QString::number(EventList()->count());
            return 0;
        });
        Select("Mine");
        QMetaObject::invokeMethod(macros.get(), "on_DeleteHong_clicked");
        disconnect(frame);
        QVERIFY2(!listedAtTheNotice.isEmpty(), qPrintable(answerer.Dialogs().join(',')));
        for (const QString &listed : qAsConst(listedAtTheNotice))
            QCOMPARE(listed, QStringLiteral("Keep / 0"));
        QCOMPARE(Texts(MacroList()), QStringList{"Keep"});
    }

    // A button stops playing its macro (the macro deleted and made anew,
    // another function given through the page, or found by a read), the
    // user saves the macro of that name with other events, then the button
    // is given the old macro again elsewhere: the saved macro is not what
    // the button held, so it is kept beside the mouse's and told, never
    // sent over it.
    void oldMacroBackFromElsewhere_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("otherFunctionRead");
        QTest::newRow("deleted, made anew") << QStringList{"delete Mine", "new Mine", "edit Mine"} << false;
        QTest::newRow("another function given") << QStringList{"function 4", "edit Mine"} << false;
        QTest::newRow("another function found by a read") << QStringList{"edit Mine"} << true;
    }

    void oldMacroBackFromElsewhere()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, otherFunctionRead);
        WriteMacro("Mine", "3\n0x04 1 0\n10ms\n0x04 1 1\n");
        Pages();
        Assign(4, "Mine");
        const QByteArray held = FlashRecord(4);
        const QByteArray heldBinding = FlashBinding(4);
        const ManualTime time;
        if (otherFunctionRead) {
            QVERIFY(SetButtonBinding(4, 1, 4, 0));
            buttons->SlotUpDataButtonUIButton(MouseImage());
        }
        for (const QString &step : steps)
            TakeStep(step);
        QVERIFY(FlashBinding(4).at(0) != char(6));
        const QByteArray saved = FileContent(MacroNames::FilePath("Mine"));
        MacroRecord old;
        std::memcpy(static_cast<void *>(&old), held.constData(), sizeof old);
        QVERIFY(SetButtonMacro(4, ButtonBinding{6, 4, uint8_t(heldBinding.at(2))}, old));
        ModalAnswerer answerer;
        buttons->SlotUpDataButtonUIButton(MouseImage());
        QVERIFY(DeviceLinkState::Settle());
        QCOMPARE(FlashRecord(4), held);
        QCOMPARE(MacroNames::List(), (QStringList{"Mine (2)", "Mine"}));
        QCOMPARE(FileContent(MacroNames::FilePath("Mine (2)")), saved);
        QCOMPARE(answerer.Dialogs(), QStringList{"MacroKept"});
    }

    // Two buttons of a mouse set up elsewhere hold different macros of one
    // name: the file takes the first button's, and the second's is kept
    // under a name of its own, as the user's file is, told in the same
    // notice, whose text holds for what it names. Later reads make no
    // further copy and say nothing.
    void twoMacrosOfOneName_data()
    {
        QTest::addColumn<bool>("usersFile");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QString>("textKey");
        QTest::newRow("the user's file of the name too")
            << true << QStringList{"Mine (2)", "Mine (3)"} << "DialogMacroKeptSeveral";
        QTest::newRow("no file of the name") << false << QStringList{"Mine (2)"} << "DialogMacroKeptOthers";
    }

    void twoMacrosOfOneName()
    {
        QFETCH(bool, usersFile);
        QFETCH(QStringList, kept);
        QFETCH(QString, textKey);
        const QByteArray users("5\n0x1E 1 0\n");
        if (usersFile)
            WriteMacro("Mine", users);
        Pages();
        const FlashDataMap image = TwoMacrosNamedMine();
        ModalAnswerer answerer;
        for (int read = 0; read < 3; ++read) {
            buttons->SlotUpDataButtonUIButton(image);
            QVERIFY(DeviceLinkState::Settle());
            QCOMPARE(MacroNames::List(), kept + QStringList{"Mine"});
            QCOMPARE(FileContent(MacroNames::FilePath("Mine")), QByteArray("1\n0x06 1 0\n"));
            if (usersFile)
                QCOMPARE(FileContent(MacroNames::FilePath("Mine (2)")), users);
            QCOMPARE(FileContent(MacroNames::FilePath(kept.last())), QByteArray("1\n0x07 1 0\n"));
            QCOMPARE(answerer.Dialogs(), QStringList{"MacroKept"});
        }
        const QString told = answerer.Records().first().text;
        QVERIFY2(told.startsWith(KeptNoticeText(textKey, kept)), qPrintable(told));
    }

    // Two reads with nothing between them: the second is a read of its own,
    // whose record takes the file the first wrote, silently.
    void readsOneAfterAnother()
    {
        Pages();
        FlashDataMap image = DeviceImageCopy();
        image.buttonBindings[3] = ButtonBinding{6, 3, 1};
        ModalAnswerer answerer;
        for (const char *key : {"C", "D"}) {
            image.macroRecords[3] = MacroEncoding::Encode("Mine", MacroEncoding::StepsOfRows({{key, 0}}));
            buttons->SlotUpDataButtonUIButton(image);
        }
        QVERIFY(DeviceLinkState::Settle());
        QCOMPARE(MacroNames::List(), QStringList{"Mine"});
        QCOMPARE(FileContent(MacroNames::FilePath("Mine")), QByteArray("1\n0x07 1 0\n"));
        QVERIFY(answerer.Dialogs().isEmpty());
    }

    // A kill may stop the write of a record into its file at any point: the
    // record's content taken down as coming, the file written, the content
    // taken down as written, the button's macro taken down. Whatever record
    // then arrives (the same again, another, the older one from the cache),
    // the program takes its own file for its own: it writes the record
    // there, sends nothing over it, keeps no copy and says nothing.
    void killDuringAWriteFromTheMouse_data()
    {
        QTest::addColumn<int>("done");     // steps of the write done before the kill
        QTest::addColumn<int>("arriving"); // 0 the same record again, 1 another, 2 the older one
        for (int done = 0; done <= 4; ++done) {
            for (int arriving = 0; arriving < 3; ++arriving)
                QTest::addRow("%d steps done, %s arriving", done,
                              arriving == 0   ? "the same"
                              : arriving == 1 ? "another"
                                              : "the older")
                    << done << arriving;
        }
    }

    void killDuringAWriteFromTheMouse()
    {
        QFETCH(int, done);
        QFETCH(int, arriving);
        const auto record = [](const QString &key) {
            return MacroEncoding::Encode("KM2", MacroEncoding::StepsOfRows({{key, 0}}));
        };
        const MacroRecord records[] = {record("D"), record("E"), record("C")};
        const QByteArray files[] = {"3\n0x07 1 0\n", "3\n0x08 1 0\n", "3\n0x06 1 0\n"};
        const ButtonBinding binding{6, 3, 3};
        Pages();
        // The older record, read: its file is the program's.
        QVERIFY(SetButtonMacro(3, binding, records[2]));
        buttons->SlotUpDataButtonUIButton(MouseImage());
        QCOMPARE(FileContent(MacroNames::FilePath("KM2")), files[2]);
        // The write of the new record, cut short.
        const QByteArray content = MacroSync::TextContent(files[0]);
        if (done >= 1)
            QVERIFY(MacroSync::RecordWriteBegins("KM2", content));
        if (done >= 2)
            WriteMacro("KM2", files[0]);
        if (done >= 3)
            MacroSync::RecordWriteEnds("KM2", content, true);
        if (done >= 4)
            MacroSync::ButtonHolds(3, "KM2", MacroSync::ContentOf(records[0], binding.extra));
        RestartPages();

        ModalAnswerer answerer;
        // The new record, then the arriving one, each taken by the mouse
        // (an import) and read.
        for (int index : {0, arriving}) {
            QVERIFY(SetButtonMacro(3, binding, records[index]));
            buttons->SlotUpDataButtonUIButton(MouseImage());
            QVERIFY(DeviceLinkState::Settle());
            QCOMPARE(FlashRecord(3), Bytes(records[index]));
            QCOMPARE(FileContent(MacroNames::FilePath("KM2")), files[index]);
            QCOMPARE(MacroNames::List(), QStringList{"KM2"});
        }
        QVERIFY(answerer.Dialogs().isEmpty());
    }

    // A rename or a delete a kill cut short after its note and before the
    // file changed: either page, built alone at the next start, finishes it
    // before it lists the files (the button page its macro buttons, the
    // macro page its list), and the button holds its macro under its name
    // again.
    void eachPageFinishesACutShortChange_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("action");
        for (const char *page : {"buttons", "macros"}) {
            for (const char *action : {"rename", "delete"})
                QTest::addRow("the %s page, %s", page, action) << page << action;
        }
    }

    void eachPageFinishesACutShortChange()
    {
        QFETCH(QString, page);
        QFETCH(QString, action);
        GiveMineToButton4();
        MacroRecord held;
        std::memcpy(static_cast<void *>(&held), FlashRecord(4).constData(), sizeof held);
        const QByteArray content = MacroSync::ContentOf(held, uint8_t(FlashBinding(4).at(2)));
        macros.reset();
        buttons.reset();
        QVERIFY(action == "rename" ? MacroSync::RenameBegins("Mine", "Yours") : MacroSync::RemovalBegins("Mine"));
        MacroIniStore *store = MacroIniStore::GetInstance();
        QVERIFY(!store->ReadValue("MacroSync", "Pending").isEmpty());
        if (page == "buttons")
            buttons = std::make_unique<Buttoninterface>();
        else
            macros = std::make_unique<Macro>();
        QCOMPARE(store->ReadValue("MacroSync", "Pending"), QString());
        QCOMPARE(MacroSync::RenamedSince(4, "Mine", content), QString());
        QCOMPARE(store->ReadValue("MacroSync", "Button4"), QString::fromLatin1(content) + " Mine");
    }

    // A rename or a delete of the macro a button plays, its writer killed
    // before each of its steps in turn (in a child process, which runs
    // RenameMacroFile or RemoveMacroFile as the macro page does; the kill
    // leaves the button page's part undone), then a start and reads of the
    // mouse: the record follows what the kill left of the file. A file
    // renamed reaches the button under its new name; one not renamed stays
    // on the button. A file removed takes the macro off the button for
    // good; one not removed stays on it. Nothing is copied or told.
    void killedRenameOrDelete_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("rename") << "rename";
        QTest::newRow("delete") << "delete";
    }

    void killedRenameOrDelete()
    {
        QFETCH(QString, action);
        ButtonDefault before;
        int kills = 0;
        for (int step = 1;; ++step) {
            QVERIFY2(step < killStepLimit, "the writer never finishes");
            // Each kill from the same start: the macro folder and Macro.ini
            // anew, "Mine" given to button 4.
            macros.reset();
            buttons.reset();
            for (const QString &name : MacroNames::List())
                QVERIFY(QFile::remove(MacroNames::FilePath(name)));
            const QString store = MacroIniStore::GetInstance()->FilePath();
            QVERIFY(!QFileInfo::exists(store) || QFile::remove(store));
            ReadStoreAnew();
            const QByteArray original = GiveMineToButton4(step == 1 ? &before : nullptr);
            const QByteArray held = FlashRecord(4);
            const QByteArray heldBinding = FlashBinding(4);

            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QString::fromLatin1(killStepVariable), QString::number(step));
            ChildProcess::StartSelf(child, action == "rename" ? killedRenameMode : killedRemovalMode, environment);
            QVERIFY(child.waitForFinished(eventWaitLimitMs));
            const bool killed = child.exitStatus() == QProcess::CrashExit;
            QVERIFY2(killed || child.exitCode() == 0, child.readAllStandardError().constData());
            ReadStoreAnew();
            RestartPages();
            const bool mineStands = QFileInfo::exists(MacroNames::FilePath("Mine"));
            const bool yoursStands = QFileInfo::exists(MacroNames::FilePath("Yours"));
            QVERIFY(killed || (action == "rename" ? yoursStands : !mineStands));
            const QString at = QStringLiteral("killed before step %1").arg(step);
            ModalAnswerer answerer;
            for (int read = 0; read < 2; ++read) {
                buttons->SlotUpDataButtonUIButton(MouseImage());
                QVERIFY(DeviceLinkState::Settle());
                if (action == "rename" && yoursStands) {
                    QVERIFY2(Selector(4)->text() == prefix + "Yours", qPrintable(at));
                    QVERIFY2(FlashRecord(4) == Bytes(ReadMacroFile("Yours").record), qPrintable(at));
                    QVERIFY2(FlashBinding(4) == heldBinding, qPrintable(at));
                    QVERIFY2(MacroNames::List() == QStringList{"Yours"}, qPrintable(at));
                } else if (mineStands) {
                    QVERIFY2(Selector(4)->text() == prefix + "Mine", qPrintable(at));
                    QVERIFY2(FlashRecord(4) == held, qPrintable(at));
                    QVERIFY2(MacroNames::List() == QStringList{"Mine"}, qPrintable(at));
                    QVERIFY2(FileContent(MacroNames::FilePath("Mine")) == original, qPrintable(at));
                } else {
                    QVERIFY2(action == "delete", qPrintable(at));
                    QVERIFY2(FlashBinding(4) == before.binding, qPrintable(at));
                    QVERIFY2(Selector(4)->text() == before.label, qPrintable(at));
                    QVERIFY2(MacroNames::List().isEmpty(), qPrintable(at));
                }
                QVERIFY2(answerer.Dialogs().isEmpty(), qPrintable(at));
            }
            QVERIFY2(MacroIniStore::GetInstance()->ReadValue("MacroSync", "Pending").isEmpty(), qPrintable(at));
            if (!killed)
                break;
            ++kills;
        }
        qInfo("%s: killed before each of its %d steps, the button followed the file each time", qPrintable(action),
              kills);
        QVERIFY(kills > 0);
    }

    // A rename or a delete made while the mouse is off, whose closing note
    // the store refuses once (a disk full at that moment): the file changed
    // all the same, and a new macro made under the old name is never taken
    // for the old file, also after a start. Back, the renamed macro reaches
    // its button and the delete's reset is made; the new macro reaches no
    // button and stays as saved. One refused at the file as well keeps the
    // button's macro. Nothing more is said than the refused file's notice.
    void closingNoteTheStoreRefused_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("fileRefused");
        QTest::addColumn<bool>("restart");
        for (const char *action : {"rename", "delete"}) {
            QTest::addRow("%s, a new macro of the old name", action) << action << false << false;
            QTest::addRow("%s, a new macro of the old name, the program started again", action)
                << action << false << true;
            QTest::addRow("%s refused at the file", action) << action << true << false;
            QTest::addRow("%s refused at the file, the program started again", action) << action << true << true;
        }
    }

    void closingNoteTheStoreRefused()
    {
        QFETCH(QString, action);
        QFETCH(bool, fileRefused);
        QFETCH(bool, restart);
        ButtonDefault before;
        const QByteArray original = GiveMineToButton4(&before);
        const QByteArray held = FlashRecord(4);
        const ManualTime time;
        QVERIFY(mouse.Mouse().SetMousePower(false));
        {
            std::unique_ptr<ReadOnlyFolder> readOnly;
            if (fileRefused)
                readOnly = std::make_unique<ReadOnlyFolder>(MacroNames::Folder());
            // The note that begins the change is taken, the one that closes
            // it refused.
            const SaveFault refused(QStringLiteral("Macro.ini"), 2);
            TakeStep(action == "rename" ? "rename Mine Yours" : "delete Mine");
            QCOMPARE(refused.Failed(), 1);
        }
        QVERIFY(!MacroIniStore::GetInstance()->ReadValue("MacroSync", "Pending").isEmpty());
        QByteArray made;
        if (!fileRefused) {
            TakeStep("new Mine");
            TakeStep("edit Mine");
            made = FileContent(MacroNames::FilePath("Mine"));
            QVERIFY(made != original);
        }
        if (restart)
            RestartPages();

        QVERIFY(mouse.Mouse().SetMousePower(true));
        ModalAnswerer answerer;
        for (int read = 0; read < 2; ++read) {
            buttons->SlotUpDataButtonUIButton(MouseImage());
            QVERIFY(DeviceLinkState::Settle());
            if (fileRefused) {
                QCOMPARE(FlashRecord(4), held);
                QCOMPARE(Selector(4)->text(), prefix + "Mine");
                QCOMPARE(MacroNames::List(), QStringList{"Mine"});
                QCOMPARE(FileContent(MacroNames::FilePath("Mine")), original);
            } else if (action == "rename") {
                QCOMPARE(Selector(4)->text(), prefix + "Yours");
                QCOMPARE(FlashRecord(4), Bytes(ReadMacroFile("Yours").record));
                QCOMPARE(FileContent(MacroNames::FilePath("Yours")), original);
                QCOMPARE(FileContent(MacroNames::FilePath("Mine")), made);
            } else {
                QCOMPARE(FlashBinding(4), before.binding);
                QCOMPARE(Selector(4)->text(), before.label);
                QCOMPARE(FileContent(MacroNames::FilePath("Mine")), made);
            }
            QVERIFY2(answerer.Dialogs().isEmpty(), qPrintable(answerer.Dialogs().join(',')));
        }
        // Finished by the next change of a macro file, or the next start.
        if (restart || !fileRefused)
            QCOMPARE(MacroIniStore::GetInstance()->ReadValue("MacroSync", "Pending"), QString());
    }

    // A delete waiting for the mouse (the button's reset taken down, the
    // file not yet removed when a kill came) whose note of the removal is
    // missing, cut short or unreadable: the file still stands, so the start
    // and the read keep the button's macro, and the note goes.
    void waitingDeleteWithADamagedNote_data()
    {
        QTest::addColumn<QString>("damage");
        for (const char *damage : {"missing", "its kind alone", "cut after the name", "cut after the new name",
                                   "cut inside a fact", "its last field lost", "its name not spelt as bytes",
                                   "an unknown kind", "unreadable"})
            QTest::newRow(damage) << QString::fromLatin1(damage);
    }

    void waitingDeleteWithADamagedNote()
    {
        QFETCH(QString, damage);
        const QByteArray original = GiveMineToButton4();
        const QByteArray held = FlashRecord(4);
        QVERIFY(MacroSync::RemovalBegins("Mine"));
        MacroIniStore *store = MacroIniStore::GetInstance();
        const QString note = store->ReadValue("MacroSync", "Pending");
        QStringList fields = note.split(' ');
        QVERIFY(fields.size() > 4);
        QString damaged;
        if (damage == "its kind alone" || damage == "cut after the name" || damage == "cut after the new name") {
            damaged = fields.mid(0, damage == "its kind alone" ? 1 : damage == "cut after the name" ? 2 : 3).join(' ');
        } else if (damage == "cut inside a fact") {
            const int fact = note.indexOf(':');
            QVERIFY(fact > 0);
            damaged = note.left(fact + 3);
        } else if (damage == "its last field lost") {
            fields.removeLast();
            damaged = fields.join(' ');
        } else if (damage == "its name not spelt as bytes") {
            fields[1] = "Mine";
            damaged = fields.join(' ');
        } else if (damage == "an unknown kind") {
            fields[0] = "erase";
            damaged = fields.join(' ');
        } else if (damage == "unreadable") {
            damaged = "%%%";
        }
        QVERIFY(damaged.isEmpty() ? store->RemoveKey("MacroSync", "Pending")
                                  : store->WriteValue("MacroSync", "Pending", damaged));
        RestartPages();
        ModalAnswerer answerer;
        for (int read = 0; read < 2; ++read) {
            buttons->SlotUpDataButtonUIButton(MouseImage());
            QVERIFY(DeviceLinkState::Settle());
            QCOMPARE(FlashRecord(4), held);
            QCOMPARE(Selector(4)->text(), prefix + "Mine");
            QCOMPARE(MacroNames::List(), QStringList{"Mine"});
            QCOMPARE(FileContent(MacroNames::FilePath("Mine")), original);
            QVERIFY(answerer.Dialogs().isEmpty());
        }
        QCOMPARE(store->ReadValue("MacroSync", "Pending"), QString());
    }

    // A rename or a delete whose note Macro.ini refuses leaves the macro as
    // it was, and the notice names what failed: the note, or the file.
    void refusedRenameOrDeleteNamesWhatFailed_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("textKey");
        QTest::newRow("rename, the note refused") << "rename" << "note" << "DialogMacroRecordNotKept";
        QTest::newRow("rename, the file refused") << "rename" << "file" << "DialogMacroNotRenamed";
        QTest::newRow("delete, the note refused") << "delete" << "note" << "DialogMacroRecordNotKept";
        QTest::newRow("delete, the file refused") << "delete" << "file" << "DialogMacroNotDeleted";
    }

    void refusedRenameOrDeleteNamesWhatFailed()
    {
        QFETCH(QString, action);
        QFETCH(QString, fault);
        QFETCH(QString, textKey);
        const QByteArray original = GiveMineToButton4();
        const QByteArray held = FlashRecord(4);
        Select("Mine");
        ModalAnswerer answerer([](QDialog *dialog) {
            if (auto *question = qobject_cast<QuestionDialog *>(dialog))
                question->enteredName = QStringLiteral("Yours");
            if (dialog->objectName() == QLatin1String("DeleteConfirm"))
                return ModalAnswerer::Click(QStringLiteral("NewHong"))(dialog);
            return 0;
        });
        {
            std::unique_ptr<ReadOnlyFolder> readOnly;
            std::unique_ptr<SaveFault> refused;
            if (fault == "file")
                readOnly = std::make_unique<ReadOnlyFolder>(MacroNames::Folder());
            else
                refused = std::make_unique<SaveFault>(QStringLiteral("Macro.ini"));
            QMetaObject::invokeMethod(macros.get(), action == "rename" ? "RenameMacro" : "on_DeleteHong_clicked");
        }
        QCOMPARE(answerer.Dialogs().last(), "FileNotice");
        QCOMPARE(answerer.Records().last().text, LanguageText(macroTexts, 0, textKey));
        QCOMPARE(MacroNames::List(), QStringList{"Mine"});
        QCOMPARE(FileContent(MacroNames::FilePath("Mine")), original);
        QCOMPARE(Texts(MacroList()), QStringList{"Mine"});
        QCOMPARE(FlashRecord(4), held);
        QCOMPARE(Selector(4)->text(), prefix + "Mine");
    }

    // A record the store could not take down is not written into its file:
    // the user hears the macro was not saved, and the file stays the
    // program's copy of the older record, which an import of that record
    // meets as the same. A record the file refused leaves the file the
    // program's copy still. A program's copy whose mark a kill or a refused
    // store lost is found again by a read finding the file alike.
    void recordTheStoreRefused_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("the store refuses the new record") << "refused";
        QTest::newRow("the file refuses the new record") << "file refused";
        QTest::newRow("the program's copy lost its mark") << "unmarked";
    }

    void recordTheStoreRefused()
    {
        QFETCH(QString, fault);
        const auto record = [](const QString &key) {
            return MacroEncoding::Encode("KM2", MacroEncoding::StepsOfRows({{key, 0}}));
        };
        const ButtonBinding binding{6, 3, 3};
        Pages();
        QVERIFY(SetButtonMacro(3, binding, record("C")));
        buttons->SlotUpDataButtonUIButton(MouseImage());
        QVERIFY(DeviceLinkState::Settle());
        const QByteArray programs = FileContent(MacroNames::FilePath("KM2"));
        QCOMPARE(programs, QByteArray("3\n0x06 1 0\n"));
        if (fault != "unmarked") {
            QVERIFY(SetButtonMacro(3, binding, record("D")));
            {
                ModalAnswerer notSaved;
                const SaveFault refused(fault == "refused" ? QStringLiteral("Macro.ini") : QStringLiteral("KM2.ini"));
                buttons->SlotUpDataButtonUIButton(MouseImage());
                QVERIFY(DeviceLinkState::Settle());
                QCOMPARE(notSaved.Dialogs(), QStringList{"FileNotice"});
            }
            QCOMPARE(FileContent(MacroNames::FilePath("KM2")), programs);
            // The store refused: the earlier version imported again meets
            // the file as the same. The file refused: the next read writes
            // the record into the program's file, silently.
            if (fault == "refused")
                QVERIFY(SetButtonMacro(3, binding, record("C")));
        } else {
            QVERIFY(MacroIniStore::GetInstance()->RemoveKey(
                "MacroSync", "File-" + QString::fromLatin1(QByteArray("KM2").toHex())));
        }
        ModalAnswerer answerer;
        const bool fileRefused = fault == "file refused";
        buttons->SlotUpDataButtonUIButton(MouseImage());
        QVERIFY(DeviceLinkState::Settle());
        QCOMPARE(FlashRecord(3), Bytes(record(fileRefused ? "D" : "C")));
        QCOMPARE(FileContent(MacroNames::FilePath("KM2")), fileRefused ? QByteArray("3\n0x07 1 0\n") : programs);
        // Another version: the program's file takes it, silently.
        QVERIFY(SetButtonMacro(3, binding, record("E")));
        buttons->SlotUpDataButtonUIButton(MouseImage());
        QVERIFY(DeviceLinkState::Settle());
        QCOMPARE(FlashRecord(3), Bytes(record("E")));
        QCOMPARE(FileContent(MacroNames::FilePath("KM2")), QByteArray("3\n0x08 1 0\n"));
        QCOMPARE(MacroNames::List(), QStringList{"KM2"});
        QVERIFY(answerer.Dialogs().isEmpty());
    }

    // Saved while the mouse was off; back, another button holds another
    // macro of the name, given elsewhere: below the saving button or above
    // it, the read comes to one answer. The save reaches its button, the
    // other button keeps its macro, which is kept beside the user's file
    // under a name of its own, and the notice says the mouse holds
    // different macros of one name.
    void offlineSaveMeetsAnotherMacroOfTheName_data()
    {
        QTest::addColumn<int>("other");
        QTest::newRow("the other button below") << 3;
        QTest::newRow("the other button above") << 5;
    }

    void offlineSaveMeetsAnotherMacroOfTheName()
    {
        QFETCH(int, other);
        GiveMineToButton4();
        const ManualTime time;
        QVERIFY(mouse.Mouse().SetMousePower(false));
        TakeStep("edit Mine");
        const QByteArray saved = FileContent(MacroNames::FilePath("Mine"));
        QVERIFY(mouse.Mouse().SetMousePower(true));
        const MacroRecord others = MacroEncoding::Encode("Mine", MacroEncoding::StepsOfRows({{"B", 0}}));
        QVERIFY(SetButtonMacro(other, ButtonBinding{6, uint8_t(other), 1}, others));
        ModalAnswerer answerer;
        for (int read = 0; read < 2; ++read) {
            buttons->SlotUpDataButtonUIButton(MouseImage());
            QVERIFY(DeviceLinkState::Settle());
            QCOMPARE(FileContent(MacroNames::FilePath("Mine")), saved);
            QCOMPARE(FlashRecord(4), Bytes(ReadMacroFile("Mine").record));
            QCOMPARE(FlashRecord(other), Bytes(others));
            QCOMPARE(MacroNames::List(), (QStringList{"Mine (2)", "Mine"}));
            QCOMPARE(FileContent(MacroNames::FilePath("Mine (2)")), QByteArray("1\n0x05 1 0\n"));
            QCOMPARE(answerer.Dialogs(), QStringList{"MacroKept"});
        }
        const QString told = answerer.Records().first().text;
        QVERIFY2(told.startsWith(KeptNoticeText("DialogMacroKeptOthers", {"Mine (2)"})), qPrintable(told));
    }

    // A button's macro, the user's file, was moved elsewhere onto another
    // button with other events, the first button given another function:
    // below or above, the mouse's one macro of the name replaces the user's,
    // which is kept and told as replaced.
    void macroMovedElsewhere_data()
    {
        QTest::addColumn<int>("other");
        QTest::newRow("moved to a button below") << 3;
        QTest::newRow("moved to a button above") << 5;
    }

    void macroMovedElsewhere()
    {
        QFETCH(int, other);
        const QByteArray users = GiveMineToButton4();
        const MacroRecord moved = MacroEncoding::Encode("Mine", MacroEncoding::StepsOfRows({{"B", 0}}));
        QVERIFY(SetButtonBinding(4, 1, 4, 0));
        QVERIFY(SetButtonMacro(other, ButtonBinding{6, uint8_t(other), 1}, moved));
        ModalAnswerer answerer;
        for (int read = 0; read < 2; ++read) {
            buttons->SlotUpDataButtonUIButton(MouseImage());
            QVERIFY(DeviceLinkState::Settle());
            QCOMPARE(FlashRecord(other), Bytes(moved));
            QCOMPARE(FileContent(MacroNames::FilePath("Mine")), QByteArray("1\n0x05 1 0\n"));
            QCOMPARE(FileContent(MacroNames::FilePath("Mine (2)")), users);
            QCOMPARE(MacroNames::List(), (QStringList{"Mine (2)", "Mine"}));
            QCOMPARE(answerer.Dialogs(), QStringList{"MacroKept"});
        }
        const QString told = answerer.Records().first().text;
        QVERIFY2(told.startsWith(KeptNoticeText("DialogMacroKept", {"Mine (2)"})), qPrintable(told));
    }

    // A button whose macro a read kept beside the user's file of its name
    // (another button was given the user's macro under that name by a
    // rename while the mouse was off, with the kept button below or above
    // it; or the mouse held two macros of one name) holds none of the
    // user's: the user's save, rename or delete of the name reaches the
    // user's button alone, and the kept macro stays on its button.
    void keptMacroLeftByTheUsersChanges_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<int>("kept");  // the button whose macro was kept
        QTest::addColumn<int>("users"); // the button holding the user's macro
        QTest::addColumn<QString>("action");
        for (const char *action : {"edit", "rename", "delete"}) {
            QTest::addRow("renamed onto a name given below, then %s", action) << "renamed" << 3 << 4 << action;
            QTest::addRow("renamed onto a name given above, then %s", action) << "renamed" << 5 << 4 << action;
            QTest::addRow("two macros of one name, then %s", action) << "two" << 5 << 4 << action;
        }
    }

    void keptMacroLeftByTheUsersChanges()
    {
        QFETCH(QString, road);
        QFETCH(int, kept);
        QFETCH(int, users);
        QFETCH(QString, action);
        const ManualTime time;
        QString name = "Mine";
        ButtonDefault before;
        if (road == "renamed") {
            GiveMineToButton4(&before);
            QVERIFY(mouse.Mouse().SetMousePower(false));
            TakeStep("rename Mine Yours");
            QVERIFY(mouse.Mouse().SetMousePower(true));
            name = "Yours";
        } else {
            Pages();
            before = ButtonDefault{FlashBinding(users), Selector(users)->text()};
            QVERIFY(SetButtonMacro(users, ButtonBinding{6, uint8_t(users), 1},
                                   MacroEncoding::Encode("Mine", MacroEncoding::StepsOfRows({{"C", 0}}))));
        }
        const MacroRecord others = MacroEncoding::Encode(name, MacroEncoding::StepsOfRows({{"B", 0}}));
        QVERIFY(SetButtonMacro(kept, ButtonBinding{6, uint8_t(kept), 1}, others));
        {
            ModalAnswerer answerer;
            buttons->SlotUpDataButtonUIButton(MouseImage());
            QVERIFY(DeviceLinkState::Settle());
            QCOMPARE(answerer.Dialogs(), QStringList{"MacroKept"});
        }
        QCOMPARE(MacroNames::List(), (QStringList{name + " (2)", name}));
        QCOMPARE(FlashRecord(users), Bytes(ReadMacroFile(name).record));

        if (action == "edit")
            TakeStep("edit " + name);
        else if (action == "rename")
            TakeStep("rename " + name + " Ours");
        else
            TakeStep("delete " + name);
        QVERIFY(DeviceLinkState::Settle());
        ModalAnswerer answerer;
        for (int read = 0; read < 2; ++read) {
            if (read > 0)
                buttons->SlotUpDataButtonUIButton(MouseImage());
            QVERIFY(DeviceLinkState::Settle());
            QCOMPARE(FlashRecord(kept), Bytes(others));
            QCOMPARE(FlashBinding(kept), Bytes({6, kept, 1}));
            QCOMPARE(Selector(kept)->text(), prefix + name);
            if (action == "delete") {
                QCOMPARE(FlashBinding(users), before.binding);
            } else {
                const QString now = action == "rename" ? "Ours" : name;
                QCOMPARE(FlashRecord(users), Bytes(ReadMacroFile(now).record));
                QCOMPARE(Selector(users)->text(), prefix + now);
            }
            QVERIFY2(answerer.Dialogs().isEmpty(), qPrintable(answerer.Dialogs().join(',')));
        }
    }

    // Renamed while the mouse was off (and edited, so that the file plays
    // otherwise than the button) onto a name another button was given
    // elsewhere meanwhile, with other events: the renamed button gets the
    // user's macro, the other button keeps its own, whose events are kept
    // beside the user's file under a name of their own and told.
    void renamedOntoANameGivenElsewhere_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::newRow("renamed") << false;
        QTest::newRow("renamed, then edited") << true;
    }

    void renamedOntoANameGivenElsewhere()
    {
        QFETCH(bool, edited);
        GiveMineToButton4();
        const ManualTime time;
        QVERIFY(mouse.Mouse().SetMousePower(false));
        TakeStep("rename Mine Yours");
        if (edited)
            TakeStep("edit Yours");
        const QByteArray users = FileContent(MacroNames::FilePath("Yours"));
        QVERIFY(mouse.Mouse().SetMousePower(true));
        const MacroRecord others = MacroEncoding::Encode("Yours", MacroEncoding::StepsOfRows({{"B", 0}}));
        QVERIFY(SetButtonMacro(3, ButtonBinding{6, 3, 1}, others));
        ModalAnswerer answerer;
        for (int read = 0; read < 2; ++read) {
            buttons->SlotUpDataButtonUIButton(MouseImage());
            QVERIFY(DeviceLinkState::Settle());
            QCOMPARE(Selector(4)->text(), prefix + "Yours");
            QCOMPARE(FileContent(MacroNames::FilePath("Yours")), users);
            QCOMPARE(FlashRecord(4), Bytes(ReadMacroFile("Yours").record));
            QCOMPARE(FlashRecord(3), Bytes(others));
            QCOMPARE(MacroNames::List(), (QStringList{"Yours (2)", "Yours"}));
            QCOMPARE(FileContent(MacroNames::FilePath("Yours (2)")), QByteArray("1\n0x05 1 0\n"));
            QCOMPARE(answerer.Dialogs(), QStringList{"MacroKept"});
        }
    }

    // A kill between keeping a user's file under a new name and writing the
    // record over it: at the next arrival the copy already made keeps the
    // user's macro, no second copy is made, and the user hears of it in one
    // notice naming it once (the copy waits to be named since before it
    // stood, and the next start names it), whether the arrival comes before
    // the start's notice, while it is open or after it was answered. Told
    // before the start's notice, the arrival says how the copy came about.
    void killAfterTheCopyMakesNoSecond_data()
    {
        QTest::addColumn<QString>("arrival");
        QTest::addColumn<QString>("textKey");
        QTest::newRow("before the start's notice") << "before" << "DialogMacroKept";
        QTest::newRow("while the start's notice is open") << "during" << "DialogMacroKeptSeveral";
        QTest::newRow("after the start's notice") << "after" << "DialogMacroKeptSeveral";
    }

    void killAfterTheCopyMakesNoSecond()
    {
        QFETCH(QString, arrival);
        QFETCH(QString, textKey);
        const QByteArray users("5\n0x1E 1 0\n");
        WriteMacro("Mine", users);
        WriteMacro("Mine (2)", users);
        MacroSync::CopyToTell("Mine (2)");
        FlashDataMap image = DeviceImageCopy();
        image.macroRecords[3] = MacroEncoding::Encode("Mine", MacroEncoding::StepsOfRows({{"C", 0}}));
        image.buttonBindings[3] = ButtonBinding{6, 3, 1};
        bool readInTheNotice = arrival == "during";
        ModalAnswerer answerer([this, &readInTheNotice, &image](QDialog *) {
            if (std::exchange(readInTheNotice, false))
                buttons->SlotUpDataButtonUIButton(image);
            return 0;
        });
        Pages();
        if (arrival == "after")
            QVERIFY(DeviceLinkState::Settle());
        if (arrival != "during")
            buttons->SlotUpDataButtonUIButton(image);
        QVERIFY(DeviceLinkState::Settle());
        QCOMPARE(MacroNames::List(), (QStringList{"Mine (2)", "Mine"}));
        QCOMPARE(FileContent(MacroNames::FilePath("Mine")), QByteArray("1\n0x06 1 0\n"));
        QCOMPARE(FileContent(MacroNames::FilePath("Mine (2)")), users);
        QCOMPARE(answerer.Dialogs(), QStringList{"MacroKept"});
        const QString told = answerer.Records().first().text;
        QVERIFY2(told.count("\"Mine (2)\"") == 1 && told.startsWith(KeptNoticeText(textKey, {"Mine (2)"})),
                 qPrintable(told));
        QCOMPARE(MacroSync::CopiesToTell(), QStringList());
    }

    // A kill after a read kept the user's macro and a second record of its
    // name, and before their notice: the next start names both copies, once.
    // A copy named before a kill stopped it from standing is never named.
    void copiesToldAfterAKillBeforeTheirNotice()
    {
        const QByteArray users("5\n0x1E 1 0\n");
        WriteMacro("Mine", users);
        Pages();
        const FlashDataMap image = TwoMacrosNamedMine();
        MacroSync::CopyToTell("Never (2)");
        ModalAnswerer answerer;
        buttons->SlotUpDataButtonUIButton(image);
        // Killed: the pages go before the notice's turn comes.
        macros.reset();
        buttons.reset();
        QCOMPARE(FileContent(MacroNames::FilePath("Mine (2)")), users);
        QCOMPARE(FileContent(MacroNames::FilePath("Mine (3)")), QByteArray("1\n0x07 1 0\n"));
        QCOMPARE(answerer.Dialogs(), QStringList());

        RestartPages();
        QVERIFY(DeviceLinkState::Settle());
        QCOMPARE(answerer.Dialogs(), QStringList{"MacroKept"});
        const QString told = answerer.Records().first().text;
        QVERIFY2(told.contains("\"Mine (2)\"\n\"Mine (3)\"") && !told.contains("Never"), qPrintable(told));

        RestartPages();
        QVERIFY(DeviceLinkState::Settle());
        QCOMPARE(answerer.Dialogs(), QStringList{"MacroKept"});
        QCOMPARE(MacroSync::CopiesToTell(), QStringList());
    }

    // A kill before the notice of a second record kept beside the first of
    // its name: the next start's read, before that start's notice, serves
    // the copy again, and the one notice says how it came about.
    void secondRecordsCopyToldOnceAfterAKill()
    {
        Pages();
        const FlashDataMap image = TwoMacrosNamedMine();
        ModalAnswerer answerer;
        buttons->SlotUpDataButtonUIButton(image);
        RestartPages();
        buttons->SlotUpDataButtonUIButton(image);
        QVERIFY(DeviceLinkState::Settle());
        QCOMPARE(MacroNames::List(), (QStringList{"Mine (2)", "Mine"}));
        QCOMPARE(answerer.Dialogs(), QStringList{"MacroKept"});
        const QString told = answerer.Records().first().text;
        QVERIFY2(told.startsWith(KeptNoticeText("DialogMacroKeptOthers", {"Mine (2)"})), qPrintable(told));
    }

    // A user's saved macro whose name another macro of the mouse carries,
    // on every road an image of the mouse comes by: the mouse's macro takes
    // the name, the user's file is kept byte for byte under a new one, which
    // one notice tells, saying whose macro took the name.
    void usersMacroKeptBesideTheMouses_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("textKey");
        QTest::newRow("a read of the mouse") << "read" << "DialogMacroKept";
        QTest::newRow("a configuration import") << "import" << "DialogMacroKeptFromImport";
        QTest::newRow("a read after a configuration import") << "read, after an import" << "DialogMacroKept";
        QTest::newRow("the device cache, the mouse off") << "cache" << "DialogMacroKept";
        QTest::newRow("the mouse back, refusing the macro saved meanwhile") << "refused" << "DialogMacroKept";
        QTest::newRow("a read, the file once the mouse's deleted and saved again") << "deleted" << "DialogMacroKept";
    }

    void usersMacroKeptBesideTheMouses()
    {
        QFETCH(QString, road);
        QFETCH(QString, textKey);
        const QByteArray mine("5\n0x1E 1 0\n20ms\n0x1E 1 1\n");
        const MacroRecord theirs = MacroEncoding::Encode("Mine", MacroEncoding::StepsOfRows({{"C", 0}, {"C", 1}}));
        const ButtonBinding theirBinding{6, 3, 255};
        WriteMacro("Mine", mine);
        ManualTime time;
        Pages();
        DeviceLinkState::Open(DeviceLinkState::Record());
        QByteArray kept = mine;
        QByteArray mouseMacro = Bytes(theirs);
        if (road == "deleted") {
            // Once the program's copy of a record of the mouse, then deleted
            // and saved again by the user with other events.
            WriteMacro("Mine", "255\n0x06 1 0\n");
            Assign(3, "Mine");
            buttons->SlotUpDataButtonUIButton(MouseImage());
            QVERIFY(MakeProgramsCopy("Mine"));
            TakeStep("delete Mine");
            WriteMacro("Mine", "255\n0x06 1 0\n");
            kept = "255\n0x06 1 0\n";
        }
        bool toldDuringAWait = false;
        ModalAnswerer answerer([&time, &toldDuringAWait](QDialog *dialog) {
            // The wait notice's waits pass at once.
            if (dialog->objectName() == QLatin1String("UpDataParam"))
                time.Advance(60000);
            const QWidgetList windows = QApplication::topLevelWidgets();
            toldDuringAWait |= dialog->objectName() == QLatin1String("MacroKept")
                               && std::any_of(windows.cbegin(), windows.cend(), [](const QWidget *window) {
                                      return window->objectName() == QLatin1String("UpDataParam")
                                             && window->isVisible();
                                  });
            return 0;
        });
        const auto import = [this](const FlashDataMap &image) {
            QTemporaryDir dir;
            const QString path = dir.filePath("mouse.bin");
            QVERIFY(buttons->ExportConfigFile(path, image));
            UpDataParam notice;
            notice.importPending = true;
            notice.importPath = path;
            notice.StartWaitTimer();
            ModalRunner::Run(&notice);
            QCOMPARE(importResult.load(), 0);
        };
        if (road == "read, after an import")
            import(DeviceImageCopy());
        if (road == "read" || road == "deleted" || road == "read, after an import") {
            // Set up on another computer.
            QVERIFY(SetButtonMacro(3, theirBinding, theirs));
            StartWorkerHandshake();
            QVERIFY(DeviceLinkState::Settle());
        } else if (road == "import") {
            FlashDataMap image = DeviceImageCopy();
            image.macroRecords[3] = theirs;
            image.buttonBindings[3] = theirBinding;
            import(image);
        } else if (road == "cache") {
            FlashDataMap image = DeviceImageCopy();
            image.macroRecords[3] = theirs;
            image.buttonBindings[3] = theirBinding;
            QVERIFY(WriteDeviceCache(SelectedCacheName(), image));
            QVERIFY(mouse.Mouse().SetMousePower(false));
            StartWorkerHandshake();
            QVERIFY(DeviceLinkState::Settle());
        } else if (road == "refused") {
            // Played by the button, read, then edited and saved while the
            // mouse was off; back, it refuses the saved macro.
            Assign(3, "Mine");
            buttons->SlotUpDataButtonUIButton(MouseImage());
            mouseMacro = FlashRecord(3);
            QVERIFY(mouse.Mouse().SetMousePower(false));
            Select("Mine");
            EventList()->addItem(new QListWidgetItem("B", nullptr, 0));
            QMetaObject::invokeMethod(macros.get(), "on_listWidgetKey_itemChanged",
                                      Q_ARG(QListWidgetItem *, EventList()->item(0)));
            QMetaObject::invokeMethod(macros.get(), "on_Save_clicked");
            kept = FileContent(MacroNames::FilePath("Mine"));
            QVERIFY(kept != mine);
            QVERIFY(mouse.Mouse().SetMousePower(true));
            QVERIFY(HidSim_FailNext("ProtocolDataUpdate", 1));
            buttons->SlotUpDataButtonUIButton(MouseImage());
        }
        QVERIFY(DeviceLinkState::Settle());

        QCOMPARE(FileContent(MacroNames::FilePath("Mine (2)")), kept);
        QCOMPARE(Bytes(ReadMacroFile("Mine").record).mid(31), mouseMacro.mid(31));
        if (road != "cache")
            QCOMPARE(FlashRecord(3), mouseMacro);
        QVERIFY(Texts(MacroList()).contains("Mine (2)"));
        QCOMPARE(answerer.Dialogs().count("MacroKept"), 1);
        // Told once the wait the image came in is over, not inside it.
        QVERIFY(!toldDuringAWait);
        const ModalRecord &told = answerer.Records().at(answerer.Dialogs().indexOf("MacroKept"));
        QVERIFY2(told.text.startsWith(KeptNoticeText(textKey, {"Mine (2)"})), qPrintable(told.text));
        if (road == "refused") {
            // The macro on display, saved, shows what its file now holds.
            QStringList lines;
            QVERIFY(ReadMacroFileLines("Mine", lines));
            QStringList rows;
            for (const MacroRow &row : MacroEncoding::RowsOfFileLines(lines.mid(1)))
                rows << row.text;
            QCOMPARE(Texts(EventList()), rows);
        }
    }

    // A file the program wrote from a record, and nobody saved since, takes
    // the mouse's next record of that name silently; so does one that plays
    // alike, and an empty one (a new macro never saved). Renamed, the file
    // is the user's: kept beside the record, and told.
    void mouseCopyFollowsTheMouse_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("kept");
        QTest::newRow("written from the mouse") << "mouse" << false;
        QTest::newRow("written from the mouse, then renamed") << "renamed" << true;
        QTest::newRow("written again by hand, playing alike") << "alike" << false;
        QTest::newRow("a new macro never saved") << "new" << false;
    }

    void mouseCopyFollowsTheMouse()
    {
        QFETCH(QString, before);
        QFETCH(bool, kept);
        QString name = "Mine";
        MacroRecord theirs = MacroEncoding::Encode(name, MacroEncoding::StepsOfRows({{"C", 0}, {"C", 1}}));
        Pages();
        QVERIFY(SetButtonMacro(3, ButtonBinding{6, 3, 255}, theirs));
        const QByteArray first("255\n0x06 1 0\n0ms\n0x06 1 1\n");
        if (before == "new") {
            WriteMacro(name, "");
        } else {
            buttons->SlotUpDataButtonUIButton(MouseImage());
            QCOMPARE(FileContent(MacroNames::FilePath(name)), first);
        }
        if (before == "renamed") {
            TakeStep("rename Mine Yours");
            name = "Yours";
        } else if (before == "alike") {
            WriteMacro(name, "255\n0x06 1 0\n0x06 1 1\n");
        }
        ModalAnswerer answerer;
        theirs = MacroEncoding::Encode(name, MacroEncoding::StepsOfRows({{"D", 0}}));
        QVERIFY(SetButtonMacro(3, ButtonBinding{6, 3, 2}, theirs));
        buttons->SlotUpDataButtonUIButton(MouseImage());
        QVERIFY(DeviceLinkState::Settle());
        QCOMPARE(FileContent(MacroNames::FilePath(name)), QByteArray("2\n0x07 1 0\n"));
        QCOMPARE(MacroNames::List(), kept ? (QStringList{name + " (2)", name}) : QStringList{name});
        QCOMPARE(answerer.Dialogs(), kept ? QStringList{"MacroKept"} : QStringList{});
        if (kept)
            QCOMPARE(FileContent(MacroNames::FilePath(name + " (2)")), first);
    }

    // A file and a record that play alike are the same macro, and the read
    // leaves the file and says nothing: empty events that close a record
    // play nothing, and a cycle value the page cannot show (in the binding
    // or on the file's line) plays as the count the page shows for it.
    void playingAlikeIsTheSameMacro_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("recordEvents"); // the record's first event is the file's key, if it has one
        QTest::addColumn<int>("cycle");        // the binding's
        QTest::newRow("no events, a record of none") << QByteArray("3\n") << 0 << 3;
        QTest::newRow("no events, a record of two empty ones") << QByteArray("3\n") << 2 << 3;
        QTest::newRow("a key, a record closed by an empty event") << QByteArray("3\n0x04 1 0\n") << 2 << 3;
        QTest::newRow("cycle 0 bound, the line 1") << QByteArray("1\n0x04 1 0\n") << 1 << 0;
        QTest::newRow("cycle 251 bound, the line 1") << QByteArray("1\n0x04 1 0\n") << 1 << 251;
        QTest::newRow("cycle 251 bound, the line 251") << QByteArray("251\n0x04 1 0\n") << 1 << 251;
        QTest::newRow("cycle 1 bound, the line 0") << QByteArray("0\n0x04 1 0\n") << 1 << 1;
    }

    void playingAlikeIsTheSameMacro()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, recordEvents);
        QFETCH(int, cycle);
        WriteMacro("Fire", content);
        Pages();
        FlashDataMap image = DeviceImageCopy();
        MacroRecord &record = image.macroRecords[3];
        record = ReadMacroFile("Fire").record;
        record.eventCount = uint8_t(recordEvents);
        image.buttonBindings[3] = ButtonBinding{6, 3, uint8_t(cycle)};
        ModalAnswerer answerer;
        buttons->SlotUpDataButtonUIButton(image);
        QVERIFY(DeviceLinkState::Settle());
        QCOMPARE(FileContent(MacroNames::FilePath("Fire")), content);
        QCOMPARE(MacroNames::List(), QStringList{"Fire"});
        QVERIFY(answerer.Dialogs().isEmpty());
    }

    // The reads of one image tell of every macro kept, in one notice.
    void oneNoticeForARead()
    {
        WriteMacro("Fire", "3\n0x04 1 0\n");
        WriteMacro("Ice", "3\n0x05 1 0\n");
        Pages();
        FlashDataMap image = DeviceImageCopy();
        for (const auto &[button, name] : {std::pair<int, QString>{3, "Fire"}, {5, "Ice"}}) {
            image.macroRecords[button] = MacroEncoding::Encode(name, MacroEncoding::StepsOfRows({{"C", 0}}));
            image.buttonBindings[button] = ButtonBinding{6, uint8_t(button), 1};
        }
        QPoint noticeCentre;
        ModalAnswerer answerer([&noticeCentre](QDialog *dialog) {
            noticeCentre = dialog->geometry().center();
            return 0;
        });
        buttons->SlotUpDataButtonUIButton(image);
        QVERIFY(DeviceLinkState::Settle());
        QCOMPARE(answerer.Dialogs(), QStringList{"MacroKept"});
        // Over the middle of the window, whatever page is shown.
        const QWidget *window = macros->window();
        QVERIFY2((noticeCentre - window->mapToGlobal(window->rect().center())).manhattanLength() <= 2,
                 qPrintable(QString("%1,%2").arg(noticeCentre.x()).arg(noticeCentre.y())));
        QVERIFY2(answerer.Records().first().text.contains("\"Fire (2)\"\n\"Ice (2)\""),
                 qPrintable(answerer.Records().first().text));
        QCOMPARE(FileContent(MacroNames::FilePath("Fire (2)")), QByteArray("3\n0x04 1 0\n"));
        QCOMPARE(FileContent(MacroNames::FilePath("Ice (2)")), QByteArray("3\n0x05 1 0\n"));
    }

    // Rename relabels and renames the records; a cycle-mode save rewrites
    // the extra.
    void renameAndCycleMode()
    {
        WriteMacro(QString(20, 'n'), "3\n0x04 1 0\n");
        Pages();
        Assign(3, QString(20, 'n'));
        Assign(12, QString(20, 'n'));
        const QByteArray events = FlashRecord(3).mid(31);

        PostMsg::GetInstance()->EmitSigMacroRename(QString(20, 'n'), "short");
        for (int button : {3, 12}) {
            QCOMPARE(Selector(button)->text(), prefix + "short");
            QCOMPARE(FlashRecord(button).left(31), QByteArray("\x05short", 6) + QByteArray(25, '\0'));
            QCOMPARE(FlashRecord(button).mid(31), events);
        }

        QVERIFY(WriteMacroFileLine("short", "254"));
        PostMsg::GetInstance()->EmitSigUpDataMacro("short", 1);
        QCOMPARE(FlashBinding(3), Bytes({6, 3, 254}));
        QCOMPARE(FlashBinding(12), Bytes({6, 12, 254}));

    }

    // Deleting a macro gives every button holding it its model's default
    // back: a function, or a key sequence the product data names. Deleted
    // while the mouse is off, the buttons show at once the labels the
    // defaults have once the mouse is back and takes them.
    void deleteRestoresDefaults_data()
    {
        QTest::addColumn<int>("drive");
        QTest::addColumn<QByteArray>("bindings"); // buttons 3, 5 and 12
        QTest::addColumn<bool>("offline");
        QTest::newRow("functions") << 0 << Bytes({1, 8, 0, 2, 1, 0, 0, 0, 0}) << false;
        QTest::newRow("key combination and consumer key") << 1 << Bytes({5, 0, 0, 5, 0, 0, 0, 0, 0}) << false;
        QTest::newRow("functions, the mouse off") << 0 << Bytes({1, 8, 0, 2, 1, 0, 0, 0, 0}) << true;
        QTest::newRow("key combination and consumer key, the mouse off")
            << 1 << Bytes({5, 0, 0, 5, 0, 0, 0, 0, 0}) << true;
    }

    void deleteRestoresDefaults()
    {
        QFETCH(int, drive);
        QFETCH(QByteArray, bindings);
        QFETCH(bool, offline);
        DeviceAllInfo device = DeviceLinkState::Record();
        device.driveIndex = drive;
        DeviceLinkState::Select(device);
        WriteMacro("Fire", "3\n0x04 1 0\n");
        WriteMacro("Ice", "3\n0x05 1 0\n");
        Pages();
        for (int button : {3, 5, 12})
            Assign(button, "Fire");
        Assign(7, "Ice");
        const QByteArray ice = FlashBinding(7);
        Selector(5)->setText(Selector(5)->text() + QChar(0) + QChar(0));
        if (offline) {
            QVERIFY(mouse.Mouse().SetMousePower(false));
            ModalAnswerer answerer;
            PostMsg::GetInstance()->EmitSigDeleteMacroButton(prefix + "Fire");
            // Buttons 3 and 5: the read that gives the reset to the mouse
            // shows only the model's own buttons.
            QStringList shown;
            for (int button : {3, 5})
                shown << Selector(button)->text();
            QVERIFY2(!shown.join(' ').contains(prefix), qPrintable(shown.join(' ')));
            QVERIFY(mouse.Mouse().SetMousePower(true));
            buttons->SlotUpDataButtonUIButton(MouseImage());
            QVERIFY(DeviceLinkState::Settle());
            QStringList taken;
            for (int button : {3, 5})
                taken << Selector(button)->text();
            QCOMPARE(shown, taken);
            QCOMPARE(FlashBinding(3) + FlashBinding(5), bindings.left(6));
        } else {
            PostMsg::GetInstance()->EmitSigDeleteMacroButton(prefix + "Fire");
            QCOMPARE(FlashBinding(3) + FlashBinding(5) + FlashBinding(12), bindings);
        }
        QCOMPARE(FlashBinding(7), ice);
        for (int button = 0; button < ButtonSlots; ++button)
            QVERIFY(!Selector(button)->isChecked());
    }

    // Selecting a button whose label from the mouse carries the name's NUL
    // padding checks its macro's button.
    void paddedLabelFindsItsMacro()
    {
        WriteMacro("Ice", "3\n");
        WriteMacro("Fire", "3\n");
        Pages();
        QVERIFY(SetButtonMacro(2, ButtonBinding{6, 2, 3}, MacroEncoding::Encode("Fire", {})));
        buttons->SlotUpDataButtonUIButton(DeviceImageCopy());
        Selector(2)->setText(prefix + "Fire" + QString(3, QChar(0)));
        Selector(2)->click();
        QVERIFY(MacroButton("Fire")->isChecked());
        QVERIFY(!MacroButton("Ice")->isChecked());
    }

    // A macro on the mouse whose file is gone comes back from its record
    // when the pages refresh from the mouse.
    void macroComesBackFromTheMouse()
    {
        WriteMacro("Fire", "255\n0x04 1 0\n30ms\n0x04 1 1\n");
        Pages();
        Assign(1, "Fire");
        QVERIFY(QFile::remove(MacroNames::FilePath("Fire")));
        buttons->SlotAddMacroButton();
        QVERIFY(!MacroButton("Fire"));

        const FlashDataMap image = MouseImage();
        buttons->SlotUpDataButtonUIButton(image);
        QCOMPARE(FileContent(MacroNames::FilePath("Fire")), QByteArray("255\n0x04 1 0\n30ms\n0x04 1 1\n"));
        QCOMPARE(Texts(MacroList()).count("Fire"), 1);
        QVERIFY(MacroButton("Fire"));
    }

    // The export's bytes and the import of the same file under another name.
    void exportAndImport()
    {
        WriteMacro("Test", "254\n0x04 1 1\n10ms\n");
        Pages();
        Select("Test");
        QTemporaryDir dir;
        const QString path = dir.filePath("out.ini");
        {
            FileNameAnswerer answerer(path);
            QMetaObject::invokeMethod(macros.get(), "ExPortMacro");
            QCOMPARE(answerer.Requests().size(), 1);
            QCOMPARE(answerer.Requests()[0].caption, QString("FileSave"));
            QCOMPARE(answerer.Requests()[0].folder, QString("G:"));
            QCOMPARE(answerer.Requests()[0].filter, QString("File(*.ini)"));
        }
        const QByteArray bytes = FileContent(path);
        QCOMPARE(bytes.left(88).toHex(' '),
                 (Bytes({0, 0, 0, 12}) + "Revoz" + QByteArray(7, 0) + Bytes({0, 0, 0, 48}) + "Test" + QByteArray(44, 0)
                  + Bytes({0, 0, 0, 12}) + "254" + QByteArray(9, 0) + Bytes({0, 0, 0, 2}))
                     .toHex(' '));

        // The same file again clashes with its own name: nothing changes. The
        // notice stands as if it were 110 pixels high: 15 pixels below where
        // the page's other notices stand, at the same x.
        {
            macros->resize(883, 631);
            FileNameAnswerer answerer(path);
            QRect notice;
            ModalAnswerer notices([&notice](QDialog *dialog) {
                notice = dialog->geometry();
                return 0;
            });
            QMetaObject::invokeMethod(macros.get(), "InPortMacro");
            QCOMPARE(notices.Dialogs(), QStringList{"SameMacro"});
            QCOMPARE(Texts(MacroList()), QStringList{"Test"});
            const QPoint corner = macros->mapToGlobal(QPoint(0, 0));
            QCOMPARE(notice.size(), QSize(300, 140));
            QCOMPARE(notice.topLeft(), corner + QPoint((883 - 300) / 2 - 100, (631 - 110) / 2 - 50));
            QCOMPARE(notice.topLeft(), corner + QPoint((883 - 300) / 2 - 100, (631 - 140) / 2 - 50 + 15));
        }
        MacroExportFile::Macro macro;
        QCOMPARE(MacroExportFile::Read(path, macro), MacroExportFile::ReadResult::Whole);
        QVERIFY(MacroExportFile::Write(dir.filePath("copy.ini"), "Copy", macro.modeText, macro.rows));
        {
            const ManualTime time;
            FileNameAnswerer answerer(dir.filePath("copy.ini"));
            QMetaObject::invokeMethod(macros.get(), "InPortMacro");
            QCOMPARE(answerer.Requests()[0].caption, QString("SelectFile"));
        }
        QCOMPARE(Texts(MacroList()), (QStringList{"Test", "Copy"}));
        QCOMPARE(MacroList()->currentItem()->text(), QString("Copy"));
        QCOMPARE(Texts(EventList()), (QStringList{"A", "10ms"}));
        QCOMPARE(FileContent(MacroNames::FilePath("Copy")), QByteArray("254\n0x04 1 1\n10ms\n"));
    }

    // A macro of more key events than a record holds is not bound: the user
    // hears so, and the button keeps its function and record.
    void bindingOverTheLimit_data()
    {
        QTest::addColumn<int>("keys");
        QTest::addColumn<bool>("bound");
        QTest::newRow("70 keys") << 70 << true;
        QTest::newRow("71 keys") << 71 << false;
        QTest::newRow("80 keys") << 80 << false;
    }

    void bindingOverTheLimit()
    {
        QFETCH(int, keys);
        QFETCH(bool, bound);
        WriteMacro("Long", LongMacro(keys));
        Pages();
        const QByteArray before = FlashRecord(1) + FlashBinding(1);
        const QString label = Selector(1)->text();
        ModalAnswerer answerer;
        Assign(1, "Long");
        QCOMPARE(answerer.Dialogs(), bound ? QStringList() : QStringList{"KeyNumberLimit"});
        QCOMPARE(FlashRecord(1) + FlashBinding(1) == before, !bound);
        QCOMPARE(Selector(1)->text(), bound ? prefix + "Long" : label);
    }

    // Saved longer than a record, a macro is not resent to the buttons that
    // hold it (one notice for all of them), and a read of the mouse leaves
    // its file whole.
    void savedOverTheLimit()
    {
        WriteMacro("Long", LongMacro(10));
        WriteMacro("Short", LongMacro(1));
        Pages();
        Assign(1, "Long");
        Assign(12, "Long");
        const QByteArray held = FlashRecord(1) + FlashRecord(12);
        Select("Long");
        EventList()->clear();
        for (int key = 0; key < 80; ++key) {
            EventList()->addItem(new QListWidgetItem("B", nullptr, 0));
            EventList()->addItem(new QListWidgetItem("5ms", nullptr, 0));
        }
        QMetaObject::invokeMethod(macros.get(), "on_listWidgetKey_itemChanged",
                                  Q_ARG(QListWidgetItem *, EventList()->item(0)));
        const ManualTime time;
        ModalAnswerer answerer;
        QMetaObject::invokeMethod(macros.get(), "on_Save_clicked");
        const QByteArray saved = FileContent(MacroNames::FilePath("Long"));
        QCOMPARE(saved.count("0x05 1 0\n"), 80);
        QCOMPARE(answerer.Dialogs(), QStringList{"KeyNumberLimit"});
        QCOMPARE(FlashRecord(1) + FlashRecord(12), held);

        buttons->SlotUpDataButtonUIButton(DeviceImageCopy());
        QCOMPARE(Selector(1)->text(), prefix + "Long");
        QCOMPARE(FileContent(MacroNames::FilePath("Long")), saved);
        QCOMPARE(answerer.Dialogs(), QStringList{"KeyNumberLimit"});

        // The record road refuses such a list itself.
        macros->SlotMacroDownLoadData("Long", 1);
        QCOMPARE(answerer.Dialogs(), (QStringList{"KeyNumberLimit", "KeyNumberLimit"}));
        QCOMPARE(FlashRecord(1) + FlashRecord(12), held);

        // So it does such a file, once another macro is on display.
        Select("Short");
        macros->SlotMacroDownLoadData("Long", 1);
        QCOMPARE(answerer.Dialogs(), (QStringList{"KeyNumberLimit", "KeyNumberLimit", "KeyNumberLimit"}));
        QCOMPARE(FlashRecord(1) + FlashRecord(12), held);
    }

    // A button holds a macro exactly when its label is the prefix and the
    // name: a macro named like a label, and a key combination "1" beside a
    // macro "1", each keep what is theirs through a rename and a resend.
    void labelsNameTheirMacroWhole_data()
    {
        QTest::addColumn<bool>("nameLikeALabel"); // else macro "1" beside key combination "1"
        QTest::addColumn<bool>("rename");         // else a resend after a save
        QTest::newRow("macro named like a label, renamed") << true << true;
        QTest::newRow("macro named like a label, resent") << true << false;
        QTest::newRow("macro 1 beside combination 1, renamed") << false << true;
        QTest::newRow("macro 1 beside combination 1, resent") << false << false;
    }

    void labelsNameTheirMacroWhole()
    {
        QFETCH(bool, nameLikeALabel);
        QFETCH(bool, rename);
        const QString name = nameLikeALabel ? prefix + "1" : QStringLiteral("1");
        WriteMacro(name, "3\n0x04 1 0\n");
        Pages();
        Assign(3, name);
        QCOMPARE(Selector(3)->text(), prefix + name);
        if (!nameLikeALabel) {
            buttons->AssignKeyCombination(2, "1");
            QCOMPARE(Selector(2)->text(), QStringLiteral("1"));
        }
        const QByteArray combination = FlashBinding(2) + FlashRecord(2);
        if (rename) {
            QVERIFY(QFile::rename(MacroNames::FilePath(name), MacroNames::FilePath("jump")));
            PostMsg::GetInstance()->EmitSigMacroRename(name, "jump");
            QCOMPARE(Selector(3)->text(), prefix + "jump");
            QCOMPARE(FlashRecord(3).left(5), QByteArray("\x04jump"));
        } else {
            WriteMacro(name, "3\n0x05 1 0\n");
            const ManualTime time;
            PostMsg::GetInstance()->EmitSigUpDataMacro(name, 0);
            const MacroFileRead file = ReadMacroFile(name);
            QCOMPARE(FlashRecord(3), Bytes(file.record));
            QVERIFY(file.found);
        }
        if (!nameLikeALabel)
            QCOMPARE(Selector(2)->text(), QStringLiteral("1"));
        QCOMPARE(FlashBinding(2) + FlashRecord(2), combination);
    }

    // A read of the mouse while a macro button's notice is open rebuilds the
    // macro buttons; the clicked one is out of the list at once and lives
    // until its click is over.
    void fullReadDuringTheLimitNotice()
    {
        WriteMacro("Fire", "3\n0x04 1 0\n");
        WriteMacro("Long", LongMacro(71));
        Pages();
        Assign(1, "Fire");
        const FlashDataMap image = DeviceImageCopy();
        QPointer<QToolButton> clicked = MacroButton("Long");
        bool aliveDuringTheNotice = false;
        bool outOfTheList = false;
        ModalAnswerer answerer([&](QDialog *) {
            buttons->SlotUpDataButtonUIButton(image);
            aliveDuringTheNotice = !clicked.isNull();
            outOfTheList = !MacroButtons().contains(clicked.data()) && MacroButton("Long");
            return 0;
        });
        Assign(2, "Long");
        QCOMPARE(answerer.Dialogs(), QStringList{"KeyNumberLimit"});
        QVERIFY(aliveDuringTheNotice);
        QVERIFY(outOfTheList);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(clicked.isNull());
        Assign(2, "Fire");
        QCOMPARE(Selector(2)->text(), prefix + "Fire");
    }

    // Export writes the entry the menu was opened on as its file holds it,
    // whatever the page shows and has not saved.
    void exportTheEntryUnderThePointer()
    {
        WriteMacro("A", "5\n0x04 1 0\n");
        WriteMacro("B", "254\n0x05 1 0\n10ms\n0x05 1 1\n");
        Pages();
        Select("A");
        EventList()->addItem(new QListWidgetItem("C", nullptr, 0));
        OnMacros<QSpinBox>("NumberEdit")->setValue(9);
        QTemporaryDir dir;
        const QVector<std::tuple<QString, QString, QStringList>> expected = {
            {"B", "254", {"B+", "10ms", "B-"}}, {"A", "5", {"A+"}}};
        for (const auto &[name, mode, rows] : expected) {
            const QListWidgetItem *entry = MacroList()->findItems(name, Qt::MatchExactly).first();
            emit MacroList()->customContextMenuRequested(MacroList()->visualItemRect(entry).center());
            QMenu *menu = macros->findChildren<QMenu *>().last();
            const QString path = dir.filePath(name + ".ini");
            {
                FileNameAnswerer answerer(path);
                menu->actions().at(0)->trigger();
            }
            menu->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            MacroExportFile::Macro macro;
            QCOMPARE(MacroExportFile::Read(path, macro), MacroExportFile::ReadResult::Whole);
            QCOMPARE(macro.name, name);
            QCOMPARE(macro.modeText, mode);
            QStringList shown;
            for (const MacroExportFile::Row &row : macro.rows)
                shown << (row.text.contains("ms") ? row.text : row.text + (row.type == 1 ? "-" : "+"));
            QCOMPARE(shown, rows);
        }
        QCOMPARE(Texts(EventList()), (QStringList{"A", "C"}));
    }

    // An import shows the imported cycle mode, so that the next Save keeps
    // it; like a load it marks nothing changed.
    void importShowsItsCycleMode_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("count");
        QTest::newRow("until released") << "254" << "ReUntilLoose" << 9;
        QTest::newRow("until any pressed") << "255" << "ReUntilClick" << 9;
        QTest::newRow("until pressed again") << "253" << "ReUntil" << 9;
        QTest::newRow("seven times") << "7" << "ReNumber" << 7;
    }

    void importShowsItsCycleMode()
    {
        QFETCH(QString, mode);
        QFETCH(QString, box);
        QFETCH(int, count);
        WriteMacro("Keep", "9\n");
        Pages();
        Select("Keep");
        QTemporaryDir dir;
        const QString path = dir.filePath("in.ini");
        QVERIFY(MacroExportFile::Write(path, "New", mode, {MacroExportFile::Row{"A", QIcon(), 0}}));
        const ManualTime time;
        {
            FileNameAnswerer answerer(path);
            QMetaObject::invokeMethod(macros.get(), "InPortMacro");
        }
        QVERIFY(OnMacros<QCheckBox>(qPrintable(box))->isChecked());
        QCOMPARE(OnMacros<QSpinBox>("NumberEdit")->value(), count);
        QVERIFY(!OnMacros<QToolButton>("Save")->isEnabled());
        QSignalSpy updates(PostMsg::GetInstance(), &PostMsg::SigUpDataMacro);
        QMetaObject::invokeMethod(macros.get(), "on_Save_clicked");
        QCOMPARE(FileContent(MacroNames::FilePath("New")), mode.toLatin1() + "\n0x04 1 0\n");
        QVERIFY(updates.isEmpty());
    }

    // Imported files that are damaged, wrongly tagged or name no file of the
    // macro folder add nothing and write nothing, and say the file is
    // damaged; the macros already there, their files and the event list
    // shown stay as they were.
    void importRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("row"); // the one row the file holds
        QTest::addColumn<int>("claimed"); // rows the file claims
        QTest::addColumn<QByteArray>("more"); // bytes after that row
        QTest::addColumn<QStringList>("notices");
        const QStringList damaged{"FileNotice"};
        QTest::newRow("parent folders") << "../../x" << "Revoz" << "3" << "A" << 1 << QByteArray() << damaged;
        QTest::newRow("subfolder") << "a/b" << "Revoz" << "3" << "A" << 1 << QByteArray() << damaged;
        QTest::newRow("empty") << "" << "Revoz" << "3" << "A" << 1 << QByteArray() << damaged;
        QTest::newRow("hidden") << ".h" << "Revoz" << "3" << "A" << 1 << QByteArray() << damaged;
        QTest::newRow("wrong tag") << "Fire" << "Other" << "3" << "A" << 1 << QByteArray() << damaged;
        // Another kind of file is damaged, not a clash with the macro there.
        QTest::newRow("wrong tag, name taken") << "Keep" << "Other" << "3" << "A" << 1 << QByteArray() << damaged;
        QTest::newRow("a million rows claimed")
            << "Fire" << "Revoz" << "3" << "A" << 1000000 << QByteArray() << damaged;
        QTest::newRow("a row text of 2 GB claimed")
            << "Fire" << "Revoz" << "3" << "A" << 2 << Bytes({0x7F, 0xFF, 0xFF, 0xFE}) + "A" << damaged;
        // Rows and cycle texts the page could not have made: each would
        // reach the macro file as lines the user never saw.
        QTest::newRow("line break in a delay") << "Fire" << "Revoz" << "3" << "10ms\n0x04 1 0" << 1 << QByteArray()
                                               << damaged;
        QTest::newRow("line end after a delay") << "Fire" << "Revoz" << "3" << "10ms\n" << 1 << QByteArray()
                                                << damaged;
        QTest::newRow("line end after the cycle text") << "Fire" << "Revoz" << "3\n" << "A" << 1 << QByteArray()
                                                       << damaged;
        QTest::newRow("carriage return in a delay") << "Fire" << "Revoz" << "3" << "10ms\r" << 1 << QByteArray()
                                                    << damaged;
        QTest::newRow("line break in the cycle text") << "Fire" << "Revoz" << "3\n0x04 1 0" << "A" << 1
                                                      << QByteArray() << damaged;
        QTest::newRow("line break in a key") << "Fire" << "Revoz" << "3" << "A\n" << 1 << QByteArray() << damaged;
        QTest::newRow("unknown key") << "Fire" << "Revoz" << "3" << "NoSuchKey" << 1 << QByteArray() << damaged;
        QTest::newRow("delay without a number") << "Fire" << "Revoz" << "3" << "fastms" << 1 << QByteArray()
                                                << damaged;
        QTest::newRow("cycle text no number") << "Fire" << "Revoz" << "abc" << "A" << 1 << QByteArray() << damaged;
        QTest::newRow("cycle value 0") << "Fire" << "Revoz" << "0" << "A" << 1 << QByteArray() << damaged;
        QTest::newRow("cycle value 251") << "Fire" << "Revoz" << "251" << "A" << 1 << QByteArray() << damaged;
    }

    void importRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, tag);
        QFETCH(QString, mode);
        QFETCH(QString, row);
        QFETCH(int, claimed);
        QFETCH(QByteArray, more);
        QFETCH(QStringList, notices);
        const QByteArray earlier("3\n0x04 1 0\n10ms\n");
        WriteMacro("Keep", earlier);
        Pages();
        Select("Keep");
        QTemporaryDir dir;
        const QString path = dir.filePath("in.ini");
        QVERIFY(MacroExportFile::Write(path, name, mode, {MacroExportFile::Row{row, QIcon(), 0}}));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        bytes.replace(4, 5, tag.toLatin1());
        bytes.replace(84, 4, Bytes({claimed >> 24, (claimed >> 16) & 0xFF, (claimed >> 8) & 0xFF, claimed & 0xFF}));
        bytes += more;
        file.seek(0);
        file.write(bytes);
        file.close();

        const ManualTime time;
        FileNameAnswerer answerer(path);
        ModalAnswerer shown;
        QMetaObject::invokeMethod(macros.get(), "InPortMacro");
        QCOMPARE(shown.Dialogs(), notices);
        for (const ModalRecord &record : shown.Records())
            QCOMPARE(record.text, LanguageText(macroTexts, 0, "DialogMacroFileDamaged"));
        QCOMPARE(Texts(MacroList()), QStringList{"Keep"});
        QCOMPARE(Texts(EventList()), (QStringList{"A", "10ms"}));
        QCOMPARE(QDir(MacroNames::Folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"Keep.ini"});
        QCOMPARE(FileContent(MacroNames::FilePath("Keep")), earlier);
        QVERIFY(!QFile::exists(MacroNames::Folder() + "/../../x.ini"));
    }

    // In a macro folder the user cannot write, every road that would add,
    // change, rename or remove a macro file tells the user and changes no
    // entry without its file; the files there stay as they were.
    void readOnlyMacroFolder_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QStringList>("entries"); // afterwards; "Keep" was there before
        QTest::newRow("save") << "save" << QStringList{"Keep"};
        QTest::newRow("new") << "new" << QStringList{"Keep"};
        QTest::newRow("import") << "import" << QStringList{"Keep"};
        QTest::newRow("macro from the mouse") << "mouse" << QStringList{"Keep"};
        QTest::newRow("macro from the mouse, the user's kept") << "mouse, kept" << QStringList{"Keep"};
        QTest::newRow("rename") << "rename" << QStringList{"Keep"};
        QTest::newRow("delete") << "delete" << QStringList{"Keep"};
    }

    void readOnlyMacroFolder()
    {
        QFETCH(QString, road);
        QFETCH(QStringList, entries);
        const QByteArray earlier("3\n0x04 1 0\n10ms\n");
        WriteMacro("Keep", earlier);
        Pages();
        Select("Keep");
        QTemporaryDir dir;
        const QString importPath = dir.filePath("in.ini");
        QVERIFY(MacroExportFile::Write(importPath, "Fire", "3", {MacroExportFile::Row{"A", QIcon(), 0}}));
        FlashDataMap image;
        image.macroRecords[2] = MacroEncoding::Encode("Fire", {MacroStep{MacroStep::Key, "A", EventPress, 0}});
        image.buttonBindings[2] = ButtonBinding{6, 2, 3};
        EventList()->item(0)->setText("B");

        const ManualTime time;
        FileNameAnswerer answerer(importPath);
        ModalAnswerer notices([](QDialog *dialog) {
            if (auto *question = qobject_cast<QuestionDialog *>(dialog))
                question->enteredName = QStringLiteral("Fire");
            if (dialog->objectName() == QLatin1String("DeleteConfirm"))
                return ModalAnswerer::Click(QStringLiteral("NewHong"))(dialog);
            return 0;
        });
        QSignalSpy saved(PostMsg::GetInstance(), &PostMsg::SigUpDataMacro);
        QSignalSpy added(PostMsg::GetInstance(), &PostMsg::SigAddMacroButton);
        QSignalSpy renamed(PostMsg::GetInstance(), &PostMsg::SigMacroRename);
        QSignalSpy deleted(PostMsg::GetInstance(), &PostMsg::SigDeleteMacroButton);
        {
            const ReadOnlyFolder readOnly(MacroNames::Folder());
            if (road == "rename")
                QMetaObject::invokeMethod(macros.get(), "RenameMacro");
            else if (road == "delete")
                QMetaObject::invokeMethod(macros.get(), "on_DeleteHong_clicked");
            else
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(road == "mouse, kept" ? "not copied" : "not written"));
            if (road == "save")
                QMetaObject::invokeMethod(macros.get(), "on_Save_clicked");
            else if (road == "new")
                QMetaObject::invokeMethod(macros.get(), "on_NewHong_clicked");
            else if (road == "import")
                QMetaObject::invokeMethod(macros.get(), "InPortMacro");
            else if (road == "mouse")
                macros->SlotButtonToMacro(image, 2);
            else if (road == "mouse, kept") {
                image.macroRecords[2] = MacroEncoding::Encode("Keep", {MacroStep{MacroStep::Key, "A", EventPress, 0}});
                macros->SlotButtonToMacro(image, 2);
            }
            // The mouse's road tells once the refresh is done.
            QCoreApplication::processEvents();
        }
        QVERIFY2(notices.Dialogs().endsWith("FileNotice"), qPrintable(notices.Dialogs().join(',')));
        QCOMPARE(Texts(MacroList()), entries);
        QCOMPARE(QDir(MacroNames::Folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"Keep.ini"});
        QCOMPARE(FileContent(MacroNames::FilePath("Keep")), earlier);
        // No copy stood, so none waits to be named.
        QCOMPARE(MacroSync::CopiesToTell(), QStringList());
        QVERIFY(saved.isEmpty());
        QVERIFY(added.isEmpty());
        QVERIFY(renamed.isEmpty());
        QVERIFY(deleted.isEmpty());
    }

    // A link planted in the macro folder under the name of an imported macro
    // or of one read from the mouse is never written through: the file it
    // leads to keeps its bytes, and no entry is added.
    void linkInTheMacroFolder_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QStringList>("notices");
        QTest::newRow("import") << "import" << QStringList{"SameMacro"};
        QTest::newRow("macro from the mouse") << "mouse" << QStringList{"FileNotice"};
    }

    void linkInTheMacroFolder()
    {
        QFETCH(QString, road);
        QFETCH(QStringList, notices);
        QTemporaryDir dir;
        const QString precious = dir.filePath("precious.txt");
        {
            QFile file(precious);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("keep me\n");
        }
        QVERIFY(QFile::link(precious, MacroNames::Folder() + "/Fire.ini"));
        Pages();
        const QString importPath = dir.filePath("in.ini");
        QVERIFY(MacroExportFile::Write(importPath, "Fire", "3", {MacroExportFile::Row{"A", QIcon(), 0}}));
        FlashDataMap image;
        image.macroRecords[2] = MacroEncoding::Encode("Fire", {MacroStep{MacroStep::Key, "A", EventPress, 0}});
        image.buttonBindings[2] = ButtonBinding{6, 2, 3};

        const ManualTime time;
        FileNameAnswerer answerer(importPath);
        ModalAnswerer shown;
        if (road == "import") {
            QMetaObject::invokeMethod(macros.get(), "InPortMacro");
        } else {
            macros->SlotButtonToMacro(image, 2);
            QCoreApplication::processEvents();
        }
        QCOMPARE(shown.Dialogs(), notices);
        QVERIFY(Texts(MacroList()).isEmpty());
        QCOMPARE(FileContent(precious), QByteArray("keep me\n"));
    }

    // A click on another macro while the import waits leaves the imported
    // file as the import wrote it.
    void importRace()
    {
        WriteMacro("Other", "5\n0x1D 1 0\n");
        Pages();
        QTemporaryDir dir;
        const QString path = dir.filePath("in.ini");
        QVERIFY(MacroExportFile::Write(path, "New", "255",
                                       {MacroExportFile::Row{"B", QIcon(), 0}, MacroExportFile::Row{"B", QIcon(), 1}}));
        const ManualTime time;
        ProgramTimer::SingleShot(100, macros.get(), [this] { Select("Other"); });
        FileNameAnswerer answerer(path);
        QMetaObject::invokeMethod(macros.get(), "InPortMacro");
        QCOMPARE(MacroList()->currentItem()->text(), QString("Other"));
        QCOMPARE(FileContent(MacroNames::FilePath("New")), QByteArray("255\n0x05 1 0\n0x05 1 1\n"));
        QCOMPARE(FileContent(MacroNames::FilePath("Other")), QByteArray("5\n0x1D 1 0\n"));
    }
};

int main(int argc, char **argv)
{
    const QString mode = ChildProcess::Mode();
    if (mode == QLatin1String(killedRenameMode) || mode == QLatin1String(killedRemovalMode))
        return RunKilledWriter(argc, argv, mode);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestMacroDevice test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_macrodevice.moc"
