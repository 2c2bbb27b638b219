// What letting the device frame go leaves behind of it in Qt's own caches:
// nothing of the widgets Qt styles through the one they are part of, no key
// of a picture, no font that no text uses; each helper on its own, and the
// main window's release of a frame it built for a page asked for, which also
// gives the freed memory back to the system. Each is measured as the heap the
// process holds (LiveHeap: without the blocks glibc keeps for the thread's
// next allocations, which the steps before happened to free), over enough
// rounds or pictures or fonts to stand above the few blocks that come and go
// meanwhile, or as what a step of the release finds to free when done again.

#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "DeviceFrameFixture.h"
#include "LiveHeap.h"
#include "ManualTime.h"
#include "ProgramFolder.h"
#include "ResidentMemory.h"

#include "core/device/PostMsg.h"
#include "core/files/AppPaths.h"
#include "platform/MemoryRelease.h"
#include "shell/DialogMain.h"
#include "widgets/EmbeddedStyleRelease.h"
#include "widgets/FontCache.h"
#include "widgets/PictureCache.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib> // defines __GLIBC__ where the C library is glibc
#include <memory>
#include <vector>

// The program's memory is glibc's heap, not a sanitizer's.
#if defined(__GLIBC__) && !defined(VELTRANE_SANITIZER_HEAP)
#define GLIBC_HEAP
#include <malloc.h>
#endif

namespace {

enum class Embedded { SpinBoxLineEdit, ComboBoxLineEdit };

// A page of widgets of one kind under a style sheet that styles them.
std::unique_ptr<QWidget> StyledPage(Embedded kind, int count)
{
    auto page = std::make_unique<QWidget>();
    for (int i = 0; i < count; ++i) {
        switch (kind) {
        case Embedded::SpinBoxLineEdit:
            new QSpinBox(page.get());
            break;
        case Embedded::ComboBoxLineEdit:
            (new QComboBox(page.get()))->setEditable(true);
            break;
        }
    }
    // Styled once built, as a page is when the frame takes it.
    page->setStyleSheet(QStringLiteral("QSpinBox, QComboBox {color: rgb(200, 10, 10);}"));
    page->ensurePolished();
    return page;
}

// A step of the frame's release, done again by the test.
enum class ReleaseStep { EmptyPictureCache, ForgetCachedFonts, ReturnFreePages };

std::size_t Freed(std::size_t before, std::size_t after)
{
    return before > after ? before - after : 0;
}

// The bytes the step frees now: of the heap, or for the free pages the
// allocator gives back, of the memory the system holds for the process.
std::size_t FreedBy(ReleaseStep step)
{
    switch (step) {
    case ReleaseStep::EmptyPictureCache: {
        const std::size_t before = LiveHeapBytes();
        EmptyPictureCache(AppPaths::PictureDir(QString()));
        return Freed(before, LiveHeapBytes());
    }
    case ReleaseStep::ForgetCachedFonts: {
        const std::size_t before = LiveHeapBytes();
        ForgetCachedFonts();
        return Freed(before, LiveHeapBytes());
    }
    case ReleaseStep::ReturnFreePages: {
#if defined(GLIBC_HEAP)
        // glibc's own call: the program's ReturnFreedMemory is what is tested.
        const std::size_t before = ResidentBytes();
        malloc_trim(0);
        return Freed(before, ResidentBytes());
#else
        return 0;
#endif
    }
    }
    return 0;
}

} // namespace

Q_DECLARE_METATYPE(Embedded)
Q_DECLARE_METATYPE(ReleaseStep)

class TestFrameRelease : public QObject
{
    Q_OBJECT

private:
    DeviceFrameWorld world;
    std::unique_ptr<ManualTime> time;
    std::unique_ptr<DialogMain> window;

    // The main window shown on the device list over the default world, on
    // the test clock; false when the world did not load.
    [[nodiscard]] bool OpenTheWindow()
    {
        time = std::make_unique<ManualTime>();
        if (!world.Open(DeviceFrameWorld::Link::WorldOnly))
            return false;
        window = std::make_unique<DialogMain>();
        window->show();
        return QTest::qWaitForWindowExposed(window.get(), eventWaitLimitMs);
    }

    // The frame shown for a page asked for, with all its pages built and
    // painted; then the list shown again and, once the list has been shown a
    // while, the frame let go. The release runs in an event loop, as in the
    // program: the list's old cards go (deleteLater) before the memory is
    // given back once more. False when the frame was not let go.
    [[nodiscard]] bool ShowTheFrameAndLetItGo()
    {
        // The library's log of the calls the last roads made (only a test
        // keeps one) is no part of the program's memory.
        HidSim_ClearCalls();
        PostMsg *hub = PostMsg::GetInstance();
        hub->EmitSigChangeMainDialog(1);
        window->DeviceFrame();
        window->repaint();
        hub->EmitSigChangeMainDialog(0);
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [this, &loop] {
            time->Advance(DialogMain::frameReleaseDelayMs);
            loop.quit();
        });
        loop.exec();
        return !window->DeviceFrameBuilt();
    }

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuilt();
        // As the program sets the allocator up at start.
        MapLargeBlocksApart();
    }

    void cleanup()
    {
        // The helpers' own tests open no window.
        if (!time)
            return;
        QVERIFY(DeviceLinkState::Settle());
        window.reset();
        StopUsbChanged();
        QVERIFY(world.Close());
        time.reset();
    }

    void embeddedWidgetsLeaveNothingInTheStyleCaches_data()
    {
        QTest::addColumn<Embedded>("kind");
        QTest::newRow("spin box's line edit") << Embedded::SpinBoxLineEdit;
        QTest::newRow("editable combo box's line edit") << Embedded::ComboBoxLineEdit;
    }

    void embeddedWidgetsLeaveNothingInTheStyleCaches()
    {
        QFETCH(Embedded, kind);
        constexpr int widgets = 100;
        constexpr int rounds = 20;
        // Qt deletes its style sheet caches whole when the last styled widget
        // goes; the program's list keeps them.
        QWidget list;
        list.setStyleSheet(QStringLiteral("QWidget {color: rgb(10, 10, 200);}"));
        const auto round = [kind] {
            std::unique_ptr<QWidget> page = StyledPage(kind, widgets);
            ForgetEmbeddedWidgetStyles(page.get());
            page.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        // Whatever a first page sets up once.
        round();
        round();
        const std::size_t before = LiveHeapBytes();
        for (int i = 0; i < rounds; ++i)
            round();
        const double perWidget = (double(LiveHeapBytes()) - double(before)) / (rounds * widgets);
        // An entry left is some 200 bytes for a spin box, 500 for a combo box.
        QVERIFY2(perWidget < 32, qPrintable(QStringLiteral("%1 bytes kept per widget and round").arg(perWidget)));
    }

    // QPixmapCache::clear() alone keeps every picture's key, its text the
    // file's whole path.
    void emptiedPictureCacheKeepsNoKeys()
    {
        constexpr int pictures = 300;
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Long names, as the program's folder gives them.
        const QString names = folder.filePath(QStringLiteral("a-folder-named-as-long-as-the-program-folder-is-on-a-user-machine"));
        QVERIFY(QDir().mkpath(names + QStringLiteral("/warm-up")));
        QVERIFY(QDir().mkpath(names + QStringLiteral("/page")));
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        const auto write = [&](const QString &sub, int count) {
            QStringList paths;
            for (int i = 0; i < count; ++i) {
                paths << QStringLiteral("%1/%2/picture-of-a-button-in-its-pressed-state-%3.png").arg(names, sub).arg(i);
                if (!image.save(paths.last()))
                    return QStringList();
            }
            return paths;
        };
        const QStringList warmUp = write(QStringLiteral("warm-up"), 3);
        const QStringList page = write(QStringLiteral("page"), pictures);
        QCOMPARE(page.size(), pictures);
        // Loaded as a style sheet's pictures are, through the cache.
        const auto load = [](const QStringList &paths) {
            for (const QString &path : paths)
                QVERIFY(!QPixmap(path).isNull());
        };
        load(warmUp);
        EmptyPictureCache(names);

        const std::size_t before = LiveHeapBytes();
        load(page);
        EmptyPictureCache(names + QStringLiteral("/"));
        const double perPicture = (double(LiveHeapBytes()) - double(before)) / pictures;
        // A key left is some 500 bytes with these names.
        QVERIFY2(perPicture < 32, qPrintable(QStringLiteral("%1 bytes kept per picture").arg(perPicture)));
    }

    // What the fonts that laid a text out took is given back once no text
    // uses them.
    void fontsNoTextUsesAreFreed()
    {
        const QString text = QStringLiteral("Report rate 1000 Hz, DPI 26000");
        // The font database and the fonts the application itself uses.
        QFontMetrics(QApplication::font()).horizontalAdvance(text);
        ForgetCachedFonts();
        const std::size_t before = LiveHeapBytes();
        for (int pixels = 10; pixels < 50; ++pixels) {
            QFont font = QApplication::font();
            font.setPixelSize(pixels);
            QVERIFY(QFontMetrics(font).horizontalAdvance(text) > 0);
        }
        const double taken = double(LiveHeapBytes()) - double(before);
        ForgetCachedFonts();
        const double kept = double(LiveHeapBytes()) - double(before);
        QVERIFY2(taken > 100000, qPrintable(QStringLiteral("the fonts took only %1 bytes").arg(taken)));
        QVERIFY2(kept < taken / 10, qPrintable(QStringLiteral("%1 of %2 bytes kept").arg(kept).arg(taken)));
    }

    // However often a frame is built and let go, Qt's style sheet caches
    // keep nothing of its spin boxes' and combo boxes' line edits nor of its
    // combo boxes' list windows.
    void framesLetGoLeaveNothingInTheStyleCaches()
    {
        QVERIFY(OpenTheWindow());
        // What the first frames set up once, for good.
        constexpr int firstFrames = 3;
        for (int i = 0; i < firstFrames; ++i)
            QVERIFY(ShowTheFrameAndLetItGo());
        // What each frame adds: the median, for what another thread holds at
        // one reading or another lands in one or two frames, what a frame
        // keeps in each.
        constexpr int frames = 5;
        std::vector<double> added;
        double before = double(LiveHeapBytes());
        for (int i = 0; i < frames; ++i) {
            QVERIFY(ShowTheFrameAndLetItGo());
            const double after = double(LiveHeapBytes());
            added.push_back(after - before);
            before = after;
        }
        std::sort(added.begin(), added.end());
        const double perFrame = added[frames / 2];
        // Their entries, some 200 bytes for each such widget, are 6 KB and
        // more a frame.
        QVERIFY2(perFrame < 2048, qPrintable(QStringLiteral("%1 bytes kept per frame").arg(perFrame)));
    }

    // Each step of the release that frees something, done again once the
    // frame has been let go, finds next to nothing: the pictures only the
    // frame showed, the fonts only its texts used and the free pages its
    // memory left are gone already.
    void releaseLeavesNothingToFreeAgain_data()
    {
        QTest::addColumn<ReleaseStep>("step");
        QTest::newRow("picture cache emptied") << ReleaseStep::EmptyPictureCache;
        QTest::newRow("cached fonts forgotten") << ReleaseStep::ForgetCachedFonts;
        QTest::newRow("free pages given back") << ReleaseStep::ReturnFreePages;
    }

    void releaseLeavesNothingToFreeAgain()
    {
        QFETCH(ReleaseStep, step);
#if !defined(GLIBC_HEAP)
        if (step == ReleaseStep::ReturnFreePages)
            QSKIP("Only glibc's heap keeps free pages for the release to give back");
#endif
        QVERIFY(OpenTheWindow());
        QVERIFY(ShowTheFrameAndLetItGo());

        const std::size_t freed = FreedBy(step);

        // Left to it: the frame's pictures some 5 MB, its fonts 600 KB, its
        // free pages 9 MB.
        constexpr std::size_t nextToNothing = 64 * 1024;
        QVERIFY2(freed < nextToNothing, qPrintable(QStringLiteral("%1 bytes freed").arg(freed)));
    }
};

QTEST_MAIN(TestFrameRelease)
#include "tst_framerelease.moc"
