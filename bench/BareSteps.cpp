// The yardstick of the step benchmark: the bare window of the device list's
// look (BareWindow.h) with two plain pages and a button between them,
// driven with the same pacing as the program's probe copy.

#include "BareWindow.h"
#include "StepProbe.h"

#include <QApplication>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace StepProbe;

namespace {

// The three rests and the fourteen pauses between clicks alone add up to 30 + 4.2 seconds a run.
constexpr int restMs = 10000;
constexpr int betweenClicksMs = 300;
// An even count ends on the page it began with, so the later memory figures are taken with the
// same page showing as the first.
constexpr int switches = 14;

// Clicks once, then passes itself on through Later with one switch fewer; at 0 it hands over to
// fn.
void Switch(QPushButton *button, QStackedWidget *pages, int left, std::function<void()> fn)
{
    if (left == 0) {
        fn();
        return;
    }
    // Read before the click, so the check below can tell the awaited page from the old one; it
    // gives null until that page is current.
    const int next = 1 - pages->currentIndex();
    TimedClick(button, {{QStringLiteral("switch"), [=]() -> QWidget * {
                             return pages->currentIndex() == next ? pages->currentWidget() : nullptr;
                         }}},
               [=] { Later(betweenClicksMs, [=] { Switch(button, pages, left - 1, fn); }); });
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Declared after app, so the window is destroyed before the application object.
    const std::unique_ptr<QWidget> window = MakeBareWindow();
    if (!window)
        return 2;
    auto *layout = new QVBoxLayout(window.get());
    // Created after the window's background frame, so the pages and the button lie above it.
    auto *pages = new QStackedWidget(window.get());
    pages->addWidget(new QWidget);
    pages->addWidget(new QWidget);
    auto *button = new QPushButton(QStringLiteral("Next"), window.get());
    layout->addWidget(pages);
    layout->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, pages, [pages] { pages->setCurrentIndex(1 - pages->currentIndex()); });
    AfterFirstPaint("QWidget", [=] {
        Later(restMs, [=] {
            PrintMemory(QStringLiteral("list"));
            Switch(button, pages, switches, [] {
                Later(restMs, [] {
                    PrintMemory(QStringLiteral("pages"));
                    Later(restMs, [] {
                        PrintMemory(QStringLiteral("left"));
                        Done();
                    });
                });
            });
        });
    });
    window->show();
    return app.exec();
}
