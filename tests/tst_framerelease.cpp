// What letting the device frame go leaves behind of it in Qt's own caches:
// nothing of the widgets Qt styles through the one they are part of, no key
// of a picture, no font that no text uses. Each is measured as the heap the
// process holds (LiveHeap: without the blocks glibc keeps for the thread's
// next allocations, which the steps before happened to free), over enough
// rounds or pictures or fonts to stand above the few blocks that come and go
// meanwhile.

#include "LiveHeap.h"

#include "widgets/EmbeddedStyleRelease.h"
#include "widgets/FontCache.h"
#include "widgets/PictureCache.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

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

} // namespace

Q_DECLARE_METATYPE(Embedded)

class TestFrameRelease : public QObject
{
    Q_OBJECT

private slots:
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
};

QTEST_MAIN(TestFrameRelease)
#include "tst_framerelease.moc"
