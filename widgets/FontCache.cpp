#include "widgets/FontCache.h"

#include <QtGlobal>

QT_BEGIN_NAMESPACE
// Qt's font cache (src/gui/text/qfont_p.h, Qt 5.15), which Qt exports for its
// own modules; only the two members called here are declared.
class QFontCache
{
public:
    static QFontCache *instance();
    void clear();
};
QT_END_NAMESPACE

void ForgetCachedFonts()
{
    QFontCache::instance()->clear();
}
