#pragma once

#include <QObject>

#include <functional>

class ProgramTimer;
class QWidget;

// A first opening's page turns give way to its handshake and wait notice: a
// turn takes tens of milliseconds, and one that has begun when the handshake
// falls due, or when the Worker asks for the notice, holds either back until
// it ends. So from the Worker's making the turns stop until the handshake has
// run and the notice has painted (or closed unpainted); when no notice comes
// (a mouse found offline), noticeGraceMs after the handshake. Lives on the
// GUI thread, beside the frame's notice.
class PageTurnsGiveWay : public QObject
{
    Q_OBJECT

public:
    // How long the turns wait after the handshake for a notice to paint.
    static constexpr int noticeGraceMs = 50;

    // resume: called when the turns may go on (once per GiveWay).
    PageTurnsGiveWay(QWidget *notice, std::function<void()> resume, QObject *parent);

    // The Worker is made and a handshake is due: the turns stop.
    void GiveWay();
    // The handshake has run: the notice it asks for ends the wait, or the
    // grace does.
    void HandshakeRan();
    // The turns go on now (the device left, every page built at once).
    void End();
    bool Giving() const { return giving; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *notice;
    std::function<void()> resume;
    ProgramTimer *graceTimer;
    bool giving = false;
    bool handshakeRan = false;
};
