#pragma once

#include <QString>

// The settings layer guards an INI file with "<file>.lock". A copy of the
// program killed in the middle of a save leaves it behind, and an empty lock
// makes every later write wait until the lock is 30 s old.
//
// Called before each write: a lock whose writer is dead or unknown (empty or
// unreadable) and that no live process holds is taken over at once. A lock
// of a live writer is left alone: the write waits for it. The save's own
// temporaries go in the save itself (the program's save helper), made while
// the write holds the lock, so a live save never loses its own.
void ClearIniFileLeftovers(const QString &iniPath);
