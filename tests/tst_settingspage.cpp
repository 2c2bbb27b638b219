// The settings page against the simulated library: the autostart box as
// Macro.ini left it, the label slots, the language choice and its silent
// follower, the company line, autostart with its Run value and desktop
// entry, the shared factory reset placed on this page, pairing through the
// frame, and the two links through the launcher.

#include <QTest>

#include "CoreGlobalsScope.h"
#include "DeviceLinkState.h"
#include "EventWait.h"
#include "ModalAnswerer.h"
#include "NamedWidget.h"
#include "ProgramFolder.h"
#include "SandboxHome.h"
#include "SavedVariable.h"
#include "ScopedFlag.h"
#include "SimCallLog.h"
#include "SimWorldScope.h"
#include "buttons/Buttoninterface.h"
#include "core/files/Autostart.h"
#include "core/link/DeviceDataCallback.h"
#include "core/device/DeviceGlobals.h"
#include "core/link/DevicePageHotPlug.h"
#include "core/language/LanguageText.h"
#include "core/files/MacroIniStore.h"
#include "core/device/PostMsg.h"
#include "core/files/UserRegistry.h"
#include "core/device/WorkerStart.h"
#include "platform/Launcher.h"
#include "platform/Registry.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "settings/FormSetting.h"
#include "shell/Dialog.h"
#include "widgets/FactoryReset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

#include <memory>

namespace {

// languageFromTheListIsSilent relies on a key that was never written reading back as an empty
// string.
QString MacroValue(const char *group, const char *key)
{
    return MacroIniStore::GetInstance()->ReadValue(group, key);
}

// A missing value comes back as an invalid QVariant, so the autostart test can tell a removed
// entry from one that holds an empty text.
QVariant RunValue()
{
    return UserRegistry::Instance().ReadValue(Registry::runKey, Autostart::ValueName());
}

// The page's dialogs stand at its centre, 75 px left and 65 px up.
QPoint DialogPlace(const QWidget &page, const QWidget &dialog)
{
    // A top-level dialog's pos() is in screen coordinates, so the page's corner has to be mapped
    // to the screen before the two can be compared.
    const QPoint corner = page.mapToGlobal(QPoint(0, 0));
    // The halves are integer divisions. An 883 by 630 page with a 400 by 240 dialog gives 483 / 2
    // = 241, less 75 = 166 across, and 390 / 2 = 195, less 65 = 130 down, both from the page's
    // corner.
    return corner + QPoint((page.width() - dialog.width()) / 2 - 75, (page.height() - dialog.height()) / 2 - 65);
}

// pairing compares this text with the callback argument in the call log, so it must keep the same
// pointer format as the log.
QString Address(const void *function)
{
    return QString::asprintf("%p", function);
}

// A template because the hot-plug and data callbacks may have different function types; the cast
// turns either into the plain pointer that %p expects.
template <typename Function>
QString CallbackText(Function function)
{
    return Address(reinterpret_cast<const void *>(function));
}

// Stands in for the program's launcher for as long as it lives, keeps every request in order and
// gives one fixed answer. The destructor installs null whatever was there before, so two of these
// must not overlap.
class RecordingLauncher : public Launcher
{
public:
    explicit RecordingLauncher(bool answer) : answer(answer) { Launcher::Replace(this); }
    ~RecordingLauncher() override { Launcher::Replace(nullptr); }
    bool OpenUrl(const QString &url) override
    {
        // Stored before answering, so a request that is answered with false is still on record.
        urls << url;
        return answer;
    }
    bool RunCommandLine(const QString &commandLine) override
    {
        commands << commandLine;
        return answer;
    }
    bool answer;
    QStringList urls;
    QStringList commands;
};

} // namespace

// Qt Test runs each slot once per row of its _data partner. Every test that builds a page declares
// its sandbox or simulated world first, so the page is destroyed while that world still stands.
class TestSettingsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ProgramFolder::UseBuiltWithLanguages(); }
    // Runs after every test and every data row, also after a failed check. A failing QVERIFY or
    // QCOMPARE returns from the test at once, so resets written at a test's end would be skipped.
    void cleanup()
    {
        LanguageState::Reset();
        // resetOnThisPage installs its own maker, which is program-wide and would otherwise still
        // be in place for the tests after it.
        SetFactoryResetWaitNoticeMaker(nullptr);
    }

    void autostartBoxShowsMacroIni_data()
    {
        QTest::addColumn<QString>("stored"); // "missing": no key at all
        QTest::addColumn<bool>("checked");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        // A key that is present but empty is a different case from no key at all, so each has its
        // own row.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("missing") << "missing" << false;
        QTest::newRow("text") << "yes" << false;
    }

    void autostartBoxShowsMacroIni()
    {
        QFETCH(QString, stored);
        QFETCH(bool, checked);
        SandboxHome home;
        if (stored != "missing")
            QVERIFY(MacroIniStore::GetInstance()->WriteValue("AutoStart", "Enable", stored));
        // The value must be stored before this line: the box is checked right after construction,
        // with no event handled in between.
        FormSetting page;
        QCOMPARE(FindNamed<QCheckBox>(&page, "checkBox")->isChecked(), checked);
    }

    // The versions a run or the device list hands over reach the labels, the
    // summary page and the opened device's record; other values change
    // nothing.
    void labelSlots()
    {
        SandboxHome home;
        // Starts from an empty record, so the versions found in it further down can only have come
        // from the slots.
        DeviceLinkState::Select(DeviceAllInfo());
        FormSetting page;
        QSignalSpy versions(PostMsg::GetInstance(), &PostMsg::SigAddVer);
        QSignalSpy marks(PostMsg::GetInstance(), &PostMsg::SigAddUpdate);

        page.SlotLabelText(0, "v2.01");
        page.SlotLabelText(1, "v3.04");
        // Index 2 belongs to neither label. The two labels keep their texts and the spy still
        // counts two signals, not three.
        page.SlotLabelText(2, "v9.99");
        QCOMPARE(FindNamed<QLabel>(&page, "label_5")->text(), QString("v2.01"));
        QCOMPARE(FindNamed<QLabel>(&page, "label_7")->text(), QString("v3.04"));
        QCOMPARE(SelectedDevice().usbVersion, QString("v2.01"));
        QCOMPARE(SelectedDevice().firmwareVersion, QString("v3.04"));
        QCOMPARE(versions.size(), 2);
        // The numbers are crossed: slot index 0, the receiver's version in label_5, is announced
        // as 1, while index 1, the mouse's in label_7, is announced as 0.
        QCOMPARE(versions.at(0), QVariantList({1, "v2.01"}));
        QCOMPARE(versions.at(1), QVariantList({0, "v3.04"}));

        QToolButton *upgrade = FindNamed<QToolButton>(&page, "Receive_2");
        // The second argument is a text, not a bool: "true" sets the update mark and an empty text
        // clears it.
        page.SlotLabelTextB("v1.03", "true");
        QCOMPARE(FindNamed<QLabel>(&page, "label_5")->text(), QString("v1.03"));
        QVERIFY(upgrade->styleSheet().contains("WaitUpdate.png"));
        page.SlotLabelTextB("v1.04", "");
        QVERIFY(upgrade->styleSheet().contains("Confirm.png"));
        // The old picture must be gone from the style sheet, not merely followed by the new one.
        QVERIFY(!upgrade->styleSheet().contains("WaitUpdate.png"));
        // The spy keeps its earlier entries, so these two calls stand at 2 and 3 after the two
        // from SlotLabelText.
        QCOMPARE(versions.at(2), QVariantList({1, "v1.03"}));
        QCOMPARE(versions.at(3), QVariantList({1, "v1.04"}));
        // Two marks for four accepted versions: SlotLabelText announces a version without touching
        // the update mark.
        QCOMPARE(marks.size(), 2);
        QCOMPARE(marks.at(0), QVariantList({1, true}));
        QCOMPARE(marks.at(1), QVariantList({1, false}));
        // The selected device is program-wide and outlives the page, so it is emptied again for
        // the next test.
        DeviceLinkState::Select(DeviceAllInfo());
    }

    void languageChoice_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("another language") << 2;
        QTest::newRow("the one shown") << 0;
    }

    // The user's choice is stored and told to every page and the device
    // list, also when it is the language already shown.
    void languageChoice()
    {
        QFETCH(int, index);
        SandboxHome home;
        FormSetting page;
        QSignalSpy all(PostMsg::GetInstance(), &PostMsg::SigAllLanguage);
        QSignalSpy list(PostMsg::GetInstance(), &PostMsg::SigLanguageSameA);
        QComboBox *box = FindNamed<QComboBox>(&page, "comboBox");
        box->setCurrentIndex(index);
        // QComboBox emits activated only when the user picks an entry, not from setCurrentIndex,
        // so the signal is raised by hand. Index 0 is already shown, so there setCurrentIndex
        // changes nothing and this line alone carries the choice.
        QVERIFY(QMetaObject::invokeMethod(box, "activated", Q_ARG(int, index)));
        QCOMPARE(MacroValue("Language", "Language"), QString::number(index));
        QCOMPARE(languageIndex, index);
        // Exactly one: on the row with index 2 the box's index also changed, and that change must
        // not be announced a second time.
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.first().first().toInt(), index);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().first().toInt(), index);
        QCOMPARE(FindNamed<QLabel>(&page, "label_2")->text(), LanguageText(settingsTexts, index, "Language"));
    }

    // The device list's language box moves this one without a second change.
    void languageFromTheListIsSilent()
    {
        SandboxHome home;
        FormSetting page;
        QSignalSpy all(PostMsg::GetInstance(), &PostMsg::SigAllLanguage);
        QSignalSpy list(PostMsg::GetInstance(), &PostMsg::SigLanguageSameA);
        // The index is checked straight after this call without running the event loop, so the
        // page has to follow within the emit itself.
        PostMsg::GetInstance()->EmitSigLanguageSameB(1);
        QCOMPARE(FindNamed<QComboBox>(&page, "comboBox")->currentIndex(), 1);
        QVERIFY(all.isEmpty());
        QVERIFY(list.isEmpty());
        // Nothing is stored either: following the list moves the box but leaves Macro.ini alone.
        QVERIFY(MacroValue("Language", "Language").isEmpty());
    }

    void companyLine_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("record");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("link");
        // The order is English name, other name, other link, English link. Language 0 therefore
        // shows entries 0 and 3, and languages 1 and 2 both show entries 1 and 2.
        const QStringList full{"Name", "名称", "https://local.example", "https://www.example"};
        QTest::newRow("English") << 0 << full << "Name" << "https://www.example";
        QTest::newRow("Chinese") << 1 << full << "名称" << "https://local.example";
        QTest::newRow("Russian") << 2 << full << "名称" << "https://local.example";
        // With two entries there is no index 3: the name is still shown and the link stays empty,
        // rather than borrowing another entry.
        QTest::newRow("English, short record") << 0 << QStringList{"Name", "名称"} << "Name" << "";
        QTest::newRow("no record") << 1 << QStringList() << "" << "";
    }

    void companyLine()
    {
        QFETCH(int, language);
        QFETCH(QStringList, record);
        QFETCH(QString, line);
        QFETCH(QString, link);
        SandboxHome home;
        // Copied out of the block so that the page is gone and the replaced company record has
        // ended its scope before anything is compared.
        QString shownLine, shownLink;
        {
            const ScopedValue company(companyInfo, record.isEmpty() ? CompanyInfo() : CompanyInfo{record});
            FormSetting page;
            page.SlotAllLanguage(language);
            shownLine = FindNamed<QPushButton>(&page, "pushButton_4")->text();
            shownLink = FindNamed<QPushButton>(&page, "pushButton_3")->text();
        }
        QCOMPARE(shownLine, line);
        QCOMPARE(shownLink, link);
    }

    // The two firmware versions start at one x in every language, clear of
    // both captions.
    void versionsInOneColumn_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Chinese") << 1;
        QTest::newRow("Russian") << 2;
    }

    void versionsInOneColumn()
    {
        QFETCH(int, language);
        SandboxHome home;
        FormSetting page;
        page.SlotAllLanguage(language);
        page.show();
        // Positions are read only once the window is exposed, because a layout need not have
        // placed its labels before that.
        QVERIFY(QTest::qWaitForWindowExposed(&page, eventWaitLimitMs));
        auto *receiver = FindNamed<QLabel>(&page, "label_5");
        auto *mouse = FindNamed<QLabel>(&page, "label_7");
        QCOMPARE(receiver->x(), mouse->x());
        for (const char *name : {"label_4", "label_6"}) {
            auto *caption = FindNamed<QLabel>(&page, name);
            // Measures the text rather than the label, whose width can differ from what it shows.
            // A caption at x 40 with 120 px of text ends at 160, so the versions must start at 161
            // or later.
            const int captionEnd = caption->x() + caption->fontMetrics().horizontalAdvance(caption->text());
            QVERIFY2(captionEnd < receiver->x(), qPrintable(QStringLiteral("%1 \"%2\" ends at %3, the versions start at %4")
                                                              .arg(name, caption->text())
                                                              .arg(captionEnd)
                                                              .arg(receiver->x())));
        }
    }

    void autostart_data()
    {
        QTest::addColumn<QString>("configHome"); // relative to HOME; empty: unset
        QTest::addColumn<QString>("entryFolder");
        QTest::newRow("XDG_CONFIG_HOME set") << "/config" << "/config/autostart";
        QTest::newRow("XDG_CONFIG_HOME unset") << "" << "/.config/autostart";
    }

    // Checked: Macro.ini says 1, the Run value holds the executable with back
    // slashes, and a desktop entry starts the same executable. Unchecked:
    // all three go, also when nothing was there.
    void autostart()
    {
        QFETCH(QString, configHome);
        QFETCH(QString, entryFolder);
        SandboxHome home;
        SavedVariable savedConfigHome("XDG_CONFIG_HOME");
        // The variable is removed, not set to an empty text; the entry is then expected under
        // .config in the home folder.
        if (configHome.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", (home.Home() + configHome).toLocal8Bit());
        const QString entry = home.Home() + entryFolder + "/" + QCoreApplication::applicationName() + ".desktop";
        // The environment must be set up before this call, since the path is expected to follow
        // it.
        QCOMPARE(Autostart::EntryPath(), entry);

        FormSetting page;
        page.show();
        QCheckBox *box = FindNamed<QCheckBox>(&page, "checkBox");
        QVERIFY(!box->isChecked());
        // Clicks near the left edge, on the box and its caption. The default, the widget's centre,
        // can miss both when the widget is wider than its content.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        QVERIFY(box->isChecked());
        QCOMPARE(MacroValue("AutoStart", "Enable"), QString("1"));
        const QString executable = QCoreApplication::applicationFilePath();
        // replace() changes the string it is called on, so it works on a copy; the path with
        // forward slashes is needed again for the Exec line. For example, /opt/app becomes
        // \opt\app.
        QCOMPARE(RunValue().toString(), QString(executable).replace('/', '\\'));
        QVERIFY(!RunValue().toString().contains('/'));
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        file.close();
        QVERIFY(lines.contains("[Desktop Entry]"));
        QVERIFY(lines.contains("Type=Application"));
        // Compares the whole line with the bare path, which holds only while the path has no
        // character that the entry must escape.
        QVERIFY2(lines.contains("Exec=\"" + executable + "\""), qPrintable(lines.join('|')));

        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        QVERIFY(!box->isChecked());
        QCOMPARE(MacroValue("AutoStart", "Enable"), QString("0"));
        // The value itself must be gone, not just emptied.
        QVERIFY(!RunValue().isValid());
        QVERIFY(!QFile::exists(entry));

        // Nothing left to remove: still written as off.
        QVERIFY(Autostart::Set(false));
        QCOMPARE(MacroValue("AutoStart", "Enable"), QString("0"));
    }

    // A path the quoting must protect reaches the entry escaped.
    void autostartEntryQuotesThePath()
    {
        SandboxHome home;
        SavedVariable savedConfigHome("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", (home.Home() + "/config").toLocal8Bit());
        // The executable's path is what it is; its entry must read back as it.
        QVERIFY(Autostart::Set(true));
        QFile file(Autostart::EntryPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        const QString path = QCoreApplication::applicationFilePath();
        QString expected = path;
        // Two layers of escaping: quoting puts a backslash before a special character, and the
        // entry's string format doubles each backslash. So a$b becomes a\\$b, one backslash
        // becomes four, and 50% becomes 50%%. The backslash must be replaced first, or those added
        // for quotes and dollars would be multiplied too.
        expected.replace('\\', "\\\\\\\\").replace('"', "\\\\\"").replace('$', "\\\\$").replace('%', "%%");
        // The closing quote and line end are part of the match, so nothing may follow the path.
        QVERIFY(text.contains("Exec=\"" + expected + "\"\n"));
    }

    void resetOnThisPage_data()
    {
        QTest::addColumn<bool>("online");
        QTest::newRow("online, confirmed") << true;
        QTest::newRow("offline") << false;
    }

    // The shared reset, run from this page: both dialogs placed on it; an
    // offline mouse gets only the offline report.
    void resetOnThisPage()
    {
        QFETCH(bool, online);
        SimWorldScope world;
        DeviceLinkState::Reset();
        // Has to exist before StartWorkerHandshake below.
        Buttoninterface buttons; // the one Worker
        FormSetting page;
        page.setGeometry(150, 120, 883, 630);
        DeviceLinkState::Open(DeviceLinkState::Record());
        StartWorkerHandshake();
        // The handshake finishes while the mouse still has power, so the offline row tests a mouse
        // that was lost after opening, not one that never answered.
        QVERIFY(DeviceLinkState::Settle());
        if (!online)
            QVERIFY(HidSim_SetMousePower("mouse25", false));
        // Drops the calls made while opening, so the count at the end belongs to the reset alone.
        HidSim_ClearCalls();

        // A plain dialog of known size replaces the real wait notice; its object name is what the
        // list of shown dialogs is checked against.
        SetFactoryResetWaitNoticeMaker([] {
            auto *notice = new QDialog;
            notice->setObjectName("UpDataParam");
            notice->resize(400, 240);
            return notice;
        });
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        QList<QPoint> places;
        QList<QPoint> expected;
        // Runs while each dialog is open, the only time its position can be read. The expected
        // place is worked out at the same moment from that dialog's own size.
        ModalAnswerer answerer([&](QDialog *dialog) {
            places << dialog->pos();
            expected << DialogPlace(page, *dialog);
            if (dialog->objectName() == "ContainReset")
                return ModalAnswerer::Click("OK")(dialog);
            // The wait notice gets no click. The device's work is completed while the notice is
            // up, and 0 leaves the closing to the answerer.
            DeviceLinkState::Settle();
            return 0;
        });
        // Called by name, so renaming the slot still compiles but makes invokeMethod return false
        // and fails here.
        QVERIFY(QMetaObject::invokeMethod(&page, "on_Reset_clicked"));
        QVERIFY(DeviceLinkState::Settle());

        if (!online) {
            // No dialog at all, not even the confirmation: the offline signal is the only answer,
            // and no reset command reaches the device.
            QVERIFY(answerer.Records().isEmpty());
            QCOMPARE(offline.size(), 1);
            QCOMPARE(offline.first().first().toInt(), 0);
            QVERIFY(SimCallLog::Calls("UsbServer_SetClearSetting").isEmpty());
            return;
        }
        QCOMPARE(answerer.Dialogs(), QStringList({"ContainReset", "UpDataParam"}));
        QCOMPARE(places, expected);
        QCOMPARE(SimCallLog::Calls("UsbServer_SetClearSetting").size(), 1);
        QVERIFY(!settingsBusy);
    }

    void pairing_data()
    {
        QTest::addColumn<QString>("closedBy"); // empty: the seam closes it
        QTest::newRow("closed from outside") << "";
        QTest::newRow("its close button") << "CloseButton";
    }

    // Through the frame's pairing dialog: however it closed, the device
    // page's hot-plug callback and the data callback are back on the opened
    // device afterwards.
    void pairing()
    {
        QFETCH(QString, closedBy);
        SimWorldScope world;
        DeviceLinkState::Reset();
        Dialog frame;
        FormSetting *page = frame.findChild<FormSetting *>();
        // Stops here if the frame holds no settings page, before the pointer is used.
        QVERIFY(page);
        DeviceLinkState::Open(DeviceLinkState::Record());
        const QString path = DeviceLinkState::Record().path;
        HidSim_ClearCalls();

        // Both branches of the conditional need one type, so the lambda is wrapped in an Action
        // explicitly.
        ModalAnswerer answerer(closedBy.isEmpty() ? ModalAnswerer::Action([](QDialog *) { return 0; })
                                                  : ModalAnswerer::Click(closedBy));
        QTest::mouseClick(FindNamed<QPushButton>(page, "pushButton_2"), Qt::LeftButton);
        QCOMPARE(answerer.Dialogs(), QStringList{"Match"});

        QStringList calls;
        HidSimCall call;
        // The loop ends when the log has no call at index i. The same struct is refilled each
        // round, so what is needed is copied into the list at once.
        for (int i = 0; HidSim_GetCall(i, &call); ++i) {
            const QString callback = SimCallLog::Argument(call, "callback");
            // qstrcmp returns 0 for equal texts, hence the negation. Calls other than these two
            // are left out of the list.
            if (!qstrcmp(call.function, "StartUsbChanged"))
                calls << QString("StartUsbChanged ") + (callback == CallbackText(DevicePageUsbChanged) ? "page" : "other");
            else if (!qstrcmp(call.function, "UsbServerC_Start"))
                calls << "UsbServerC_Start " + QString::fromLatin1(call.path)
                             + (callback == CallbackText(DeviceDataCallback) ? " data" : " other");
        }
        QVERIFY(calls.size() >= 2);
        // Only the last two entries count, since pairing may start its own callbacks earlier.
        // Their order matters: hot-plug first, then data on the opened device's path.
        QCOMPARE(calls.mid(calls.size() - 2),
                 QStringList({"StartUsbChanged page", "UsbServerC_Start " + path + " data"}));
        DeviceLinkState::MarkDevicePageOpen(false);
    }

    void links_data()
    {
        QTest::addColumn<bool>("launched");
        QTest::newRow("launched") << true;
        QTest::newRow("nothing started") << false;
    }

    // The system's mouse settings by their command line, the web address as
    // the link shows it; a launcher that starts nothing leaves the page as it
    // was.
    void links()
    {
        QFETCH(bool, launched);
        SandboxHome home;
        // Installed before the page exists and removed after it is gone, so no click can reach the
        // real desktop.
        RecordingLauncher launcher(launched);
        FormSetting page;
        page.show();
        QTest::mouseClick(FindNamed<QPushButton>(&page, "pushButton"), Qt::LeftButton);
        QPushButton *link = FindNamed<QPushButton>(&page, "pushButton_3");
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(launcher.commands, QStringList{"control.exe /name Microsoft.Mouse"});
        // Compared with the shown text rather than a fixed address. The emptiness check that
        // follows keeps an empty link from passing as a match.
        QCOMPARE(launcher.urls, QStringList{link->text()});
        QVERIFY(!link->text().isEmpty());
        QVERIFY(page.isVisible());
    }

    // The desktop's launcher says when nothing could be started.
    void desktopLauncherReportsFailure()
    {
        // No recording launcher is alive here, so this goes to the desktop's own. An unknown
        // program, an empty command and an empty address must each return false.
        QVERIFY(!Launcher::Instance().RunCommandLine("veltrane-no-such-program --now"));
        QVERIFY(!Launcher::Instance().RunCommandLine(""));
        QVERIFY(!Launcher::Instance().OpenUrl(""));
    }
};

// Supplies main() with the application object that widgets need. The include after it brings in
// the meta-object code, which a Q_OBJECT class declared in a .cpp file requires.
QTEST_MAIN(TestSettingsPage)
#include "tst_settingspage.moc"
