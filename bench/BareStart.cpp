// The yardstick of the start-up benchmark: a bare Qt Widgets program that
// shows the bare window of the device list's look (BareWindow.h) and
// nothing else, timed by the same probe as the program.

#include "BareWindow.h"
#include "StartProbe.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    StartProbe::MainEntered();
    QApplication app(argc, argv);
    StartProbe::QuitAtFirstPaint("QWidget");
    const std::unique_ptr<QWidget> window = MakeBareWindow();
    if (!window)
        return 2;
    window->show();
    return app.exec();
}
