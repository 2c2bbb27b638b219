// The button page following the device: a full image from the device link's
// thread, an import, a cache replay and the defaults; the opened model's
// button count; the debounce choices and their write-back; the profile list;
// the mouse picture; the texts of every language and the labels rebuilt in
// it from the live image or the cache.

#include "CoreGlobalsScope.h"
#include "DeviceLinkState.h"
#include "LanguageMisses.h"
#include "NamedWidget.h"
#include "OpenedButtonPage.h"
#include "ProgramFolder.h"
#include "ScopedFlag.h"
#include "ScratchProgramFolder.h"
#include "SimCallLog.h"

#include "buttons/Buttoninterface.h"
#include "core/files/AppPaths.h"
#include "core/macros/ConsumerUsages.h"
#include "core/device/DeviceGlobals.h"
#include "core/files/DeviceImageCache.h"
#include "core/device/ImageLock.h"
#include "core/macros/KeySequences.h"
#include "core/language/LanguageText.h"
#include "core/device/PostMsg.h"
#include "core/files/UserFolderTree.h"
#include "platform/Display.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <cstring>
#include <memory>

namespace {

// Button index order.
const char *const selectorNames[] = {"FireKey", "RightKey", "BackKey",  "TopMusic", "StartPause", "BackMusic",
                                     "Button7", "Button8",  "Button9",  "Button10", "Button11",   "Button12",
                                     "Button13", "Button14", "Button15", "Button16"};
// The function buttons whose fonts functionFonts() checks; the order carries no meaning.
const char *const firstLevelNames[] = {"LeftKey_3", "RightKey_3", "MidKey", "BackKey_2", "ForWardKey", "DPI_2",
                                       "DPI_3",     "DPI_6",      "DPI_8",  "DPI_5",     "DPI_13",     "DPI_11",
                                       "DPI_4",     "DPI_9",      "DPI_7",  "DPI_12",    "DPI_10"};
constexpr int modelButtons = 6; // KeyNumber of the default mouse's model

// Every button a fire key of its own interval and count.
FlashDataMap NumberedImage()
{
    FlashDataMap image;
    // Each slot gets values of its own, so a record read from the wrong slot shows: button 5 holds
    // kind 4, value 15, extra 5.
    for (int i = 0; i < ButtonSlots; ++i)
        image.buttonBindings[i] = {4, quint8(10 + i), quint8(i)};
    // Chosen to differ from the defaults: these give combo indexes 9, 5 and 3 and a light-off time
    // of 120, the defaults 8, 2, 2 and 60.
    image.debounceTime = 9;
    image.releaseDebounce = 5;
    image.wheelDebounce = 40;
    image.lightOffTime = 12;
    return image;
}

// The model's Config.ini group with KeyNumber replaced (or removed when empty).
bool SetKeyNumber(const ScratchProgramFolder &folder, const QString &keyNumber)
{
    // False when the expected line is missing, so a changed Config.ini fails the case instead of
    // running it with the old count. The file is read as raw bytes, so the line ends must be plain
    // newlines.
    QFile file(folder.Path() + "/usersetting/Config.ini");
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = file.readAll();
    file.close();
    // The newlines on both sides keep the match to the whole line; "KeyNumber=60" does not match.
    const QByteArray line = "\nKeyNumber=6\n";
    if (!text.contains(line))
        return false;
    // replace() changes every matching line, so other groups with six buttons get the new number
    // too. For an empty number the two newlines shrink to one and the line is gone.
    text.replace(line, keyNumber.isEmpty() ? QByteArray("\n") : "\nKeyNumber=" + keyNumber.toLatin1() + "\n");
    // Truncated because the new text may be shorter than the old; a partial write counts as
    // failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

QStringList Texts(const QSignalSpy &spy)
{
    QStringList texts;
    // One entry per emission, taken from its first argument, so the list's length also tells how
    // often the signal came.
    for (const QList<QVariant> &arguments : spy)
        texts << arguments.at(0).toString();
    return texts;
}

} // namespace

// Each case gets a newly opened page on a simulated mouse. It feeds the page an image, a language
// or a profile list through PostMsg or a direct slot call, then checks the widgets, the page's
// three button vectors, the global flags and the mouse's flash.
class TestButtonRefresh : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<OpenedButtonPage> opened;
    // Borrowed from opened, so it must be fetched again after Rebuild() and not be used once
    // opened is reset.
    Buttoninterface *page = nullptr;

    template <typename T = QAbstractButton>
    T *Find(const char *name) const
    {
        return FindNamed<T>(page, name);
    }
    QString Label(int index) const { return Find(selectorNames[index])->text(); }
    QComboBox *Combo(const char *name) const { return Find<QComboBox>(name); }

    // Puts a marker on all sixteen selectors; one that still reads "before" afterwards was not
    // relabelled by the refresh.
    void MarkLabels()
    {
        for (const char *name : selectorNames)
            Find(name)->setText("before");
    }

    // The device link's road: a blocking-queued emit from another thread.
    void RefreshFromDevice(const FlashDataMap &image)
    {
        // The sender waits until the page's slot has run on the GUI thread. Emitting from the GUI
        // thread itself would deadlock on such a connection, hence the other thread.
        DeviceLinkState::OffGuiThread([&] { PostMsg::GetInstance()->EmitSigUpDataLightUIButton(image); });
    }

private slots:
    void initTestCase() { ProgramFolder::UseBuiltWithLanguages(); }

    void init()
    {
        // A scratch folder of an earlier case puts back the default folder.
        ProgramFolder::UseBuilt();
        opened = std::make_unique<OpenedButtonPage>();
        QVERIFY(opened->Started());
        page = opened->Page();
        LanguageState::Reset();
    }

    void cleanup()
    {
        // Undone here and not at the end of the cases, because a failed check returns from a case
        // early while cleanup() still runs.
        DeviceLinkState::MarkOnline(false);
        Display::SetLogicalDpiOverride(0);
        opened.reset();
    }

    // The opened model's KeyNumber bounds the records read and labelled, on
    // each road that reads them; the debounce widgets are set regardless.
    void keyNumberBoundsTheModel_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("keyNumber");
        QTest::addColumn<int>("count");
        // Five numbers on three roads. A missing or negative number gives no records, and 20 is
        // cut to the sixteen slots an image has.
        for (const char *road : {"device", "import", "language"}) {
            QTest::addRow("%s, missing", road) << road << "" << 0;
            QTest::addRow("%s, 6", road) << road << "6" << 6;
            QTest::addRow("%s, 16", road) << road << "16" << 16;
            QTest::addRow("%s, 20", road) << road << "20" << 16;
            QTest::addRow("%s, -3", road) << road << "-3" << 0;
        }
    }

    void keyNumberBoundsTheModel()
    {
        QFETCH(QString, road);
        QFETCH(QString, keyNumber);
        QFETCH(int, count);
        ScratchProgramFolder folder;
        QVERIFY(SetKeyNumber(folder, keyNumber));
        // The page is opened again under the changed Config.ini, and the pointer fetched by init()
        // is replaced with it.
        opened->Rebuild();
        page = opened->Page();
        const FlashDataMap image = NumberedImage();
        if (road == "language") {
            // The labels are rebuilt from the cache of an offline mouse.
            DeviceLinkState::UseCacheNames(DeviceCacheName(7, 25), QString());
            QVERIFY(WriteDeviceCache(SelectedCacheName(), image));
            page->SlotAllLanguage(0);
        } else {
            MarkLabels();
            if (road == "device")
                RefreshFromDevice(image);
            else
                page->SlotUpDataButtonUIB(image);
            // Checked on the two roads that apply an image. The 9 is the image's debounceTime and
            // must arrive even when the count is 0.
            QCOMPARE(Combo("Debunce")->currentIndex(), 9);
        }
        QCOMPARE(page->ButtonKinds().size(), count);
        QCOMPARE(page->ButtonValues().size(), count);
        QCOMPARE(page->ButtonExtras().size(), count);
        for (int i = 0; i < count; ++i) {
            QCOMPARE(page->ButtonKinds().at(i), 4);
            QCOMPARE(page->ButtonValues().at(i), 10 + i);
            QCOMPARE(page->ButtonExtras().at(i), i);
        }
        const QString fireKey = Find("DPI_6")->text();
        // Comparing the two conditions checks both directions: with a KeyNumber of 6, selector 5
        // must show the fire key's text and selector 6 must not.
        for (int i = 0; i < ButtonSlots; ++i)
            QVERIFY2((Label(i) == fireKey) == (i < count), selectorNames[i]);
    }

    // Release and wheel debounce from the image's bytes, their signals
    // blocked; bytes without an item leave the combo without a selection.
    void debounceChoices_data()
    {
        QTest::addColumn<int>("release");
        QTest::addColumn<int>("wheel");
        QTest::addColumn<int>("releaseIndex");
        QTest::addColumn<int>("wheelIndex");
        // The release index equals the milliseconds, 0 to 30. The wheel index is the value divided
        // by 10, less 1: 40 gives 3, and 109 gives 9 because the division drops the rest. 110
        // would give 10, past the last item, and 9 would give -1.
        QTest::newRow("5 ms, 40 ms") << 5 << 40 << 5 << 3;
        QTest::newRow("30 ms, 100 ms") << 30 << 100 << 30 << 9;
        QTest::newRow("0 ms, 109 ms") << 0 << 109 << 0 << 9;
        QTest::newRow("31 ms, 110 ms") << 31 << 110 << -1 << -1;
        QTest::newRow("wheel below 10") << 2 << 9 << 2 << -1;
    }

    void debounceChoices()
    {
        QFETCH(int, release);
        QFETCH(int, wheel);
        QFETCH(int, releaseIndex);
        QFETCH(int, wheelIndex);
        // The spies are set up before the image is applied. An unblocked change of these combos
        // counts as the user's choice and goes to the mouse, so a refresh must not emit it.
        QSignalSpy releaseChanges(Combo("DebunceRelease"), QOverload<int>::of(&QComboBox::currentIndexChanged));
        QSignalSpy wheelChanges(Combo("WheelDebunce"), QOverload<int>::of(&QComboBox::currentIndexChanged));
        FlashDataMap image = NumberedImage();
        image.releaseDebounce = quint8(release);
        image.wheelDebounce = quint8(wheel);
        page->SlotUpDataButtonUIB(image);
        QCOMPARE(Combo("DebunceRelease")->currentIndex(), releaseIndex);
        QCOMPARE(Combo("WheelDebunce")->currentIndex(), wheelIndex);
        QVERIFY(releaseChanges.isEmpty());
        QVERIFY(wheelChanges.isEmpty());
    }

    // The light-off time goes on as code x 10 (60 for the defaults); the
    // guard flags while and after each road; only the device road
    // acknowledges, and it has done so when its emit returns.
    void flagsAndLightOffTime_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<int>("lightOff");
        QTest::addColumn<bool>("acknowledged");
        QTest::newRow("device") << "device" << 120 << true;
        QTest::newRow("import") << "import" << 120 << false;
        QTest::newRow("defaults") << "defaults" << 60 << false;
    }

    void flagsAndLightOffTime()
    {
        QFETCH(QString, road);
        QFETCH(int, lightOff);
        QFETCH(bool, acknowledged);
        // The device road clears the acknowledgement first; the others find none.
        const ScopedFlag refreshedBefore(buttonPageRefreshed, road == QLatin1String("device"));
        // Both start at the opposite of what is expected, so the checks fail if the watched signal
        // never comes.
        bool updatingMeanwhile = false;
        bool refreshedMeanwhile = true;
        QList<int> lightOffTimes;
        // The page emits this signal while it is still applying the image, which lets the lambda
        // sample both flags in the middle of the refresh.
        QMetaObject::Connection watch =
            connect(PostMsg::GetInstance(), &PostMsg::SigLightToFrom, this, [&](int value) {
                lightOffTimes << value;
                updatingMeanwhile = buttonPageUpdating;
                refreshedMeanwhile = buttonPageRefreshed;
            });
        bool refreshedAtReturn = false;
        if (road == "device") {
            DeviceLinkState::OffGuiThread([&] {
                PostMsg::GetInstance()->EmitSigUpDataLightUIButton(NumberedImage());
                // Read on the sending thread straight after the emit, which shows that the
                // acknowledgement is there before the sender goes on, and not just by the time of
                // the checks below.
                refreshedAtReturn = buttonPageRefreshed;
            });
        } else if (road == "import") {
            PostMsg::GetInstance()->EmitSigUpDataButtonUIC(NumberedImage());
        } else {
            DeviceLinkState::OffGuiThread([&] { PostMsg::GetInstance()->EmitSigFormReset(); });
        }
        // The lambda refers to locals of this case, while the connection would last as long as the
        // test object. It is cut before the first check that could return early.
        disconnect(watch);
        // Comparing the whole list also proves that the time was sent exactly once.
        QCOMPARE(lightOffTimes, QList<int>{lightOff});
        QVERIFY(updatingMeanwhile);
        QVERIFY(!refreshedMeanwhile);
        QVERIFY(!buttonPageUpdating);
        QCOMPARE(buttonPageRefreshed.load(), acknowledged);
        QCOMPARE(refreshedAtReturn, acknowledged);
    }

    // The debounce time is written back only when the image applied is the
    // device's own (a dump or an import): a cache replay or the defaults
    // would overwrite the mouse's value.
    void debounceWriteBack_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<int>("written");
        QTest::newRow("live dump") << "device" << 1;
        QTest::newRow("import") << "import" << 1;
        QTest::newRow("cache replay") << "cache" << 0;
        QTest::newRow("defaults") << "defaults" << 0;
    }

    void debounceWriteBack()
    {
        QFETCH(QString, road);
        QFETCH(int, written);
        // Writes are allowed on each road, so a count of 0 means that the page chose not to write
        // and not that a write was refused.
        DeviceLinkState::AllowWrites();
        // The flash byte at 0x06 is the debounce time, as the import row's last check relies on.
        const int mouseValue = OpenedMouseScope::FlashByte(0x06);
        // The page shows another value before: applying the image changes it.
        {
            // The flag marks this change as the page's own filling. Without it the 20 would go to
            // the mouse, and mouseValue would no longer match the flash.
            const ScopedFlag filling(buttonPageUpdating);
            Find<QComboBox>("Debunce")->setCurrentIndex(mouseValue == 20 ? 21 : 20);
        }
        FlashDataMap image = DeviceImageCopy();
        if (road == "import") {
            image.debounceTime = quint8(mouseValue == 3 ? 4 : 3);
            // The live image is made equal to the imported one, which is what makes it the
            // device's own.
            ImageLock().Image() = image;
        } else if (road == "cache") {
            // The live image is left alone here. This row sends the same signal as the live dump,
            // and the differing debounce time is all that sets it apart: with 8 in the mouse, the
            // page gets 3 and must write nothing.
            image.debounceTime = quint8(mouseValue == 3 ? 4 : 3);
        }
        HidSim_ClearCalls();
        if (road == "device" || road == "cache")
            RefreshFromDevice(image);
        else if (road == "import")
            PostMsg::GetInstance()->EmitSigUpDataButtonUIC(image);
        else
            page->SlotFormResetButton();
        QCOMPARE(SimCallLog::Calls("ProtocolDataUpdate").size(), written);
        // The live dump writes back the value the mouse already has, so only the call count
        // reveals that write; the import is the one road that changes the byte.
        QCOMPARE(OpenedMouseScope::FlashByte(0x06), road == "import" ? int(image.debounceTime) : mouseValue);
    }

    // The page model after a refresh holds what the mouse holds, also the
    // key sequences the page gave; the defaults replace it with sixteen
    // entries and leave labels, sensor and debounce memory alone.
    void modelAfterRefreshAndDefaults()
    {
        DeviceLinkState::AllowWrites();
        page->SlotAllLanguage(0);
        // Both assignments reach the mouse's flash, which is read back below to build the image.
        // The refresh therefore works on bytes the page itself caused.
        page->AssignKeyCombination(2, "Ctrl+A");
        page->AssignConsumerKey(3, 0xCD);
        QByteArray flash = SimWorldScope::ParsedFlash(OpenedMouseScope::mouseId);
        FlashDataMap image;
        // FlashDataMap has the layout of the flash, so the bytes are copied over it whole; the
        // parsed flash must not be shorter than the structure.
        std::memcpy(static_cast<void *>(&image), flash.constData(), sizeof image);
        MarkLabels();
        RefreshFromDevice(image);
        QCOMPARE(page->ButtonKinds().size(), modelButtons);
        for (int i = 0; i < modelButtons; ++i) {
            QCOMPARE(page->ButtonKinds().at(i), int(image.buttonBindings[i].kind));
            QCOMPARE(page->ButtonValues().at(i), int(image.buttonBindings[i].value));
            QCOMPARE(page->ButtonExtras().at(i), int(image.buttonBindings[i].extra));
        }
        // A key combination and a consumer key share kind 5, so the kind alone cannot give the two
        // different labels checked next.
        QCOMPARE(page->ButtonKinds().at(2), 5);
        QCOMPARE(page->ButtonKinds().at(3), 5);
        QCOMPARE(Label(2), QString("Ctrl+A"));
        QCOMPARE(Label(3), Find("StartPause_2")->text());
        QCOMPARE(Label(0), Find("LeftKey_3")->text());
        // The first selector past the model's six still carries the marker.
        QCOMPARE(Label(modelButtons), QString("before"));

        // The stacks and the release choice are moved off their default positions first, so that
        // the reset has something visible to change.
        Find<QStackedWidget>("stackedWidget")->setCurrentIndex(1);
        Find<QStackedWidget>("stackedWidget_2")->setCurrentIndex(0);
        Combo("DebunceRelease")->setCurrentIndex(7);
        page->SlotFormResetButton();
        // Read the two lists in pairs: button 10 is kind 4 with value 10. There are sixteen
        // entries whatever the model's button count, and all extras are 0.
        const QVector<int> kinds = {1, 1, 1, 1, 1, 2, 2, 2, 7, 7, 4, 0, 2, 2, 2, 2};
        const QVector<int> values = {1, 2, 4, 8, 16, 1, 2, 3, 0, 0, 10, 0, 1, 1, 1, 1};
        QCOMPARE(page->ButtonKinds(), kinds);
        QCOMPARE(page->ButtonValues(), values);
        QCOMPARE(page->ButtonExtras(), QVector<int>(16, 0));
        // Button 2 is kind 1 in the model by now, yet its label stays: the reset does not rebuild
        // the labels.
        QCOMPARE(Label(2), QString("Ctrl+A"));
        QCOMPARE(Label(modelButtons), QString("before"));
        QCOMPARE(Find<QStackedWidget>("stackedWidget")->currentWidget()->objectName(), QString("page"));
        QCOMPARE(Find<QStackedWidget>("stackedWidget_2")->currentWidget()->objectName(), QString("page_9"));
        QCOMPARE(Combo("Debunce")->currentIndex(), 8);
        QCOMPARE(Combo("DebunceRelease")->currentIndex(), 2);
        // Index 2 of the wheel combo is 30 ms, since its items start at 10 ms and go up in tens.
        QCOMPARE(Combo("WheelDebunce")->currentIndex(), 2);
    }

    void profileList_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("selected");
        QTest::newRow("four, third") << 4 << 2 << true << QStringList{"Profile 1", "Profile 2", "Profile 3", "Profile 4"}
                                     << 2;
        // A count of 0 still leaves one profile to show, here in a disabled box.
        QTest::newRow("request failed") << 0 << 0 << false << QStringList{"Profile 1"} << 0;
        // A negative count empties the list; the selection is then -1 and the reported text is
        // empty. The box stays enabled, because that follows the third argument and not the count.
        QTest::newRow("negative") << -1 << 0 << true << QStringList() << -1;
    }

    void profileList()
    {
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(bool, enabled);
        QFETCH(QStringList, items);
        QFETCH(int, selected);
        page->SlotAllLanguage(0);
        QComboBox *profiles = Combo("ProjectChoose");
        // Old items that must be gone afterwards, which shows that the list is replaced and not
        // extended.
        profiles->addItems({"old 1", "old 2"});
        QSignalSpy reported(PostMsg::GetInstance(), &PostMsg::SigAddConfig);
        DeviceLinkState::OffGuiThread(
            [&] { PostMsg::GetInstance()->EmitSigUpDataConfigUI(count, current, enabled); });
        QStringList shown;
        for (int i = 0; i < profiles->count(); ++i)
            shown << profiles->itemText(i);
        QCOMPARE(shown, items);
        QCOMPARE(profiles->currentIndex(), selected);
        QCOMPARE(profiles->isEnabled(), enabled);
        // Exactly one report is expected, with the text of the selected item.
        QCOMPARE(Texts(reported), QStringList{selected < 0 ? QString() : items.at(selected)});
    }

    void mousePicture()
    {
        PostMsg::GetInstance()->EmitSigMouseIndex(1);
        QCOMPARE(Find<QWidget>("widget")->styleSheet(),
                 "#widget{border:0px;background-position:center;background-repeat:no-repeat;background-image: url("
                     + AppPaths::PictureDir("Buttoninterface") + "mouse1.png);}");
        // The style sheet would compare equal with a missing picture too, so the files themselves
        // are looked for.
        QVERIFY(QFile::exists(AppPaths::PictureDir("Buttoninterface") + "mouse1.png"));
        QVERIFY(QFile::exists(AppPaths::PictureDir("Buttoninterface") + "mouse0.png"));
    }

    // Every text the language sets, in each shipped language: the left and
    // right click are listed first of their four labels, the others last.
    void languageTexts_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Chinese") << 1;
        QTest::newRow("Russian") << 2;
    }

    void languageTexts()
    {
        QFETCH(int, language);
        QSignalSpy reported(PostMsg::GetInstance(), &PostMsg::SigAddConfig);
        // Set so that the empty tool tip checked further down proves that the language change
        // cleared it.
        Find("ImportData")->setToolTip("tip");
        PostMsg::GetInstance()->EmitSigAllLanguage(language);

        // One key can hold several labels, and position picks one, counted from the last listed.
        // In English "0x0100" gives "DPI cycle" at 0, "Scroll up" at 1, "Scroll left" at 2 and
        // "Left button" at 3.
        const auto label = [language](const char *value, int position) {
            return LanguageLabel(keyOptions, language, value, position);
        };
        const auto option = [language](const char *value) { return LanguageText(keyOptions, language, value); };
        const auto key = [language](const char *name) { return LanguageText(keyTexts, language, name); };
        const QList<QPair<const char *, QString>> expected = {
            {"FireKey", label("0x0100", 3)},      {"RightKey", label("0x0200", 3)},
            {"BackKey", label("0x0400", 0)},      {"StartPause", label("0x1000", 0)},
            {"TopMusic", label("0x0800", 0)},     {"BackMusic", label("0x0100", 0)},
            {"Button7", "DPI+"},                  {"Button8", "DPI-"},
            {"Button9", label("0x0100", 0)},      {"Button16", label("0x0100", 0)},
            {"VolumeUp_8", label("0x0100", 0)},   {"LeftKey_3", label("0x0100", 3)},
            {"RightKey_3", label("0x0200", 3)},   {"MidKey", label("0x0400", 0)},
            {"BackKey_2", label("0x0800", 0)},    {"ForWardKey", label("0x1000", 0)},
            {"DPI_2", option("7")},               {"DPI_6", option("4")},
            {"DPI_8", option("5")},               {"DPI_5", option("0")},
            {"DPI_13", option("B")},              {"DPI_11", option("3")},
            {"DPI_10", option("6")},              {"DPI_7", option("2")},
            {"DPI_12", option("1005")},           {"VolumeUp_2", label("0x0100", 2)},
            {"VolumeDown_2", label("0x0200", 2)}, {"VolumeUp_14", label("0x0100", 1)},
            {"VolumeDown_14", label("0x0200", 1)}, {"ImportData", key("Import")},
            {"OutputData", key("Export")},
        };
        for (const auto &row : expected) {
            // A key missing from the language file would give an empty text on both sides, and the
            // comparison alone would pass.
            QVERIFY2(!row.second.isEmpty(), row.first);
            // The text is read as a property, so one lookup as QWidget serves whatever class the
            // row's widget has.
            QCOMPARE(Find<QWidget>(row.first)->property("text").toString(), row.second);
        }
        // Walks the program's own table, so a usage added there is checked here without a new row.
        for (const ConsumerUsage &usage : consumerUsages) {
            QVERIFY2(!option(usage.languageKey).isEmpty(), usage.languageKey);
            QCOMPARE(Find(usage.functionButton)->text(), option(usage.languageKey));
        }
        const QList<QPair<const char *, const char *>> labels = {
            {"label_3", "KeyDebounceTime"}, {"label_4", "ButtonDown"}, {"label_5", "ButtonUp"},
            {"label_6", "RollerDebounceTime"}};
        for (const auto &row : labels)
            QCOMPARE(Find<QLabel>(row.first)->text(), key(row.second));
        QVERIFY(Find("ImportData")->toolTip().isEmpty());
        QCOMPARE(Combo("Debunce")->itemText(30), QString("30ms"));
        QCOMPARE(Combo("DebunceRelease")->itemText(0), QString("0ms"));
        QCOMPARE(Combo("DebunceRelease")->itemText(30), QString("30ms"));
        QCOMPARE(Combo("WheelDebunce")->itemText(0), QString("10ms"));
        QCOMPARE(Combo("WheelDebunce")->itemText(9), QString("100ms"));
        // One language change reports the profile text once.
        QCOMPARE(reported.size(), 1);

        // The table above takes its texts from the same lookup as the page, so a wrong position
        // could agree with itself. Fixed words rule that out for one language.
        if (language == 0) {
            // The positions as the English file lists them.
            QCOMPARE(Find("FireKey")->text(), QString("Left button"));
            QCOMPARE(Find("BackMusic")->text(), QString("DPI cycle"));
            QCOMPARE(Find("VolumeUp_2")->text(), QString("Scroll left"));
            QCOMPARE(Find("VolumeUp_14")->text(), QString("Scroll up"));
        }
    }

    // The first call leaves the 9-point font for the start-up pass to scale;
    // later calls scale it themselves.
    void functionFonts()
    {
        Display::SetLogicalDpiOverride(144);
        // The order matters: the first pass expects the unscaled 9 points, the second 9 x 96 / 144
        // = 6.
        for (qreal points : {9.0, 6.0}) {
            page->SlotAllLanguage(0);
            for (const char *name : firstLevelNames) {
                const QFont font = Find(name)->font();
                QCOMPARE(font.family(), QString::fromUtf8("微软雅黑"));
                // 96 / 144 is taken in single precision.
                QVERIFY2(qAbs(font.pointSizeF() - points) < 1e-3, name);
            }
        }
    }

    // The profile label without every "1" is the prefix of the numbers.
    void profilePrefix_data()
    {
        QTest::addColumn<QString>("profileLabel");
        QTest::addColumn<QString>("third");
        QTest::newRow("word, space, 1") << "Profile 1" << "Profile 3";
        // Without its 1s "P1x1" leaves "Px", and the third item adds its number: "Px3".
        QTest::newRow("every 1 removed") << "P1x1" << "Px3";
        QTest::newRow("no 1") << "Config" << "Config3";
        QTest::newRow("none") << "" << "3";
    }

    void profilePrefix()
    {
        QFETCH(QString, profileLabel);
        QFETCH(QString, third);
        // A reference into the global language table, so the edit reaches the page's lookup. The
        // copy taken next puts the table back.
        LanguageMap &english = profileOptions[0];
        const LanguageMap saved = english;
        english.remove("0");
        if (!profileLabel.isEmpty())
            english.insert("0", profileLabel);
        {
            // The row without a label has the language lack its key.
            const LanguageMisses::Expected labelRemoved;
            page->SlotAllLanguage(0);
        }
        // Restored before the check that may return early. The list built next must therefore use
        // the prefix the page took over in SlotAllLanguage, as the table no longer holds the
        // edited label.
        english = saved;
        page->SlotUpDataConfigUI(4, 2, true);
        QCOMPARE(Combo("ProjectChoose")->itemText(2), third);
    }

    // The labels follow the language from the live image when the mouse is
    // online and was read into it, else from the cache; without a readable
    // cache only the fixed texts change and the profile items keep their
    // words.
    void labelsRebuiltInTheLanguage_data()
    {
        QTest::addColumn<QString>("cache"); // "none", "short", "good"
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("source"); // "none", "live", "cache"
        QTest::newRow("no cache") << "none" << false << false << "none";
        QTest::newRow("cache too short") << "short" << false << false << "none";
        // This row was read but is offline, the last one is online but not read; both fall back to
        // the cache, so the live image needs both conditions.
        QTest::newRow("offline, cache") << "good" << false << true << "cache";
        QTest::newRow("online, live image") << "good" << true << true << "live";
        QTest::newRow("online, not read yet") << "good" << true << false << "cache";
    }

    void labelsRebuiltInTheLanguage()
    {
        QFETCH(QString, cache);
        QFETCH(bool, online);
        QFETCH(bool, read);
        QFETCH(QString, source);
        // The live and the cached image give button 1 different functions, so its label tells
        // which of them was used.
        FlashDataMap live;
        live.buttonBindings[1] = {11, 2, 0}; // scroll down
        live.buttonBindings[7] = {3, 1, 0};  // beyond the model's six
        FlashDataMap cached;
        cached.buttonBindings[1] = {1, 16, 0}; // forward
        ImageLock().Image() = live;
        DeviceLinkState::MarkOnline(online);
        DeviceLinkState::UseCacheNames(DeviceCacheName(7, 25), read ? DeviceCacheName(7, 25) : QString());
        if (cache == "good") {
            QVERIFY(WriteDeviceCache(SelectedCacheName(), cached));
        } else if (cache == "short") {
            QFile file(DeviceCachePath(SelectedCacheName()));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // 0x28DC is 10460, the length of a whole image, but only two bytes follow it. The file
            // exists and begins plausibly, and still must count as unreadable.
            QVERIFY(file.write(QByteArray::fromHex("000028DC0102")) == 6);
        }
        page->SlotAllLanguage(0);
        // Built in English with the fourth profile selected, so that the change to Russian shows
        // whether the items are reworded and the selection stays.
        page->SlotUpDataConfigUI(4, 3, true);

        page->SlotAllLanguage(2);
        const QString scrollDown = LanguageLabel(keyOptions, 2, "0x0200", 1);
        const QString forward = LanguageLabel(keyOptions, 2, "0x1000", 0);
        const QString fixed = LanguageLabel(keyOptions, 2, "0x0200", 3);
        // Three different texts for the three outcomes: scroll down from the live image, forward
        // from the cache, and the fixed right click when neither can be used.
        QCOMPARE(Label(1), source == "live" ? scrollDown : source == "cache" ? forward : fixed);
        // The live image binds button 7 to another function, but the model ends at six buttons, so
        // its fixed text stays.
        QCOMPARE(Label(7), QString("DPI-"));
        QCOMPARE(page->ButtonKinds().size(), source == "none" ? 0 : modelButtons);
        // The page's prefix is the label without its 1s, so the item at index 3 reads as that
        // prefix followed by 4.
        const QString russianProfile = LanguageText(profileOptions, 2, "0").remove('1');
        QCOMPARE(Combo("ProjectChoose")->itemText(3),
                 (source == "none" ? QString("Profile ") : russianProfile) + "4");
        QCOMPARE(Combo("ProjectChoose")->currentIndex(), 3);
    }
};

QTEST_MAIN(TestButtonRefresh)
#include "tst_buttonrefresh.moc"
