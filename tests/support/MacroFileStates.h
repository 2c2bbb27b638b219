#pragma once

#include <QStringList>

#include "core/macros/MacroEncoding.h"
#include "core/macros/MacroFileWriters.h"

// The macro file of name, as it stands, becomes the program's copy of a
// record of the mouse, as a read that wrote it leaves it: the next record of
// the name takes the file silently.
[[nodiscard]] inline bool MakeProgramsCopy(const QString &name)
{
    QStringList lines;
    if (!ReadMacroFileLines(name, lines))
        return false;
    for (QString &line : lines)
        line.chop(line.endsWith(QLatin1Char('\n')) ? 1 : 0);
    return WriteMacroFileFromRecord(name, lines);
}
