// The button page end to end in the real main window against the simulated
// mouse: functions written to the mouse beforehand are shown by the
// selectors after opening, a click shows each function, a language chosen
// in the device list relabels them, and the only left click cannot be
// selected.

#include "DeviceLinkState.h"
#include "ModalAnswerer.h"
#include "NamedWidget.h"
#include "ProgramFolder.h"
#include "SimWorldScope.h"

#include "platform/hidusb/HIDUsb.h"

#include "buttons/PageSensorDefines.h"
#include "core/DeviceGlobals.h"
#include "core/DeviceListGlobals.h"
#include "core/DeviceWriters.h"
#include "core/DpiLockCodes.h"
#include "core/ImageLock.h"
#include "core/KeySequences.h"
#include "core/LanguageText.h"
#include "core/PostMsg.h"
#include "core/SensorHeader.h"
#include "core/UserFolderTree.h"
#include "shell/Dialog.h"
#include "shell/DialogChange.h"
#include "shell/DialogMain.h"
#include "widgets/mytoolButtonEnter.h"

#include <QComboBox>
#include <QDialog>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {
const char *const mouseId = "mouse25";
// Path() turns this id into the device path, for the direct link in WriteFunctionsToTheMouse as
// well.
const char *const receiverId = "receiver4k";
// Milliseconds. The limit bounds both the wait for the notice to close and the wait for its record
// in OpenFromCard.
constexpr int noticeCloseLimit = 15000;
// The same number serves as the row of the language combo box and as the language index of the
// text lookups.
constexpr int russian = 2;

// The wait notice closes itself; every other modal dialog is answered at once.
ModalAnswerer::Action LetTheWaitNoticeWork()
{
    // qWaitFor keeps handling events while it polls, so the notice can go on working and hide
    // itself. Running out of time only warns here; OpenFromCard turns it into a failure through
    // closedItself.
    return [](QDialog *dialog) {
        if (dialog->objectName() == QLatin1String("UpDataParam"))
            if (!QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, noticeCloseLimit))
                qWarning("the wait notice is still open");
        return 0;
    };
}

// Buttons 1 to 4 of the mouse given their functions through the writers, as
// an earlier run of the program would have; the link closed again.
bool WriteFunctionsToTheMouse(int dpiLockCode)
{
    const QByteArray path(SimWorldScope::Path(receiverId));
    SetCurrentDevicePath(path);
    if (!UsbServerC_Start(path.constData(), path.constData(), nullptr))
        return false;
    const QByteArray flash = SimWorldScope::ParsedFlash(mouseId);
    // The writers work on the shared image, so it is first filled with what the mouse holds. The
    // temporary ImageLock lives to the end of the statement and so spans the whole copy. The flash
    // bytes must be at least as long as FlashDataMap.
    std::memcpy(static_cast<void *>(&ImageLock().Image()), flash.constData(), sizeof(FlashDataMap));
    // The chain stops at the first refused write, so true means that all four buttons were
    // written.
    const bool written = SetButtonKeySequence(1, keySequenceBinding, ParseKeyCombination("Ctrl+A"))
                         && SetButtonKeySequence(2, keySequenceBinding, BuildConsumerSequence(0x00, 0xCD))
                         && SetButtonBinding(3, 4, 20, 5) && SetButtonBinding(4, 10, dpiLockCode, 0);
    UsbServer_Exit();
    SetCurrentDevicePath(QByteArray());
    return written;
}
} // namespace

// The one case writes functions over a direct link, closes it, then opens the real window and
// checks the selectors by comparing widget texts. The helpers look widgets up at each call and
// need window to be set.
class TestButtonPageRoad : public QObject
{
    Q_OBJECT

private:
    // Declared before window so that the simulated world outlives it; cleanup() keeps the same
    // order by hand.
    std::unique_ptr<SimWorldScope> world;
    std::unique_ptr<DialogMain> window;

    template <typename T = QToolButton>
    T *FrameChild(const char *name) const
    {
        return FindNamed<T>(window->DeviceFrame(), name);
    }
    QString Text(const char *name) const { return FrameChild(name)->text(); }
    QString Shown(const char *stack) const
    {
        // Pages are compared by object name, so the checks do not depend on the page order in the
        // stack.
        return FrameChild<QStackedWidget>(stack)->currentWidget()->objectName();
    }

    // True only when opening showed exactly one dialog, the wait notice, and that dialog closed by
    // itself. Any further dialog makes it false.
    bool OpenFromCard()
    {
        auto *card = window->DeviceList()->findChild<mytoolButtonEnter *>("btn0");
        if (!card)
            return false;
        // Installed before the click, because the notice may already open while the click is being
        // handled.
        ModalAnswerer answerer(LetTheWaitNoticeWork());
        QTest::mouseClick(card, Qt::LeftButton);
        if (!QTest::qWaitFor([&answerer] { return !answerer.Records().isEmpty(); }, noticeCloseLimit))
            return false;
        return answerer.Dialogs() == QStringList({"UpDataParam"}) && answerer.Records().first().closedItself;
    }

    void ResetLinkState()
    {
        // These are globals that outlive a window, so they are cleared before a case, after it,
        // and between the direct link and the window.
        DeviceLinkState::Reset();
        lastOnlineState = false;
        SetCurrentDevicePath(QByteArray());
    }

private slots:
    void initTestCase() { ProgramFolder::UseBuilt(); }

    void init()
    {
        world = std::make_unique<SimWorldScope>();
        UserFolderTree::Create();
        ResetLinkState();
        languageIndex = 0;
    }

    void cleanup()
    {
        QVERIFY(DeviceLinkState::Settle());
        if (window) {
            PostMsg::GetInstance()->EmitSigChangeSize(3);
            window.reset();
        }
        // The global device lists are emptied once the window is gone and before the simulated
        // world goes.
        cardDevices.clear();
        scannedDevices.clear();
        world.reset();
        ResetLinkState();
        languageIndex = 0;
    }

    void storedFunctionsShownSelectedAndTranslated()
    {
        const PageSensorDefines defines = PageSensorDefines::Read(SensorHeaderPath());
        // The code depends on the sensor's defines, so it is looked up for 800 instead of being
        // written as a number; the same 800 comes back in the label "-800" below.
        const int lockCode = DpiLockCodes::ValueToCode(defines.names, defines.values, "3950", 800);
        QVERIFY(WriteFunctionsToTheMouse(lockCode));
        ResetLinkState();

        window = std::make_unique<DialogMain>();
        window->show();
        QVERIFY(OpenFromCard());
        QTest::mouseClick(FrameChild("ButtonMain"), Qt::LeftButton);

        // The labels of the stored functions.
        QCOMPARE(Text("FireKey"), Text("LeftKey_3"));
        QCOMPARE(Text("RightKey"), QString("Ctrl+A"));
        QCOMPARE(Text("BackKey"), Text("StartPause_2"));
        QCOMPARE(Text("TopMusic"), Text("DPI_6"));
        QCOMPARE(Text("StartPause"), Text("DPI_4") + "-800");

        // A click on each shows its function.
        const struct {
            const char *selector;
            const char *subPage;
            const char *function;
            const char *choice;
        } shown[] = {
            {"RightKey", "page_9", "DPI_8", nullptr},
            {"BackKey", "page_3", "DPI_12", "StartPause_2"},
            {"TopMusic", "page_9", "DPI_6", nullptr},
            {"StartPause", "page_8", "DPI_4", "VolumeUp_22"},
        };
        for (const auto &row : shown) {
            QTest::mouseClick(FrameChild(row.selector), Qt::LeftButton);
            QVERIFY2(FrameChild(row.selector)->isChecked(), row.selector);
            QCOMPARE(Shown("stackedWidget"), QString("page_2"));
            QCOMPARE(Shown("stackedWidget_2"), QString(row.subPage));
            QVERIFY2(FrameChild(row.function)->isChecked(), row.function);
            if (row.choice)
                QVERIFY2(FrameChild(row.choice)->isChecked(), row.choice);
        }

        // Russian chosen on the device list relabels the page.
        QTest::mouseClick(FrameChild("UpArrow"), Qt::LeftButton);
        auto *languages = FindNamed<QComboBox>(window->DeviceList(), "comboBox");
        // Setting the index from code does not emit activated(), which Qt keeps for the user's own
        // choice, so the signal is emitted by hand.
        languages->setCurrentIndex(russian);
        emit languages->activated(russian);
        QCOMPARE(Text("FireKey"), LanguageLabel(keyOptions, russian, "0x0100", 3));
        QCOMPARE(Text("LeftKey_3"), Text("FireKey"));
        QCOMPARE(Text("BackKey"), LanguageText(keyOptions, russian, "0x00CD"));
        QCOMPARE(Text("TopMusic"), LanguageText(keyOptions, russian, "4"));
        QCOMPARE(Text("RightKey"), QString("Ctrl+A"));
        // Without this, equal words in both languages would let the checks above pass with no
        // relabelling at all.
        QVERIFY(Text("BackKey") != LanguageText(keyOptions, 0, "0x00CD"));

        // Opened again: button 0 is the only left click.
        QVERIFY(OpenFromCard());
        QTest::mouseClick(FrameChild("ButtonMain"), Qt::LeftButton);
        // Made only after OpenFromCard has returned and its own answerer is gone. This one has to
        // catch the refusal raised by the click.
        ModalAnswerer answerer;
        QTest::mouseClick(FrameChild("FireKey"), Qt::LeftButton);
        QCOMPARE(answerer.Dialogs(), QStringList{"LeftButtonOnly"});
        QCOMPARE(answerer.Records().first().text, LanguageText(keyTexts, russian, "DialogKeepLeftKey"));
        // A refused selection leaves the selector unchecked and the stack on "page", where the
        // accepted clicks above led to "page_2".
        QVERIFY(!FrameChild("FireKey")->isChecked());
        QCOMPARE(Shown("stackedWidget"), QString("page"));
    }
};

QTEST_MAIN(TestButtonPageRoad)
#include "tst_buttonpageroad.moc"
