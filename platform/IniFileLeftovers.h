#pragma once

#include <QString>

// The settings layer guards an INI file with "<file>.lock" and saves it
// through a "<file>.XXXXXX" temporary. A copy of the program killed in the
// middle of a save leaves them behind: an empty lock makes every later write
// wait until the lock is 30 s old, and temporaries pile up.
//
// Called before each write: a lock whose writer is dead or unknown (empty or
// unreadable) and that no live process holds is taken over at once. A lock
// of a live writer is left alone: the write waits for it. The temporaries go
// in the save itself (RemoveSaveTemporaries), made while the write holds the
// lock, so a live save never loses its own.
void ClearIniFileLeftovers(const QString &iniPath);

// Removes the temporaries "<file>.XXXXXX" (six letters or digits) that an
// interrupted save of the file left beside it; other files stay.
void RemoveSaveTemporaries(const QString &filePath);
