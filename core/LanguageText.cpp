/*
 * Looks up display text by language index and key, and keeps the current mouse-button names in
 * globals. The lookups pass through the same bounds rule, so a bad index reads language 0 and a
 * missing table, key or position gives empty text. The button names are copies: changing
 * languageIndex does not alter them until SetMouseButtonNames runs.
 */
#include "core/LanguageText.h"

int languageIndex = 0;

QString leftButtonName;
QString rightButtonName;
QString middleButtonName;
QString forwardButtonName;
QString backButtonName;

int BoundedLanguageIndex(int index)
{
    // With three languages, 2 stays 2, while 3 and -1 both become 0.
    return index >= 0 && index < languageCount ? index : 0;
}

const LanguageMap &LanguageEntry(const LanguageTable &table, int index)
{
    // Static, because the function returns a reference that must outlive the call when the table
    // holds fewer languages than the index asks for.
    static const LanguageMap none;
    const int bounded = BoundedLanguageIndex(index);
    return bounded < table.size() ? table.at(bounded) : none;
}

QString LanguageText(const LanguageTable &table, int index, const QString &key)
{
    return LanguageEntry(table, index).value(key);
}

QString LanguageText(const LanguageTable &table, const QString &key)
{
    return LanguageText(table, languageIndex, key);
}

QStringList LanguageLabels(const LanguageTable &table, int index, const QString &key)
{
    return LanguageEntry(table, index).values(key);
}

QString LanguageLabel(const LanguageTable &table, int index, const QString &key, int position)
{
    return LanguageLabels(table, index, key).value(position);
}

LanguagePair ReceiverStatusText(int index, int position)
{
    const int bounded = BoundedLanguageIndex(index);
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
    // The braces fill the members in their declared order, so the keys must be listed in that same
    // order.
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
