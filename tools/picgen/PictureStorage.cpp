#include "PictureStorage.h"

#include <QHash>
#include <QVector>

QImage StoredPicture(const QImage &drawn)
{
    QImage indexed(drawn.size(), QImage::Format_Indexed8);
    QVector<QRgb> palette;
    QHash<QRgb, int> paletteIndex;
    for (int y = 0; y < drawn.height(); ++y) {
        // A row at a time: Qt converts a large image on its thread pool, and
        // the generator stays one thread (the thread-checked build runs it).
        const QImage row = drawn.copy(0, y, drawn.width(), 1).convertToFormat(QImage::Format_ARGB32);
        const auto *source = reinterpret_cast<const QRgb *>(row.constScanLine(0));
        uchar *target = indexed.scanLine(y);
        for (int x = 0; x < drawn.width(); ++x) {
            // Fully transparent pixels differ only in colour nobody sees.
            const QRgb colour = qAlpha(source[x]) == 0 ? 0 : source[x];
            auto found = paletteIndex.constFind(colour);
            if (found == paletteIndex.constEnd()) {
                if (palette.size() == 256)
                    return drawn;
                found = paletteIndex.insert(colour, palette.size());
                palette.append(colour);
            }
            target[x] = uchar(found.value());
        }
    }
    indexed.setColorTable(palette);
    return indexed;
}
