#pragma once

#include "core/language/LanguageText.h"

#include <QStringList>

namespace LanguageMisses {

// From the call on, a lookup of a key that a loaded language lacks
// (SetLanguageMissHook) fails the test function that made it, naming the
// table and the key: a key misspelt in code, or missing from the language
// files, fails every test that reaches the lookup. A test over the built
// program folder sets it (ProgramFolder::UseBuilt).
void FailTests();

// Takes over, while it lives, the lookups of a key a loaded language lacks,
// for a test that reads such a key on purpose: it lists them instead of
// failing. The hook before it comes back at its end. One at a time.
class Expected
{
public:
    Expected();
    ~Expected();
    Expected(const Expected &) = delete;
    Expected &operator=(const Expected &) = delete;

    // "<table> <key>", the table named as in core/language/LanguageTables.h, each
    // once, in the order first met.
    QStringList Keys() const;

private:
    LanguageMissHook previous = nullptr;
};

} // namespace LanguageMisses
