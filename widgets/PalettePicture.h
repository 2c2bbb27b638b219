#pragma once

#include <QPixmap>
#include <QString>

// A picture of the program folder that the generator stores with a palette
// (tools/picgen/PictureStorage.h), kept as stored, a byte a pixel, and drawn
// as it is: the raster engine looks each pixel up as it draws. Qt's own load,
// a style sheet's too, converts the picture to the screen's 32-bit format,
// into fresh memory four times the size, whenever the file is named again
// after the picture left Qt's picture cache; for a 1020x700 background that
// conversion and its page faults were most of a page switch's work.
class PalettePicture
{
public:
    explicit PalettePicture(QString path);

    // Makes the style sheets that name the file draw the kept picture; the
    // first call reads the file. A picture stored without a palette is not
    // kept: Qt loads it as ever.
    void OfferToStyleSheets();

private:
    QString path;
    QPixmap kept;
    bool read = false;
};
