/*
 * Reads the tables by language index and holds the current language and the mouse-button names.
 * Lookups by key go through EntryWithKey, which gets the bounded entry from LanguageEntry and
 * tells the hook of a missing key before the empty text is returned. Receiver status pairs and
 * company records are read directly and do not reach the hook.
 */
#include "core/language/LanguageText.h"

#include <atomic>

int languageIndex = 0;

QString leftButtonName;
QString rightButtonName;
QString middleButtonName;
QString forwardButtonName;
QString backButtonName;

int BoundedLanguageIndex(int index)
{
    return index >= 0 && index < languageCount ? index : 0;
}

const LanguageMap &LanguageEntry(const LanguageTable &table, int index)
{
    // The result is a reference, so the empty map has to outlive the call.
    static const LanguageMap none;
    const int bounded = BoundedLanguageIndex(index);
    return bounded < table.size() ? table.at(bounded) : none;
}

namespace {

std::atomic<LanguageMissHook> languageMissHook{nullptr};

// The language's entry of table, the hook told when it lacks key.
const LanguageMap &EntryWithKey(const LanguageTable &table, int index, const QString &key)
{
    const LanguageMap &entry = LanguageEntry(table, index);
    if (!entry.isEmpty() && !entry.contains(key)) {
        // Loaded once into a local, so that a hook taken away by another thread between the test
        // and the call is not called as null.
        if (const LanguageMissHook hook = languageMissHook.load())
            hook(table, key);
    }
    return entry;
}

} // namespace

LanguageMissHook SetLanguageMissHook(LanguageMissHook hook)
{
    return languageMissHook.exchange(hook);
}

QString LanguageText(const LanguageTable &table, int index, const QString &key)
{
    return EntryWithKey(table, index, key).value(key);
}

QString LanguageText(const LanguageTable &table, const QString &key)
{
    return LanguageText(table, languageIndex, key);
}

QStringList LanguageLabels(const LanguageTable &table, int index, const QString &key)
{
    return EntryWithKey(table, index, key).values(key);
}

QString LanguageLabel(const LanguageTable &table, int index, const QString &key, int position)
{
    return LanguageLabels(table, index, key).value(position);
}

LanguagePair ReceiverStatusText(int index, int position)
{
    const int bounded = BoundedLanguageIndex(index);
    // Before anything is loaded the size is 0, so even the fallback index 0 has to be checked
    // here.
    if (bounded >= receiverStatusTexts.size())
        return {};
    return receiverStatusTexts.at(bounded).value(position);
}

QString CompanyInfoText(int item)
{
    return companyInfo.value(0).value(item);
}

MouseButtonNameSet MouseButtonNamesOf(int index)
{
    const auto text = [index](const char *key) {
        return LanguageText(insertEventOptions, index, QLatin1String(key));
    };
    // The values fill the struct by position, so this order must match its fields: "2" is left and
    // "6" is back.
    return MouseButtonNameSet{text("2"), text("3"), text("4"), text("5"), text("6")};
}

void SetMouseButtonNames(int index)
{
    const MouseButtonNameSet names = MouseButtonNamesOf(index);
    leftButtonName = names.left;
    rightButtonName = names.right;
    middleButtonName = names.middle;
    forwardButtonName = names.forward;
    backButtonName = names.back;
}
