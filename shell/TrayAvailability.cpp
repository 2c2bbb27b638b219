/*
 * Answers from the override if one is set, otherwise from Qt.
 */
#include "shell/TrayAvailability.h"

#include <QSystemTrayIcon>

#include <optional>

namespace {
// Empty means no override, which keeps an override of false distinct from none.
std::optional<bool> overridden;
}

bool TrayAvailability::Available()
{
    return overridden ? *overridden : QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayAvailability::Override(bool available)
{
    overridden = available;
}

void TrayAvailability::ClearOverride()
{
    overridden.reset();
}
