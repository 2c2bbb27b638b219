// The steps of the program's probe copy: the device list at rest, the
// mouse opened from its card, every page visited twice, the way back to
// the list and the list at rest again, an opening after that rest and one
// soon after leaving again. With VELTRANE_STEP_OPENINGS=<n> in its
// environment it takes other steps: the device list at rest, then n
// openings, each left and its frame let go (the memory after each), and the
// list at rest again.

#include "app/TestSeams.h"

#include "StepNames.h"
#include "StepProbe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStackedWidget>
#include <QStringList>

using namespace StepProbe;

namespace {

constexpr int restMs = 10000;
constexpr int settleMs = 1000;
// Back on the list for less than the frame is kept there.
constexpr int shortStayMs = 1000;
constexpr int betweenClicksMs = 300;

// The page buttons in the order a user may visit them, with their pages'
// places in the frame's stack; the summary page, current at opening, last.
const QVector<QPair<QString, int>> pageButtons{
    {"ButtonMain", 1}, {"SensorButton", 2}, {"MacroButton", 3}, {"LightsButton", 4},
    {"Advanced", 5},   {"FormSetting", 6},  {"PreButton", 0}};

QWidget *TopLevel(const QString &name, bool visibleOnly)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name && (!visibleOnly || widget->isVisible()))
            return widget;
    }
    return nullptr;
}

QWidget *MainWindow()
{
    return TopLevel(QStringLiteral("DialogMain"), false);
}

QWidget *Named(const char *name)
{
    QWidget *window = MainWindow();
    return window ? window->findChild<QWidget *>(QString::fromLatin1(name)) : nullptr;
}

QWidget *Frame()
{
    return Named("Dialog");
}

QWidget *ShownNotice()
{
    return TopLevel(QStringLiteral("UpDataParam"), true);
}

QWidget *FrameButton(const QString &name)
{
    QWidget *frame = Frame();
    return frame ? frame->findChild<QAbstractButton *>(name) : nullptr;
}

// The card opens the mouse; fn runs once its wait notice has closed.
void OpenFromCard(const QString &when, std::function<void()> fn)
{
    auto noticeSeen = std::make_shared<bool>(false);
    TimedClick(Named("btn0"), {{"open-" + when + ":frame", Frame}, {"open-" + when + ":wait-notice", ShownNotice}},
               [=] {
                   WhenReady(
                       "the wait notice",
                       [=] {
                           *noticeSeen = *noticeSeen || ShownNotice();
                           return *noticeSeen && !ShownNotice();
                       },
                       [=] { Later(settleMs, fn); });
               });
}

// The up arrow; fn runs once the list has painted.
void Leave(std::function<void()> fn)
{
    TimedClick(FrameButton(QStringLiteral("UpArrow")), {{"leave", [] { return Named("DialogChange"); }}}, fn);
}

void VisitPages(const QString &visit, int index, std::function<void()> fn)
{
    if (index == pageButtons.size()) {
        fn();
        return;
    }
    const QString button = pageButtons.at(index).first;
    const int page = pageButtons.at(index).second;
    const auto shownPage = [page]() -> QWidget * {
        auto *stack = Frame() ? Frame()->findChild<QStackedWidget *>(QStringLiteral("stackedWidgetDialog")) : nullptr;
        return stack && stack->currentIndex() == page ? stack->currentWidget() : nullptr;
    };
    TimedClick(FrameButton(button), {{"page-" + visit + ":" + button, shownPage}}, [=] {
        Later(betweenClicksMs, [=] {
            if (visit == QLatin1String("first"))
                PrintMemory("page:" + button);
            VisitPages(visit, index + 1, fn);
        });
    });
}

// Opens and leaves the mouse total times, each time until the frame is let
// go on the list; the memory after each, once the release has settled.
void OpenAndLeave(int done, int total, std::function<void()> fn)
{
    if (done == total) {
        fn();
        return;
    }
    OpenFromCard(QStringLiteral("repeated"), [=] {
        Leave([=] {
            WhenReady(
                "the frame let go", [] { return Frame() == nullptr; },
                [=] {
                    Later(betweenClicksMs, [=] {
                        PrintMemory(OpeningStep(done + 1));
                        OpenAndLeave(done + 1, total, fn);
                    });
                });
        });
    });
}

void RunOpenings(int openings)
{
    Later(restMs, [=] {
        PrintMemory(QStringLiteral("list"));
        OpenAndLeave(0, openings, [] {
            Later(restMs, [] {
                PrintMemory(QStringLiteral("openings"));
                Done();
            });
        });
    });
}

void Run()
{
    Later(restMs, [] {
        PrintMemory(QStringLiteral("list"));
        OpenFromCard(QStringLiteral("first"), [] {
            PrintMemory(QStringLiteral("opened"));
            VisitPages(QStringLiteral("first"), 0, [] {
                VisitPages(QStringLiteral("later"), 0, [] {
                    Later(restMs, [] {
                        PrintMemory(QStringLiteral("pages"));
                        Leave([] {
                            Later(restMs, [] {
                                PrintMemory(QStringLiteral("left"));
                                OpenFromCard(QStringLiteral("after-rest"), [] {
                                    Leave([] {
                                        Later(shortStayMs, [] { OpenFromCard(QStringLiteral("soon"), [] { Done(); }); });
                                    });
                                });
                            });
                        });
                    });
                });
            });
        });
    });
}

} // namespace

void AtMainEntry() {}

void InstallTestSeams()
{
    const int openings = qEnvironmentVariableIntValue("VELTRANE_STEP_OPENINGS");
    if (openings > 0)
        AfterFirstPaint("DialogChange", [openings] { RunOpenings(openings); });
    else
        AfterFirstPaint("DialogChange", Run);
}
