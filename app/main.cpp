#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Veltrane"));
    window.resize(1020, 700);
    window.show();
    return app.exec();
}
