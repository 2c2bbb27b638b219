// A picture stored with a palette, kept as stored, is what a style sheet
// naming its file draws, and looks as Qt's own load of the file; a picture
// stored with 32 bits a pixel is left to Qt.

#include "widgets/PalettePicture.h"
#include "widgets/PictureCache.h"

#include <QFrame>
#include <QImage>
#include <QPixmap>
#include <QPixmapCache>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A panel as the generator draws the backgrounds, small: an opaque fill, an
// edge half transparent, clear corners; with a palette or with 32 bits.
QImage Panel(bool withPalette)
{
    enum { Clear, Fill, Edge };
    QImage panel(40, 30, QImage::Format_Indexed8);
    panel.setColorTable({qRgba(0, 0, 0, 0), qRgba(35, 40, 51, 255), qRgba(200, 210, 220, 128)});
    panel.fill(Fill);
    for (int x = 0; x < panel.width(); ++x) {
        panel.setPixel(x, 0, Edge);
        panel.setPixel(x, panel.height() - 1, Edge);
    }
    for (int y = 0; y < panel.height(); ++y) {
        panel.setPixel(0, y, Edge);
        panel.setPixel(panel.width() - 1, y, Edge);
    }
    for (const int x : {0, panel.width() - 1}) {
        for (const int y : {0, panel.height() - 1})
            panel.setPixel(x, y, Clear);
    }
    return withPalette ? panel : panel.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestPalettePicture : public QObject
{
    Q_OBJECT

private slots:
    void styleSheetsDrawTheKeptPicture_data()
    {
        QTest::addColumn<bool>("withPalette");
        QTest::addColumn<QImage::Format>("cachedFormat");
        QTest::newRow("palette") << true << QImage::Format_Indexed8;
        QTest::newRow("32 bits") << false << QImage::Format_ARGB32_Premultiplied;
    }

    void styleSheetsDrawTheKeptPicture()
    {
        QFETCH(bool, withPalette);
        QFETCH(QImage::Format, cachedFormat);
        const QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("panel.png"));
        QVERIFY(Panel(withPalette).save(path));

        // The panel over a window colour its clear and half clear pixels show.
        QWidget window;
        window.setFixedSize(60, 50);
        QPalette colours = window.palette();
        colours.setColor(QPalette::Window, QColor(90, 20, 140));
        window.setPalette(colours);
        window.setAutoFillBackground(true);
        QFrame panel(&window);
        panel.setObjectName(QStringLiteral("panel"));
        panel.setGeometry(10, 10, 40, 30);
        const auto shot = [&] {
            panel.setStyleSheet(QString());
            panel.setStyleSheet(QStringLiteral("#panel{border-image: url(") + path + QStringLiteral(");}"));
            return window.grab().toImage();
        };
        const QImage drawnFromQtsLoad = shot();
        EmptyPictureCache(folder.path());

        PalettePicture picture(path);
        picture.OfferToStyleSheets();
        QCOMPARE(shot(), drawnFromQtsLoad);
        QCOMPARE(QPixmap(path).toImage().format(), cachedFormat);
        // Offered again once Qt's cache let it go.
        QPixmapCache::clear();
        picture.OfferToStyleSheets();
        QCOMPARE(QPixmap(path).toImage().format(), cachedFormat);
        QCOMPARE(shot(), drawnFromQtsLoad);
    }
};

QTEST_MAIN(TestPalettePicture)
#include "tst_palettepicture.moc"
