#include "widgets/PictureCache.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QPixmapCache>
#include <QString>

#include <cstring>

namespace {

// A number as QPixmap::load writes it into a cache key (Qt's HexString,
// src/gui/painting/qhexstring_p.h): its bytes in memory order, each as two
// hexadecimal digits, the low one first.
template <typename Number>
QString KeyDigits(Number value)
{
    static const char digits[] = "0123456789abcdef";
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    QString text;
    for (const unsigned char byte : bytes) {
        text += QLatin1Char(digits[byte & 0xF]);
        text += QLatin1Char(digits[byte >> 4]);
    }
    return text;
}

// The key QPixmap::load files a picture under (a style sheet's pictures
// load through it): the file's absolute path, modification time, size and
// the pixmap's pixel type (0, a pixmap). A private key of Qt's, rebuilt as
// Qt 5.15 builds it (5.15.8, Debian's qtbase5-dev) in QPixmap::load of
// qtbase's src/gui/image/qpixmap.cpp. Should Qt build it otherwise, nothing
// is dropped and nothing filed is found: tst_palettepicture, tst_deviceframe's
// backgroundsStayInTheirPaletteForm and tst_framerelease fail.
QString LoadKey(const QString &path)
{
    const QFileInfo file(path);
    return QStringLiteral("qt_pixmap") + file.absoluteFilePath()
           + KeyDigits(uint(file.lastModified().toSecsSinceEpoch())) + KeyDigits(quint64(file.size()))
           + KeyDigits(uint(0));
}

// Its pixels go once nothing shows them, and its next load decodes it anew.
void DropCachedPicture(const QString &path)
{
    QPixmapCache::remove(LoadKey(path));
}

} // namespace

void CachePictureOfFile(const QString &path, const QPixmap &picture)
{
    if (!picture.isNull())
        QPixmapCache::insert(LoadKey(path), picture);
}

void EmptyPictureCache(const QString &folder)
{
    QDirIterator pictures(QDir::cleanPath(folder), QDir::Files, QDirIterator::Subdirectories);
    while (pictures.hasNext())
        DropCachedPicture(pictures.next());
    QPixmapCache::clear();
}
