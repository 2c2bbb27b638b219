// Every page and dialog in every language: no label's or button's text is
// wider or taller than its widget, cut off by a parent or covered by another
// widget (a tips icon over its title), and no item of a drop-down list it
// opens is wider than the list, nor of a menu it opens; a notice's message
// keeps clear of the notice's sides. A new page or dialog joins by one row of
// windows(), a menu by one row of menus(), a notice's further text (one its
// row does not show) by one row of noticeTexts(); every text of the text
// tables whose key starts with "Dialog" must be shown by a notice's row.

#include "CoreGlobalsScope.h"
#include "DeviceFrameFixture.h"
#include "DeviceLinkState.h"
#include "EventWait.h"
#include "ProgramFolder.h"
#include "SecondSensorLayouts.h"
#include "TextFit.h"

#include "buttons/FireKey.h"
#include "buttons/GroupKey.h"
#include "buttons/GroupMaxThree.h"
#include "buttons/LeftButtonOnly.h"
#include "widgets/addKey.h"
#include "buttons/LessThree.h"
#include "buttons/MakeMacro.h"
#include "core/device/DeviceGlobals.h"
#include "core/protocol/FlashDataMap.h"
#include "core/language/LanguageText.h"
#include "core/device/PostMsg.h"
#include "platform/Display.h"
#include "widgets/ContainReset.h"
#include "shell/Dialog.h"
#include "shell/DialogChange.h"
#include "widgets/ExeIsRun.h"
#include "shell/InportFail.h"
#include "shell/Match.h"
#include "shell/MouseOffLine.h"
#include "shell/QuestiondialogB.h"
#include "shell/RePair.h"
#include "shell/UpDataParam.h"
#include "settings/UpDateRepair.h"
#include "settings/FindNewVer.h"
#include "settings/InputPicA.h"
#include "settings/InputPicB.h"
#include "settings/LedInfo.h"
#include "settings/LightModeSet.h"
#include "settings/Progress.h"
#include "lighting/MouseLight.h"
#include "lighting/OneLed.h"
#include "lighting/ReceiveLight.h"
#include "lighting/SensorEffect.h"
#include "lighting/SensorEffectB.h"
#include "macro/AddDelayTime.h"
#include "macro/DeleteConfirm.h"
#include "widgets/FileNotice.h"
#include "widgets/KeyNumberLimit.h"
#include "macro/QuestionDialog.h"
#include "macro/MacroKept.h"
#include "macro/SameMacro.h"
#include "sensor/SensorLODB.h"
#include "lighting/ThreeLed.h"
#include "settings/UpDateWarning.h"
#include "widgets/ComboBoxStyle.h"
#include "widgets/NoticeDialog.h"
#include "widgets/WidgetFonts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using WindowMaker = std::function<std::unique_ptr<QWidget>()>;

template <typename T>
WindowMaker Plain()
{
    return [] { return std::unique_ptr<QWidget>(new T(nullptr)); };
}

// A page, as the program shows it: the window's fonts scaled as at start-up.
template <typename T>
WindowMaker Page()
{
    return [] {
        auto *window = new T(nullptr);
        ScaleWidgetFonts(window, FontFactorForDpi(Display::LogicalDpi()));
        return std::unique_ptr<QWidget>(window);
    };
}

// The device frame with one page of its stack open.
WindowMaker FramePage(int index)
{
    return [index] {
        std::unique_ptr<QWidget> frame = Page<Dialog>()();
        frame->findChild<QStackedWidget *>(QStringLiteral("stackedWidgetDialog"))->setCurrentIndex(index);
        return frame;
    };
}

// The device frame on a page whose texts the language signal brings, as
// the main window sends it before the start-up font pass.
WindowMaker FramePageInLanguage(int index)
{
    return [index] {
        auto *frame = new Dialog(nullptr);
        PostMsg::GetInstance()->EmitSigAllLanguage(languageIndex);
        ScaleWidgetFonts(frame, FontFactorForDpi(Display::LogicalDpi()));
        frame->findChild<QStackedWidget *>(QStringLiteral("stackedWidgetDialog"))->setCurrentIndex(index);
        return std::unique_ptr<QWidget>(frame);
    };
}

// The device frame on one page with every drop-down box filled: the
// defaults of a mouse without data and the opened mouse's four profiles.
WindowMaker FramePageFilled(int index)
{
    return [index] {
        std::unique_ptr<QWidget> frame = FramePageInLanguage(index)();
        DeviceLinkState::FillPagesWithDefaults();
        return frame;
    };
}

// The summary page with the profile name the button page sends for the
// opened mouse.
WindowMaker SummaryWithProfile()
{
    return [] {
        std::unique_ptr<QWidget> frame = FramePage(0)();
        PostMsg::GetInstance()->EmitSigAddConfig(LanguageText(profileOptions, languageIndex, QStringLiteral("3")));
        return frame;
    };
}

// A light panel with every caption and the colour editor shown.
WindowMaker MouseLightPanel()
{
    return [] {
        std::unique_ptr<QWidget> window = Page<MouseLight>()();
        static_cast<MouseLight *>(window.get())->SetModeIndex(2);
        return window;
    };
}

// The receiver's light bar with every control shown, as the page fills it.
WindowMaker ReceiverLightPanel()
{
    return [] {
        std::unique_ptr<QWidget> window = Page<ReceiveLight>()();
        static_cast<ReceiveLight *>(window.get())->SetModeIndex(2);
        return window;
    };
}

// A DPI-indicator frame with the page's texts, as the lighting page sets them.
template <typename T>
WindowMaker DpiLightFrame()
{
    return [] {
        std::unique_ptr<QWidget> window = Page<T>()();
        static_cast<T *>(window.get())->ShowTexts(languageIndex);
        return window;
    };
}

// The light-mode editor with its colour panel shown.
WindowMaker LightModeEditor()
{
    return [] {
        std::unique_ptr<QWidget> window = Plain<LightModeSet>()();
        window->findChild<QComboBox *>(QStringLiteral("LightMod"))->setCurrentIndex(2);
        return window;
    };
}

// The notice of a file that did not come about, telling failure.
WindowMaker FileFailure(FileNotice::Failure failure)
{
    return [failure] { return std::unique_ptr<QWidget>(new FileNotice(failure)); };
}

// The notice of macros kept beside others of their names, for cause,
// naming count copies, each as long as a name gets (a record's 30 UTF-8
// bytes): wider than a line, so cut in its middle, with a Chinese character,
// which makes its line as tall as a line gets, and letters that reach below
// the line.
WindowMaker KeptMacros(int count, MacroKept::Cause cause = MacroKept::Cause::MouseOverUsers)
{
    return [count, cause] {
        QStringList names;
        for (int number = 2; number < 2 + count; ++number) {
            const QString copy = QStringLiteral(" (%1)").arg(number);
            QString name = QStringLiteral("宏Щg");
            while ((name + copy).toUtf8().size() < MacroRecord::nameBytes)
                name += QLatin1Char('W');
            names << name + copy;
        }
        return std::unique_ptr<QWidget>(new MacroKept(cause, names));
    };
}

// The notice that reads its own language file: in the row's language, as a
// language change leaves it, saying what show chooses (by default that the
// program runs already).
WindowMaker ExeIsRunSaying(void (ExeIsRun::*show)() = nullptr)
{
    return [show] {
        auto *notice = new ExeIsRun(nullptr);
        PostMsg::GetInstance()->EmitSigChangeLanguage(languageIndex);
        if (show)
            (notice->*show)();
        return std::unique_ptr<QWidget>(notice);
    };
}

// A second layout of a sensor frame on its own, at its form's size, with the
// texts the page gives its first layout and every box shown.
WindowMaker SecondSensorLayout(size_t index)
{
    return [index] {
        const SecondSensorLayouts::Layout &layout = SecondSensorLayouts::All().at(index);
        std::unique_ptr<QFrame> frame = layout.make();
        ScaleWidgetFonts(frame.get(), FontFactorForDpi(Display::LogicalDpi()));
        if (auto *lod = qobject_cast<SensorLODB *>(frame.get()))
            lod->ShowLod07();
        SecondSensorLayouts::ShowTexts(frame.get(), layout, languageIndex);
        return std::unique_ptr<QWidget>(frame.release());
    };
}

// The update dialog as the settings page leaves it: view is what the page
// asks for; the not-ready view says the longest of its reasons.
WindowMaker UpdateDialog(const QString &view)
{
    return [view] {
        auto *dialog = new UpDateRepair(nullptr);
        dialog->ResetView();
        if (view == QLatin1String("ready")) {
            dialog->ShowReadyView();
        } else if (view == QLatin1String("not ready")) {
            QString longest = LanguageText(keyboardUpdateTexts, languageIndex, QStringLiteral("newTips"));
            for (const char *key : {"NoUSB", "NoRecieve", "MultiDongle", "MultiMouse", "NoDevice", "NotDevice",
                                    "SameDevice", "WiredMode", "ErrorFile", "Error"}) {
                const QString text = LanguageText(homeTexts, languageIndex, QLatin1String(key));
                if (text.size() > longest.size())
                    longest = text;
            }
            dialog->SetStatusText(longest);
            dialog->ShowNotReadyView();
        } else if (view == QLatin1String("upgrading")) {
            dialog->ShowUpgradingView();
            PostMsg::GetInstance()->EmitSigProgress(40, 0);
        } else {
            dialog->ShowUpgradingView();
            PostMsg::GetInstance()->EmitSigProgress(0, 1);
        }
        return std::unique_ptr<QWidget>(dialog);
    };
}

// The macro name dialog saying why it refused a name.
WindowMaker RefusedMacroName()
{
    return [] {
        auto *dialog = new QuestionDialog(nullptr);
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("myxml"));
        dialog->on_NewHong_clicked();
        return std::unique_ptr<QWidget>(dialog);
    };
}

// Which windows are notices (of the notice pattern, noticeSize): a notice
// keeps its message noticeTextMargin clear of its left and right sides.
enum class Kind { Window, Notice };
const QSize noticeSize(300, 140);
constexpr int noticeTextMargin = 20;

// A text of a notice that its row above does not show: the notice shows it
// by a state of the program (the reason it was opened, an upgrade's end) or
// by its opener's SetMessage, into its message label "label", as is.
struct NoticeText
{
    const char *name;
    WindowMaker notice;
    const LanguageTable *table;
    const char *key;
};

const std::vector<NoticeText> &noticeTexts()
{
    static const std::vector<NoticeText> all = {
        {"mouse did not answer", Plain<MouseOffLine>(), &infoTipsTexts, "TimeOut"},
        {"import, file unreadable", Plain<InportFail>(), &keyTexts, "DialogConfigError"},
        {"import, another model's file", Plain<InportFail>(), &keyTexts, "DialogEConfigMismatch"},
        {"upgrade failed", Plain<Progress>(), &updateTexts, "DialogUpgradeFail"},
        {"upgrade succeeded", Plain<Progress>(), &updateTexts, "DialogUpgradeSuccess"},
        {"receiver firmware question", Plain<ContainReset>(), &homeTexts, "NewVerTips"},
        {"update warning, wired", Plain<UpDateWarning>(), &homeTexts, "WiredMode"},
        {"update warning, no device", Plain<UpDateWarning>(), &homeTexts, "NoDevice"},
        {"update warning, same device", Plain<UpDateWarning>(), &homeTexts, "SameDevice"},
        {"update warning, no receiver", Plain<UpDateWarning>(), &homeTexts, "NoRecieve"},
        {"update warning, no USB", Plain<UpDateWarning>(), &homeTexts, "NoUSB"},
        {"update warning, error", Plain<UpDateWarning>(), &homeTexts, "Error"},
        {"update warning, several mice", Plain<UpDateWarning>(), &homeTexts, "MultiMouse"},
        {"update warning, several receivers", Plain<UpDateWarning>(), &homeTexts, "MultiDongle"},
        {"update warning, newest", Plain<UpDateWarning>(), &keyboardUpdateTexts, "newTips"},
    };
    return all;
}

WindowMaker NoticeShowing(const NoticeText &text)
{
    return [&text] {
        std::unique_ptr<QWidget> notice = text.notice();
        notice->findChild<QLabel *>(QStringLiteral("label"))
            ->setText(LanguageText(*text.table, languageIndex, QLatin1String(text.key)));
        return notice;
    };
}

// The text tables: a key of one that starts with "Dialog" is a notice's
// text, unless a window that is no notice shows it (notNoticeTexts).
const std::pair<const char *, const LanguageTable *> textTables[] = {
    {"advancedSettingsTexts", &advancedSettingsTexts}, {"settingsTexts", &settingsTexts},
    {"commonTexts", &commonTexts}, {"homeTexts", &homeTexts}, {"infoTipsTexts", &infoTipsTexts},
    {"keyTexts", &keyTexts}, {"lightTexts", &lightTexts}, {"macroTexts", &macroTexts}, {"pairTexts", &pairTexts},
    {"sensorTexts", &sensorTexts}, {"updateTexts", &updateTexts}, {"keyboardSettingsTexts", &keyboardSettingsTexts},
    {"keyboardCommonTexts", &keyboardCommonTexts}, {"keyboardKeyTexts", &keyboardKeyTexts},
    {"keyboardLightTexts", &keyboardLightTexts}, {"keyboardMacroTexts", &keyboardMacroTexts},
    {"keyboardPairTexts", &keyboardPairTexts}, {"keyboardUpdateTexts", &keyboardUpdateTexts},
};
const QStringList notNoticeTexts = {
    QStringLiteral("homeTexts DialogOffline"),         // the device list's tip
    QStringLiteral("keyTexts DialogFireKeyTimes"),     // the fire-key dialog
    QStringLiteral("keyTexts DialogFireKeyInterval"),
    QStringLiteral("keyTexts DialogFireKeyTips"),
    QStringLiteral("pairTexts DialogPairTips"),        // the pairing dialog
    QStringLiteral("updateTexts DialogUpgradeStart"), // the update dialog
};

struct Window
{
    const char *name;
    WindowMaker make;
    Kind kind = Kind::Window;
};

const std::vector<Window> &windows()
{
    static const std::vector<Window> all = [] {
        std::vector<Window> rows = {
            {"device list", Page<DialogChange>()},
            {"summary", FramePage(0)},
            {"summary, with a profile", SummaryWithProfile()},
            {"buttons", FramePage(1)},
            {"buttons, in the language", FramePageInLanguage(1)},
            {"buttons, filled", FramePageFilled(1)},
            {"sensor", FramePage(2)},
            {"sensor, filled", FramePageFilled(2)},
            {"macro", FramePage(3)},
            {"lighting", FramePage(4)},
            {"advanced", FramePage(5)},
            {"settings", FramePage(6)},
            {"pairing", Plain<Match>()},
            {"already running", ExeIsRunSaying(), Kind::Notice},
            {"user folder unwritable", ExeIsRunSaying(&ExeIsRun::ShowUserFolderUnwritable), Kind::Notice},
            {"select a macro first", ExeIsRunSaying(&ExeIsRun::ShowSelectMacroFirst), Kind::Notice},
            {"stop recording first", ExeIsRunSaying(&ExeIsRun::ShowStopRecordFirst), Kind::Notice},
            {"macro not saved", FileFailure(FileNotice::Failure::MacroNotSaved), Kind::Notice},
            {"macro not created", FileFailure(FileNotice::Failure::MacroNotCreated), Kind::Notice},
            {"macro not imported", FileFailure(FileNotice::Failure::MacroNotImported), Kind::Notice},
            {"macro file damaged", FileFailure(FileNotice::Failure::MacroFileDamaged), Kind::Notice},
            {"macro not exported", FileFailure(FileNotice::Failure::MacroNotExported), Kind::Notice},
            {"macro from the mouse not saved", FileFailure(FileNotice::Failure::MacroFromMouseNotSaved), Kind::Notice},
            {"macro not renamed", FileFailure(FileNotice::Failure::MacroNotRenamed), Kind::Notice},
            {"macro not deleted", FileFailure(FileNotice::Failure::MacroNotDeleted), Kind::Notice},
            {"macro's note not kept", FileFailure(FileNotice::Failure::MacroRecordNotKept), Kind::Notice},
            {"configuration not exported", FileFailure(FileNotice::Failure::ConfigNotExported), Kind::Notice},
            {"language not saved", FileFailure(FileNotice::Failure::LanguageNotSaved), Kind::Notice},
            {"setting not saved", FileFailure(FileNotice::Failure::SettingNotSaved), Kind::Notice},
            {"device cache not saved", FileFailure(FileNotice::Failure::DeviceCacheNotSaved), Kind::Notice},
            {"identical devices", Plain<QuestiondialogB>(), Kind::Notice},
            {"mouse offline", Plain<MouseOffLine>(), Kind::Notice},
            {"reset", Plain<ContainReset>(), Kind::Notice},
            {"import failed", Plain<InportFail>(), Kind::Notice},
            {"repair", Plain<RePair>(), Kind::Notice},
            {"please wait", Plain<UpDataParam>(), Kind::Notice},
            {"update and repair", Plain<UpDateRepair>()},
            {"update, ready", UpdateDialog(QStringLiteral("ready"))},
            {"update, not ready", UpdateDialog(QStringLiteral("not ready"))},
            {"update, upgrading", UpdateDialog(QStringLiteral("upgrading"))},
            {"update, failed", UpdateDialog(QStringLiteral("failed"))},
            {"update warning", Plain<UpDateWarning>(), Kind::Notice},
            {"left button only", Plain<LeftButtonOnly>(), Kind::Notice},
            {"debounce tip", Plain<LessThree>(), Kind::Notice},
            {"create a macro first", Plain<MakeMacro>(), Kind::Notice},
            {"macro name", Plain<QuestionDialog>(), Kind::Notice},
            {"macro name refused", RefusedMacroName(), Kind::Notice},
            {"macro delay", Plain<AddDelayTime>(), Kind::Notice},
            {"same macro name", Plain<SameMacro>(), Kind::Notice},
            {"two macros kept beside the mouse's", KeptMacros(2), Kind::Notice},
            {"more macros kept than listed", KeptMacros(MacroKept::namesListed + 1), Kind::Notice},
            {"two macros kept beside an imported configuration's", KeptMacros(2, MacroKept::Cause::ImportOverUsers),
             Kind::Notice},
            {"two macros kept beside another of the mouse's", KeptMacros(2, MacroKept::Cause::MouseHoldsOthers),
             Kind::Notice},
            {"two macros kept, of several causes", KeptMacros(2, MacroKept::Cause::Several), Kind::Notice},
            {"macro event limit", Plain<KeyNumberLimit>(), Kind::Notice},
            {"delete macro", Plain<DeleteConfirm>(), Kind::Notice},
            {"fire key", Plain<FireKey>()},
            {"key combination", Plain<GroupKey>(), Kind::Notice},
            {"single key", Plain<addKey>(), Kind::Notice},
            {"three keys at most", Plain<GroupMaxThree>(), Kind::Notice},
            {"mouse light", MouseLightPanel()},
            {"DPI light", DpiLightFrame<SensorEffect>()},
            {"DPI light, second layout", DpiLightFrame<SensorEffectB>()},
            {"receiver LED information", Plain<LedInfo>()},
            {"light mode editor", LightModeEditor()},
            {"picture screen", Plain<InputPicA>()},
            {"picture screen, second layout", Plain<InputPicB>()},
            {"upgrade progress", Plain<Progress>(), Kind::Notice},
            {"new firmware", Plain<FindNewVer>(), Kind::Notice},
            {"receiver light bar", ReceiverLightPanel()},
            {"receiver indication", Page<OneLed>()},
            {"receiver indicator LEDs", Page<ThreeLed>()},
            {"ripple control, second layout", SecondSensorLayout(0)},
            {"angle snapping, second layout", SecondSensorLayout(1)},
            {"motion sync, second layout", SecondSensorLayout(2)},
            {"lift-off distance, second layout", SecondSensorLayout(3)},
            {"report rate, second layout", SecondSensorLayout(4)},
        };
        for (const NoticeText &text : noticeTexts())
            rows.push_back({text.name, NoticeShowing(text), Kind::Notice});
        return rows;
    }();
    return all;
}

// The pop-up menus a page opens, each with how it opens: the page's frame
// built in the language, the menu opened from it.
struct Menu
{
    const char *name;
    int page;
    std::function<void(QWidget *frame)> open;
};

// The macro list's menu, over an entry (one the list shows, with no file
// written) or beside the entries.
std::function<void(QWidget *frame)> MacroListMenu(bool overEntry)
{
    return [overEntry](QWidget *frame) {
        auto *list = frame->findChild<QListWidget *>(QStringLiteral("listWidgetHong"));
        list->addItem(QStringLiteral("Macro"));
        const QPoint position = overEntry ? list->visualItemRect(list->item(0)).center()
                                          : QPoint(list->width() / 2, list->height() - 10);
        emit list->customContextMenuRequested(position);
    };
}

const std::vector<Menu> &menus()
{
    static const std::vector<Menu> all = {
        {"macro list menu, over an entry", 3, MacroListMenu(true)},
        {"macro list menu, beside the entries", 3, MacroListMenu(false)},
    };
    return all;
}

const char *const languageNames[] = {"English", "Chinese", "Russian"};

} // namespace

class TestTextFit : public QObject
{
    Q_OBJECT

private:
    // One home for every case: none writes to it, and a home made and
    // removed for each of the hundreds of cases would wait on a busy disk.
    DeviceFrameWorld world;

    // The window of the test row, shown in the row's language.
    std::unique_ptr<QWidget> ShowFetchedWindow()
    {
        QFETCH(int, window);
        QFETCH(int, language);
        LanguageState::Use(language);
        std::unique_ptr<QWidget> shown = windows().at(size_t(window)).make();
        shown->show();
        QCoreApplication::processEvents();
        return shown;
    }

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuiltWithLanguages();
        QVERIFY(world.Open(DeviceFrameWorld::Link::WorldOnly));
    }

    void cleanup()
    {
        QVERIFY(world.Restart());
    }

    void cleanupTestCase()
    {
        QVERIFY(world.Close());
    }

    void everyTextFits_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("language");
        for (int w = 0; w < int(windows().size()); ++w) {
            for (int language = 0; language < 3; ++language)
                QTest::addRow("%s, %s", windows().at(size_t(w)).name, languageNames[language]) << w << language;
        }
    }

    void everyTextFits()
    {
        const std::unique_ptr<QWidget> shown = ShowFetchedWindow();
        const QStringList problems = TextFit::Problems(shown.get());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        // Every notice takes the margin check below.
        QFETCH(int, window);
        const bool notice = qobject_cast<NoticeDialog *>(shown.get()) && shown->size() == noticeSize;
        QVERIFY2(!notice || windows().at(size_t(window)).kind == Kind::Notice, "a notice not marked Kind::Notice");
    }

    void everyNoticeKeepsItsMessageClearOfItsSides_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("language");
        for (int w = 0; w < int(windows().size()); ++w) {
            if (windows().at(size_t(w)).kind != Kind::Notice)
                continue;
            for (int language = 0; language < 3; ++language)
                QTest::addRow("%s, %s", windows().at(size_t(w)).name, languageNames[language]) << w << language;
        }
    }

    void everyNoticeKeepsItsMessageClearOfItsSides()
    {
        const std::unique_ptr<QWidget> shown = ShowFetchedWindow();
        const QStringList problems = TextFit::SideMarginProblems(shown.get(), noticeTextMargin);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    void everyNoticeTextHasARow_data()
    {
        QTest::addColumn<int>("language");
        for (int language = 0; language < 3; ++language)
            QTest::newRow(languageNames[language]) << language;
    }

    // The checks above see a notice's text only in a row: every key of the
    // text tables that starts with "Dialog" (but notNoticeTexts) is in a
    // label a notice row shows, in every language.
    void everyNoticeTextHasARow()
    {
        QFETCH(int, language);
        LanguageState::Use(language);
        QStringList shown;
        for (const Window &window : windows()) {
            if (window.kind != Kind::Notice)
                continue;
            const std::unique_ptr<QWidget> notice = window.make();
            for (const QLabel *label : notice->findChildren<QLabel *>()) {
                if (label->isVisibleTo(notice.get()))
                    shown << label->text();
            }
        }
        QStringList missing;
        for (const auto &[name, table] : textTables) {
            const LanguageMap &texts = LanguageEntry(*table, language);
            for (auto text = texts.constBegin(); text != texts.constEnd(); ++text) {
                const QString key = QLatin1String(name) + QLatin1Char(' ') + text.key();
                if (!text.key().startsWith(QLatin1String("Dialog")) || notNoticeTexts.contains(key)
                    || text.value().isEmpty())
                    continue;
                // A notice may put a line break as a blank.
                const QString wanted = text.value().simplified();
                if (std::none_of(shown.cbegin(), shown.cend(),
                                 [&wanted](const QString &label) { return label.simplified().contains(wanted); }))
                    missing << key;
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no notice row shows: ") + missing.join(QLatin1String(", "))));
    }

    void everyOpenedListFits_data()
    {
        everyTextFits_data();
    }

    // Each drop-down box the window shows, opened in turn.
    void everyOpenedListFits()
    {
        const std::unique_ptr<QWidget> shown = ShowFetchedWindow();
        QStringList problems;
        for (QComboBox *box : shown->findChildren<QComboBox *>()) {
            if (!box->isVisible() || box->count() == 0)
                continue;
            box->showPopup();
            QCoreApplication::processEvents();
            problems << TextFit::OpenListProblems(box);
            box->hidePopup();
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    void everyOpenedMenuFits_data()
    {
        QTest::addColumn<int>("menu");
        QTest::addColumn<int>("language");
        for (int m = 0; m < int(menus().size()); ++m) {
            for (int language = 0; language < 3; ++language)
                QTest::addRow("%s, %s", menus().at(size_t(m)).name, languageNames[language]) << m << language;
        }
    }

    void everyOpenedMenuFits()
    {
        QFETCH(int, menu);
        QFETCH(int, language);
        LanguageState::Use(language);
        const Menu &shown = menus().at(size_t(menu));
        const std::unique_ptr<QWidget> frame = FramePageInLanguage(shown.page)();
        frame->show();
        QCoreApplication::processEvents();
        shown.open(frame.get());
        QPointer<QMenu> opened = frame->findChild<QMenu *>();
        QVERIFY(opened);
        QVERIFY(QTest::qWaitForWindowExposed(opened, eventWaitLimitMs));
        const QStringList problems = TextFit::OpenMenuProblems(opened);
        opened->close();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // The checker itself, on a small window: it sees what a user would.
    void checkerFindsWhatAUserWouldSee()
    {
        QWidget window;
        window.resize(300, 200);
        auto *cut = new QLabel(QStringLiteral("Максимальная производительность"), &window);
        cut->setObjectName(QStringLiteral("cut"));
        cut->setGeometry(0, 0, 60, 20);
        auto *title = new QLabel(QStringLiteral("性能全开"), &window);
        title->setObjectName(QStringLiteral("title"));
        title->setGeometry(0, 30, 200, 20);
        auto *tips = new QLabel(&window);
        tips->setObjectName(QStringLiteral("tips"));
        tips->setGeometry(title->fontMetrics().horizontalAdvance(title->text()) - 4, 32, 16, 16);
        auto *wrapped = new QLabel(QStringLiteral("one two three four five six seven"), &window);
        wrapped->setObjectName(QStringLiteral("wrapped"));
        wrapped->setWordWrap(true);
        wrapped->setGeometry(0, 60, 80, wrapped->fontMetrics().height());
        // Centred, a text a few pixels taller than its label loses the top
        // of its first line and the bottom of its last.
        auto *centred = new QLabel(QStringLiteral("one two three four five six seven"), &window);
        centred->setObjectName(QStringLiteral("centred"));
        centred->setWordWrap(true);
        centred->setAlignment(Qt::AlignCenter);
        const int centredHeight = centred->fontMetrics()
                                      .boundingRect(QRect(0, 0, 120, 1000), Qt::AlignCenter | Qt::TextWordWrap,
                                                    centred->text())
                                      .height();
        centred->setGeometry(150, 100, 120, centredHeight - 4);
        window.show();

        const QString found = TextFit::Problems(&window).join(QLatin1Char('\n'));
        QVERIFY2(found.contains(QStringLiteral("cut:")), qPrintable(found));
        QVERIFY2(found.contains(QStringLiteral("title: \"性能全开\" covered by tips")), qPrintable(found));
        QVERIFY2(found.contains(QStringLiteral("wrapped:")), qPrintable(found));
        QVERIFY2(found.contains(QStringLiteral("centred:")), qPrintable(found));

        cut->resize(cut->fontMetrics().horizontalAdvance(cut->text()) + 2, 20);
        tips->move(title->fontMetrics().horizontalAdvance(title->text()) + 6, 32);
        wrapped->resize(80, 100);
        centred->resize(120, centredHeight);
        const QStringList none = TextFit::Problems(&window);
        QVERIFY2(none.isEmpty(), qPrintable(none.join(QLatin1Char('\n'))));
    }

    // And the margin: a text that comes closer to either side of its window
    // is found, whatever the label's own place.
    void marginCheckerFindsTextNearASide()
    {
        QWidget window;
        window.resize(300, 100);
        auto *left = new QLabel(QStringLiteral("Wg"), &window);
        left->setObjectName(QStringLiteral("left"));
        left->setGeometry(10, 0, 280, 20);
        auto *right = new QLabel(QStringLiteral("Wg"), &window);
        right->setObjectName(QStringLiteral("right"));
        right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        right->setGeometry(0, 30, 300, 20);
        window.show();

        const QString found = TextFit::SideMarginProblems(&window, 20).join(QLatin1Char('\n'));
        QVERIFY2(found.contains(QStringLiteral("left:")), qPrintable(found));
        QVERIFY2(found.contains(QStringLiteral("right:")), qPrintable(found));

        left->setContentsMargins(10, 0, 0, 0);
        right->setContentsMargins(0, 0, 20, 0);
        const QStringList none = TextFit::SideMarginProblems(&window, 20);
        QVERIFY2(none.isEmpty(), qPrintable(none.join(QLatin1Char('\n'))));
    }

    // And on one menu: a row the menu cuts off is found.
    void menuCheckerFindsACutItem()
    {
        QMenu menu;
        menu.setObjectName(QStringLiteral("menu"));
        menu.addAction(QStringLiteral("1"));
        menu.addAction(QStringLiteral("Максимальная производительность"));
        menu.setFixedWidth(120);
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu, eventWaitLimitMs));
        const QString found = TextFit::OpenMenuProblems(&menu).join(QLatin1Char('\n'));
        QVERIFY2(found.contains(QStringLiteral("menu: \"Максимальная производительность\"")), qPrintable(found));
        QVERIFY2(!found.contains(QStringLiteral("\"1\"")), qPrintable(found));
        menu.close();

        menu.setMinimumWidth(0);
        menu.setMaximumWidth(QWIDGETSIZE_MAX);
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu, eventWaitLimitMs));
        const QStringList none = TextFit::OpenMenuProblems(&menu);
        QVERIFY2(none.isEmpty(), qPrintable(none.join(QLatin1Char('\n'))));
        menu.close();
    }

    // And on one list: an item wider than its open list is found.
    void listCheckerFindsACutItem()
    {
        QComboBox box;
        box.setObjectName(QStringLiteral("box"));
        ApplyComboBoxStyle(&box, QStringLiteral("Sensor"));
        box.addItems({QStringLiteral("1"), QStringLiteral("Максимальная производительность")});
        box.resize(60, 30);
        box.show();
        box.showPopup();
        const QString found = TextFit::OpenListProblems(&box).join(QLatin1Char('\n'));
        QVERIFY2(found.contains(QStringLiteral("box list: \"Максимальная производительность\"")), qPrintable(found));
        QVERIFY(!found.contains(QStringLiteral("\"1\"")));
        box.hidePopup();

        box.view()->setMinimumWidth(box.view()->sizeHintForColumn(0) + 2 * box.view()->frameWidth());
        box.showPopup();
        const QStringList none = TextFit::OpenListProblems(&box);
        QVERIFY2(none.isEmpty(), qPrintable(none.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
