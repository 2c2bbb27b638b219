#pragma once

#include <QDateTime>
#include <QString>

// Removes the files (never folders, never their contents) of one folder whose
// age in whole days is greater than 7. A file dated in the future is kept: its
// age is unknown, not large.
void CleanOldFiles(const QString &folder);

// The same, measured against the given moment.
void CleanOldFiles(const QString &folder, const QDateTime &now);
