#include "settings/WiredModeText.h"

#include "core/LanguageText.h"

QString wiredModeText;

QString WiredModeText(int language)
{
    return LanguageText(homeTexts, language, QStringLiteral("WiredMode"));
}
