#pragma once

class QString;

// Qt decodes every picture file it loads, a style sheet's too, through its
// picture cache, which keeps the picture decoded for as long as it has room,
// also when no widget shows it any more. Drops the file at path from that
// cache: its pixels go once nothing shows them, and its next load decodes it
// anew. Pictures other widgets share stay cached.
void DropCachedPicture(const QString &path);
