#include "widgets/PalettePicture.h"

#include "widgets/PictureCache.h"

#include <QImage>

PalettePicture::PalettePicture(QString path) : path(std::move(path)) {}

void PalettePicture::OfferToStyleSheets()
{
    if (!read) {
        read = true;
        const QImage stored(path);
        if (stored.format() == QImage::Format_Indexed8)
            kept = QPixmap::fromImage(stored, Qt::NoFormatConversion);
    }
    // Again at each call: Qt's cache may have let it go meanwhile.
    CachePictureOfFile(path, kept);
}
