/*
 * Walks the log by index until HidSim_GetCall finds no further call, and picks single values out
 * of a call's space-separated arguments.
 */
#include "SimCallLog.h"

#include <QStringList>

#include <cstring>

namespace SimCallLog {

QList<HidSimCall> Calls(const char *function, const char *path)
{
    QList<HidSimCall> calls;
    HidSimCall call;
    for (int i = 0; HidSim_GetCall(i, &call); ++i) {
        if (std::strcmp(call.function, function) != 0)
            continue;
        if (path && std::strcmp(call.path, path) != 0)
            continue;
        calls << call;
    }
    return calls;
}

QString Argument(const HidSimCall &call, const QString &name)
{
    // With the equals sign in the prefix, a search for "len" skips "length=8" and takes "8" from
    // "len=8". A value ends at the next space.
    const QString prefix = name + QLatin1Char('=');
    const QStringList pairs = QString::fromLatin1(call.arguments).split(QLatin1Char(' '));
    for (const QString &pair : pairs) {
        if (pair.startsWith(prefix))
            return pair.mid(prefix.size());
    }
    return QString();
}

} // namespace SimCallLog
