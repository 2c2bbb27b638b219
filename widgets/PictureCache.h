#pragma once

class QPixmap;
class QString;

// Qt decodes every picture file it loads, a style sheet's too, through its
// picture cache, which keeps the picture decoded for as long as it has room,
// also when no widget shows it any more.

// Files picture in that cache as the pixmap of the file at path: a style
// sheet naming the file draws picture, as it is, without loading the file.
// Nothing for a null picture.
void CachePictureOfFile(const QString &path, const QPixmap &picture);

// Empties Qt's picture cache, keys and all. QPixmapCache::clear() lets the
// pictures go but keeps the key of each (Qt 5.15, qpixmapcache.cpp: clear()
// leaves cacheKeys), its text the file's whole path, until a later insertion
// gets round to them: each picture under folder, or a folder below it, is
// dropped first.
void EmptyPictureCache(const QString &folder);
