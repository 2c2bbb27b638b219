/*
 * Looks one home text up per call; the global starts empty.
 */
#include "settings/WiredModeText.h"

#include "core/language/LanguageText.h"

QString wiredModeText;

QString WiredModeText(int language)
{
    return LanguageText(homeTexts, language, QStringLiteral("WiredMode"));
}
