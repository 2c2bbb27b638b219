#include "PictureStorage.h"

#include <QHash>
#include <QVector>

QImage StoredPicture(const QImage &drawn)
{
    const QImage argb = drawn.convertToFormat(QImage::Format_ARGB32);
    QImage indexed(argb.size(), QImage::Format_Indexed8);
    QVector<QRgb> palette;
    QHash<QRgb, int> paletteIndex;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *source = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        uchar *target = indexed.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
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
