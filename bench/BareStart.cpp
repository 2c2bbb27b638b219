// The yardstick of the start-up benchmark: a bare Qt Widgets program, one
// window and nothing else, timed by the same probe as the program.

#include "StartProbe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    StartProbe::MainEntered();
    QApplication app(argc, argv);
    StartProbe::QuitAtFirstPaint("QWidget");
    QWidget window;
    window.show();
    return app.exec();
}
