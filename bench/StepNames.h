#pragma once

#include <QString>

// The step the probe copy of the program names its memory after once the
// frame of an opening (counted from 1) was let go: "opening:07".
inline QString OpeningStep(int opening)
{
    return QStringLiteral("opening:%1").arg(opening, 2, 10, QLatin1Char('0'));
}
