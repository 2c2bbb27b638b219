#pragma once

// Qt keeps every font it has laid text out in (the font file opened, the
// glyphs drawn, the shaping tables read), per size and weight, in a cache of
// the thread until that cache holds 4 MB, also when no text uses the font any
// more. Empties that cache: a font still in use stays with the text that
// uses it, the others are freed, and the next text in one loads it anew. Qt
// does the same itself when the fonts of the system change.
void ForgetCachedFonts();
