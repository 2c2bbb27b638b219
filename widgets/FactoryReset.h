#pragma once

#include <QPoint>

#include <functional>

class QDialog;
class QWidget;

// The reset of the opened mouse to its factory settings, as the button page
// and the settings page both offer it: the online check (offline: the
// offline report and nothing else), the ContainReset confirmation, then with
// settingsBusy set and the online check timer stopped the reset requests,
// one handshake, and the wait notice until the mouse has reloaded. Both
// dialogs are placed on `page`, centred and moved by `offset`.
void RunFactoryReset(QWidget *page, const QPoint &offset);

// Builds the wait notice a reset runs while the mouse reloads: without
// parent, its wait timer started, in reset mode (the frame's UpDataParam).
// The reset places it, runs it modally and destroys it. Without a maker the
// reset shows no wait notice.
using ResetWaitNoticeMaker = std::function<QDialog *()>;
void SetFactoryResetWaitNoticeMaker(ResetWaitNoticeMaker maker);
