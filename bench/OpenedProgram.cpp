/*
 * Drives the real main window over a simulated device with synthetic mouse clicks on widgets found
 * by name. Open loads the world before it creates the window, then clicks the device card; the
 * other steps need that window. Steps end by processing events until the device link settles. The
 * destructor settles the link, drops the window and closes the world, in that order.
 */
#include "OpenedProgram.h"

#include "DeviceLinkState.h"
#include "ProgramFolder.h"

#include "core/device/DeviceGlobals.h"
#include "core/device/PostMsg.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "shell/Dialog.h"
#include "shell/DialogChange.h"
#include "shell/DialogMain.h"
#include "widgets/ModalRunner.h"
#include "widgets/mytoolButtonEnter.h"

#include <QDialog>
#include <QEventLoop>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

#include <cstdio>

namespace {

constexpr int openLimitMs = 15000;

// The wait notice runs on its own event loop until it closes itself, as it
// does for a user; any other dialog is answered at once.
int AnswerDialog(QDialog *dialog)
{
    // Only a visible notice is waited for: one already closed would emit no further finished
    // signal, and the loop would not end.
    if (dialog->objectName() == QLatin1String("UpDataParam") && dialog->isVisible()) {
        QEventLoop loop;
        QObject::connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return 0;
}

} // namespace

OpenedProgram::OpenedProgram()
{
    ProgramFolder::UseBuilt();
    ModalRunner::SetAnswerer(AnswerDialog);
}

OpenedProgram::~OpenedProgram()
{
    if (!DeviceLinkState::Settle())
        std::fprintf(stderr, "the device link did not settle\n");
    if (window) {
        PostMsg::GetInstance()->EmitSigChangeSize(3);
        window.reset();
    }
    if (opened && !world.Close())
        std::fprintf(stderr, "the world did not close\n");
    ModalRunner::SetAnswerer(ModalRunner::Answerer());
}

bool OpenedProgram::Open(const QByteArray &worldJson)
{
    // Records the world alone, so the destructor closes it even when a later step of Open fails.
    opened = world.Open(DeviceFrameWorld::Link::WorldOnly);
    if (!opened)
        return false;
    char error[512] = {};
    if (!worldJson.isEmpty() && !HidSim_LoadWorld(worldJson.constData(), error, sizeof error)) {
        std::fprintf(stderr, "the world was refused: %s\n", error);
        return false;
    }
    window = std::make_unique<DialogMain>();
    window->show();
    return OpenFromCard();
}

bool OpenedProgram::Leave()
{
    auto *up = FrameChild<QToolButton>("UpArrow");
    if (!up)
        return false;
    QTest::mouseClick(up, Qt::LeftButton);
    return Settle();
}

bool OpenedProgram::LeaveUntilTheFrameIsLetGo()
{
    // The limit is the frame's release delay plus 15 s, so the delay itself does not use up the
    // allowance.
    return Leave() && QTest::qWaitFor([this] { return !window->DeviceFrameBuilt(); },
                                      DialogMain::frameReleaseDelayMs + openLimitMs);
}

bool OpenedProgram::OpenFromCard()
{
    auto *card = window->DeviceList()->findChild<mytoolButtonEnter *>(QStringLiteral("btn0"));
    if (!card) {
        std::fprintf(stderr, "no device card\n");
        return false;
    }
    QTest::mouseClick(card, Qt::LeftButton);
    const auto *stack = window->findChild<QStackedWidget *>(QStringLiteral("stackedWidgetMain"));
    // The page index is checked without waiting, so the click must have switched the stack before
    // mouseClick returns. The device's data comes later and gets up to 15 s.
    return stack && stack->currentIndex() == 1
           && QTest::qWaitFor([] { return devicePageActive.load() == 1 && flashDataReceived.load(); },
                              openLimitMs)
           && Settle();
}

bool OpenedProgram::Settle() const
{
    return DeviceLinkState::Settle();
}

QWidget *OpenedProgram::FindFrameChild(const char *name, const QMetaObject *type) const
{
    for (QWidget *child : window->DeviceFrame()->findChildren<QWidget *>(QString::fromLatin1(name))) {
        // Another type under the same name is passed over; this check is what makes the
        // static_cast in FrameChild valid.
        if (type->cast(child))
            return child;
    }
    std::fprintf(stderr, "no %s named %s in the device frame\n", type->className(), name);
    return nullptr;
}
