// Every page and dialog in every language: no label's or button's text is
// wider than its widget, cut off by a parent or covered by another widget
// (a tips icon over its title). A new page or dialog joins by one row of
// windows().

#include "DeviceFrameFixture.h"
#include "ProgramFolder.h"
#include "TextFit.h"

#include "buttons/FireKey.h"
#include "buttons/GroupKey.h"
#include "buttons/GroupMaxThree.h"
#include "buttons/LeftButtonOnly.h"
#include "buttons/addKey.h"
#include "buttons/LessThree.h"
#include "buttons/MakeMacro.h"
#include "core/DeviceGlobals.h"
#include "core/LanguageText.h"
#include "core/PostMsg.h"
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
#include "widgets/KeyNumberLimit.h"
#include "macro/QuestionDialog.h"
#include "macro/SameMacro.h"
#include "lighting/ThreeLed.h"
#include "settings/UpDateWarning.h"
#include "widgets/WidgetFonts.h"

#include <QComboBox>
#include <QLabel>
#include <QStackedWidget>
#include <QLineEdit>
#include <QTest>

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

struct Window
{
    const char *name;
    WindowMaker make;
};

const std::vector<Window> &windows()
{
    static const std::vector<Window> all = {
        {"device list", Page<DialogChange>()},
        {"summary", FramePage(0)},
        {"summary, with a profile", SummaryWithProfile()},
        {"buttons", FramePage(1)},
        {"buttons, in the language", FramePageInLanguage(1)},
        {"sensor", FramePage(2)},
        {"macro", FramePage(3)},
        {"lighting", FramePage(4)},
        {"advanced", FramePage(5)},
        {"settings", FramePage(6)},
        {"pairing", Plain<Match>()},
        {"already running", Plain<ExeIsRun>()},
        {"identical devices", Plain<QuestiondialogB>()},
        {"mouse offline", Plain<MouseOffLine>()},
        {"reset", Plain<ContainReset>()},
        {"import failed", Plain<InportFail>()},
        {"repair", Plain<RePair>()},
        {"please wait", Plain<UpDataParam>()},
        {"update and repair", Plain<UpDateRepair>()},
        {"update warning", Plain<UpDateWarning>()},
        {"left button only", Plain<LeftButtonOnly>()},
        {"debounce tip", Plain<LessThree>()},
        {"create a macro first", Plain<MakeMacro>()},
        {"macro name", Plain<QuestionDialog>()},
        {"macro name refused", RefusedMacroName()},
        {"macro delay", Plain<AddDelayTime>()},
        {"same macro name", Plain<SameMacro>()},
        {"macro event limit", Plain<KeyNumberLimit>()},
        {"delete macro", Plain<DeleteConfirm>()},
        {"fire key", Plain<FireKey>()},
        {"key combination", Plain<GroupKey>()},
        {"single key", Plain<addKey>()},
        {"three keys at most", Plain<GroupMaxThree>()},
        {"mouse light", MouseLightPanel()},
        {"DPI light", DpiLightFrame<SensorEffect>()},
        {"DPI light, second layout", DpiLightFrame<SensorEffectB>()},
        {"receiver LED information", Plain<LedInfo>()},
        {"light mode editor", LightModeEditor()},
        {"picture screen", Plain<InputPicA>()},
        {"picture screen, second layout", Plain<InputPicB>()},
        {"upgrade progress", Plain<Progress>()},
        {"new firmware", Plain<FindNewVer>()},
        {"receiver light bar", ReceiverLightPanel()},
        {"receiver indication", Page<OneLed>()},
        {"receiver indicator LEDs", Page<ThreeLed>()},
    };
    return all;
}

const char *const languageNames[] = {"English", "Chinese", "Russian"};

} // namespace

class TestTextFit : public QObject
{
    Q_OBJECT

private:
    DeviceFrameWorld world;

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuiltWithLanguages();
    }

    void init()
    {
        QVERIFY(world.Open(DeviceFrameWorld::Link::WorldOnly));
    }

    void cleanup()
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
        QFETCH(int, window);
        QFETCH(int, language);
        languageIndex = language;
        const std::unique_ptr<QWidget> shown = windows().at(size_t(window)).make();
        shown->show();
        QCoreApplication::processEvents();
        const QStringList problems = TextFit::Problems(shown.get());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // The checker itself, on a small window: it sees what a user would.
    void checkerFindsWhatAUserWouldSee()
    {
        QWidget window;
        window.resize(300, 100);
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
        window.show();

        const QString found = TextFit::Problems(&window).join(QLatin1Char('\n'));
        QVERIFY2(found.contains(QStringLiteral("cut:")), qPrintable(found));
        QVERIFY2(found.contains(QStringLiteral("title: \"性能全开\" covered by tips")), qPrintable(found));
        QVERIFY2(found.contains(QStringLiteral("wrapped:")), qPrintable(found));

        cut->resize(cut->fontMetrics().horizontalAdvance(cut->text()) + 2, 20);
        tips->move(title->fontMetrics().horizontalAdvance(title->text()) + 6, 32);
        wrapped->resize(80, 80);
        const QStringList none = TextFit::Problems(&window);
        QVERIFY2(none.isEmpty(), qPrintable(none.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
