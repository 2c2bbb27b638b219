/*
 * Holds page turns back with two flags: GiveWay raises the first, HandshakeRan the second, and
 * End, reached from the notice's events, the grace timer or a caller, clears both and calls
 * resume.
 */
#include "shell/PageTurnsGiveWay.h"

#include "core/base/ProgramTimer.h"

#include <QEvent>
#include <QWidget>

PageTurnsGiveWay::PageTurnsGiveWay(QWidget *notice, std::function<void()> resume, QObject *parent)
    : QObject(parent),
      notice(notice),
      resume(std::move(resume)),
      graceTimer(new ProgramTimer(this))
{
    graceTimer->setSingleShot(true);
    connect(graceTimer, &ProgramTimer::timeout, this, &PageTurnsGiveWay::End);
    notice->installEventFilter(this);
}

void PageTurnsGiveWay::GiveWay()
{
    giving = true;
    handshakeRan = false;
    // A grace still running from an earlier round would end this one too early.
    graceTimer->stop();
}

void PageTurnsGiveWay::HandshakeRan()
{
    if (!giving)
        return;
    handshakeRan = true;
    graceTimer->start(noticeGraceMs);
}

void PageTurnsGiveWay::End()
{
    graceTimer->stop();
    if (!giving)
        return;
    // Cleared before resume runs, so a GiveWay made inside it stays in force and a second End does
    // nothing.
    giving = false;
    handshakeRan = false;
    resume();
}

bool PageTurnsGiveWay::eventFilter(QObject *watched, QEvent *event)
{
    // The paint is on screen once the repaint that sent it is over; the
    // turn resume() asks for comes after that.
    if (watched == notice && handshakeRan && (event->type() == QEvent::Paint || event->type() == QEvent::Hide))
        End();
    return QObject::eventFilter(watched, event);
}
