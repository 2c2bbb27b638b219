#pragma once

#include <QImage>

// The image a drawn picture is saved as. A picture of at most 256 distinct
// colours (alpha included) becomes an 8-bit palette image of exactly the same
// pixels: a quarter of the bytes the program inflates when it loads it. Any
// other picture is saved as it was drawn.
QImage StoredPicture(const QImage &drawn);
