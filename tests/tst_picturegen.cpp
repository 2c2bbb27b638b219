// The generated pictures against their manifests: the line's colour is read
// as a colour (never drawn as text), a glyph picture shows its glyph and
// nothing else, a pressed picture has the shape of the normal one, and a
// picture stored with a palette holds exactly the pixels drawn.

#include "ProgramFolder.h"

#include "tools/picgen/PictureManifest.h"
#include "tools/picgen/PicturePainter.h"
#include "tools/picgen/PictureStorage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {

QString ManifestFolder()
{
    return QStringLiteral(VELTRANE_SOURCE_DIR "/tools/picgen/manifest");
}

QString PicturePath(const PictureSpec &spec)
{
    return ProgramFolder::Built() + QStringLiteral("/Picture/") + spec.page + QLatin1Char('/') + spec.name;
}

// The manifest line of a picture, as written.
QString LineOf(const PictureSpec &spec)
{
    QFile file(ManifestFolder() + QLatin1Char('/') + spec.page + QStringLiteral(".txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&file);
    in.setCodec("UTF-8");
    QString line;
    for (int n = 0; n < spec.line; ++n)
        line = in.readLine();
    return line.trimmed();
}

// Where a picture is drawn (alpha above a quarter).
QImage Ink(const QImage &picture)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    QImage ink(argb.size(), QImage::Format_Mono);
    ink.fill(0);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x)
            ink.setPixel(x, y, qAlpha(argb.pixel(x, y)) > 64 ? 1 : 0);
    }
    return ink;
}

QRect InkBounds(const QImage &ink)
{
    QRect bounds;
    for (int y = 0; y < ink.height(); ++y) {
        for (int x = 0; x < ink.width(); ++x) {
            if (ink.pixelIndex(x, y))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// A glyph alone, as large as a glyph picture draws it, in its middle.
QImage GlyphAlone(const QString &glyph, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(qMax(6, int(size.height() * 0.75)));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(image.rect(), Qt::AlignCenter, glyph);
    return image;
}

// Pixels as the program sees them; a fully transparent pixel is one pixel
// whatever colour it carries.
QImage Seen(const QImage &picture)
{
    QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(argb.scanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            line[x] = qAlpha(line[x]) == 0 ? 0 : line[x];
    }
    return argb;
}

QImage ThroughPngFile(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QImage::fromData(bytes, "PNG");
}

int DifferentPixels(const QImage &a, const QImage &b)
{
    int different = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            different += a.pixelIndex(x, y) != b.pixelIndex(x, y);
    }
    return different;
}

// A manifest of one line, loaded as the generator loads its folder.
bool LoadLine(const QString &line, PictureManifest *manifest, QString *error)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("Page.txt")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(line.toUtf8() + '\n');
    file.close();
    return manifest->Load(dir.path(), error);
}

} // namespace

class TestPictureGen : public QObject
{
    Q_OBJECT

private:
    QVector<PictureSpec> shipped;

private slots:
    void initTestCase()
    {
        PictureManifest manifest;
        QString error;
        QVERIFY2(manifest.Load(ManifestFolder(), &error), qPrintable(error));
        shipped = manifest.Pictures();
        QVERIFY(!shipped.isEmpty());
    }

    void readsColourAndLabel_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("label");

        QTest::newRow("theme key ending in Color") << "A.png 20 20 glyph ComboxSelectColor ×" << "ComboxSelectColor" << "×";
        QTest::newRow("theme key with more after Color") << "A.png 20 20 glyph LinEditColorSecond ×"
                                                          << "LinEditColorSecond" << "×";
        QTest::newRow("hex colour, word label") << "A.png 42 26 button #3d4452 1KHz" << "#3d4452" << "1KHz";
        QTest::newRow("no colour") << "A.png 64 64 button V" << "" << "V";
        QTest::newRow("colour, no label") << "A.png 12 12 outline LabelColor" << "LabelColor" << "";
        QTest::newRow("label of words") << "A.png 284 360 mouse #454a55 ? x" << "#454a55" << "? x";
    }

    void readsColourAndLabel()
    {
        QFETCH(QString, line);
        QFETCH(QString, colour);
        QFETCH(QString, label);
        PictureManifest manifest;
        QString error;
        QVERIFY2(LoadLine(line, &manifest, &error), qPrintable(error));
        QCOMPARE(manifest.Pictures().size(), 1);
        QCOMPARE(manifest.Pictures().first().colourName, colour);
        QCOMPARE(manifest.Pictures().first().label, label);
    }

    // "@right" before the label moves it to the right edge; another place
    // word is refused with its line.
    void readsLabelPlace_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<bool>("atRight");
        QTest::newRow("at the right") << "A.png 164 22 outline #8a8f98 @right x" << true << true;
        QTest::newRow("in the middle") << "A.png 164 22 outline #8a8f98 x" << true << false;
        QTest::newRow("unknown place") << "A.png 164 22 outline #8a8f98 @left x" << false << false;
    }

    void readsLabelPlace()
    {
        QFETCH(QString, line);
        QFETCH(bool, loads);
        QFETCH(bool, atRight);
        PictureManifest manifest;
        QString error;
        QCOMPARE(LoadLine(line, &manifest, &error), loads);
        if (!loads) {
            QVERIFY2(error.contains(QStringLiteral("Page.txt:1")), qPrintable(error));
            return;
        }
        QCOMPARE(manifest.Pictures().first().labelAtRight, atRight);
        QCOMPARE(manifest.Pictures().first().label, QStringLiteral("x"));
        // Drawn where it was placed: its ink in the right or the middle third.
        const QImage picture = PicturePainter(QString()).Draw(manifest.Pictures().first());
        int right = 0, middle = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (qAlpha(picture.pixel(x, y)) > 64 && x > 3 && x < picture.width() - 4 && y > 2 && y < picture.height() - 3) {
                    right += x > picture.width() * 2 / 3 ? 1 : 0;
                    middle += x > picture.width() / 3 && x < picture.width() * 2 / 3 ? 1 : 0;
                }
            }
        }
        QCOMPARE(right > 0, atRight);
        QCOMPARE(middle > 0, !atRight);
    }

    // The glyph is the line's last word; the picture holds it and nothing
    // else, whatever its colour.
    void everyGlyphPictureShowsItsGlyph()
    {
        int checked = 0;
        for (const PictureSpec &spec : shipped) {
            if (spec.style != QLatin1String("glyph"))
                continue;
            const QString where = spec.page + QLatin1Char('/') + spec.name;
            const QString glyph = LineOf(spec).split(QRegularExpression(QStringLiteral("\\s+"))).last();
            QCOMPARE(spec.label, glyph);
            QImage picture(PicturePath(spec));
            QVERIFY2(!picture.isNull(), qPrintable(where));
            const QImage expected = Ink(GlyphAlone(glyph, picture.size()));
            const int different = DifferentPixels(Ink(picture), expected);
            QVERIFY2(different <= picture.width() * picture.height() / 50,
                     qPrintable(QStringLiteral("%1: %2 pixels differ from \"%3\"").arg(where).arg(different).arg(glyph)));
            ++checked;
        }
        QVERIFY(checked > 40);
    }

    // No colour word of a line is drawn as text on any picture.
    void noLabelHoldsAColourWord()
    {
        for (const PictureSpec &spec : shipped) {
            for (const QString &word : spec.label.split(QLatin1Char(' ')))
                QVERIFY2(!word.contains(QStringLiteral("Color")),
                         qPrintable(spec.page + QLatin1Char('/') + spec.name + QStringLiteral(": ") + spec.label));
        }
    }

    void storageKeepsEveryPixel_data()
    {
        QTest::addColumn<int>("colours");
        QTest::addColumn<bool>("transparentColoursVary");
        QTest::addColumn<bool>("palette");

        QTest::newRow("one colour") << 1 << false << true;
        QTest::newRow("256 colours") << 256 << false << true;
        // Colour under alpha 0 is invisible: these make one palette entry.
        QTest::newRow("255 colours, transparent pixels of many colours") << 255 << true << true;
        QTest::newRow("257 colours") << 257 << false << false;
    }

    void storageKeepsEveryPixel()
    {
        QFETCH(int, colours);
        QFETCH(bool, transparentColoursVary);
        QFETCH(bool, palette);
        QImage drawn(40, 20, QImage::Format_ARGB32);
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const int n = (y * drawn.width() + x) % (colours + (transparentColoursVary ? 1 : 0));
                // Half-transparent colours too: alpha goes into the palette.
                drawn.setPixel(x, y, n == colours ? qRgba(x * 6, y * 12, 7, 0) : qRgba(n, 255 - n, n / 2, 128 + n / 2));
            }
        }
        const QImage stored = StoredPicture(drawn);
        QCOMPARE(stored.format() == QImage::Format_Indexed8, palette);
        QCOMPARE(Seen(ThroughPngFile(stored)), Seen(drawn));
    }

    // Every shipped picture, as the program loads it, is what the painter drew.
    void shippedPicturesHoldWhatWasDrawn()
    {
        const PicturePainter painter(QStringLiteral(VELTRANE_SOURCE_DIR "/data/usersetting/Config.ini"));
        int withPalette = 0;
        for (const PictureSpec &spec : shipped) {
            const QString where = spec.page + QLatin1Char('/') + spec.name;
            const QImage loaded(PicturePath(spec));
            QVERIFY2(!loaded.isNull(), qPrintable(where));
            QVERIFY2(Seen(loaded) == Seen(painter.Draw(spec)), qPrintable(where));
            withPalette += loaded.format() == QImage::Format_Indexed8;
        }
        // The flat pictures, nearly all, are palette images.
        QVERIFY2(withPalette > shipped.size() * 3 / 4, qPrintable(QString::number(withPalette)));
    }

    // Pressed is a colour change: X.png and XClick.png cover the same area.
    void pressedPicturesHaveTheNormalShape()
    {
        // Pressed pictures whose normal one is named otherwise: the screen
        // dialogs' close button is "CloseButton.png" ("Close.png" there is the
        // screen-off switch).
        const QMap<QString, QString> normalNamedOtherwise = {
            {QStringLiteral("ScreeInfo/CloseClick.png"), QStringLiteral("CloseButton.png")}};
        int pairs = 0;
        for (const PictureSpec &spec : shipped) {
            if (!spec.name.endsWith(QStringLiteral("Click.png")))
                continue;
            PictureSpec normal = spec;
            normal.name = normalNamedOtherwise.value(
                spec.page + QLatin1Char('/') + spec.name,
                QString(spec.name).replace(QStringLiteral("Click.png"), QStringLiteral(".png")));
            if (!QFile::exists(PicturePath(normal)))
                continue;
            const QRect pressedInk = InkBounds(Ink(QImage(PicturePath(spec))));
            const QRect normalInk = InkBounds(Ink(QImage(PicturePath(normal))));
            const QString where = spec.page + QLatin1Char('/') + spec.name;
            QVERIFY2(!pressedInk.isEmpty(), qPrintable(where));
            const QMargins off(qAbs(pressedInk.left() - normalInk.left()), qAbs(pressedInk.top() - normalInk.top()),
                               qAbs(pressedInk.right() - normalInk.right()),
                               qAbs(pressedInk.bottom() - normalInk.bottom()));
            QVERIFY2(off.left() <= 1 && off.top() <= 1 && off.right() <= 1 && off.bottom() <= 1,
                     qPrintable(QStringLiteral("%1 covers (%2,%3 %4x%5), the normal picture (%6,%7 %8x%9)")
                                    .arg(where)
                                    .arg(pressedInk.x()).arg(pressedInk.y()).arg(pressedInk.width()).arg(pressedInk.height())
                                    .arg(normalInk.x()).arg(normalInk.y()).arg(normalInk.width()).arg(normalInk.height())));
            ++pairs;
        }
        QVERIFY(pairs >= 10);
    }
};

QTEST_MAIN(TestPictureGen)
#include "tst_picturegen.moc"
