// The steps a user waits for and the memory the program keeps at rest,
// beside a bare Qt Widgets window of the same size started the same way:
// each started in turn as a child process, headless, in a fresh HOME over
// the default world. The children time each step inside themselves,
// from the event to the paint that shows its result, on the clock and in
// CPU time (PaintClock), and read
// their private dirty memory at rest (StepProbe). The program is started
// again for the openings runs: the mouse opened and left thirty times, each
// frame let go, and the list's memory after them.
//
//   bench_steps [rounds] [openings runs]

#include "BenchProcess.h"
#include "BenchTable.h"
#include "StepNames.h"

#include <QCoreApplication>
#include <QMap>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

using Figures = QMap<QString, QVector<double>>;

// What the runs of one child printed, by kind and name.
struct RunFigures
{
    Figures memory;
    Figures times;
    Figures cpu;
};

constexpr int openingsPerRun = 30;

// The bounds, and why each stands where it does. The memory bounds are on
// what the program holds past the bare window (BareWindow.h), which holds
// the list's background decoded as the program does: the program's own.
//
// The list at rest, after start and once the device was left: its cards and
// their pictures, the language tables, the device records and the threads
// take some 1.3 MB, 2.6 MB once a frame was let go (what the allocator keeps
// of it); the bound catches the frame (some 13 MB) kept on the list, not
// smaller growth, which the openings' bounds below catch.
constexpr double listAllowanceMb = 9;
// The mouse open, every page built and shown: the pages' widgets, the
// models' pictures and the frame's two backgrounds in their palette form
// take some 14.3 MB; the bound leaves 2.7 MB of room, a decoded background's
// worth.
constexpr double pagesAllowanceMb = 17;
// The openings past which the list's memory should no longer grow (the
// first load what every later one finds), and the bounds on it: after all
// thirty openings, each frame let go, the list holds some 2.3 MB more than
// before them (what the allocator keeps of the frames' memory), and the
// bound leaves 1.5 MB of room; past the tenth opening, each may leave at
// most 30 kB, less than the style sheet entries or picture keys one frame
// would leave in Qt's caches.
constexpr int settledOpenings = 10;
constexpr double openingsAllowanceMb = 5;
constexpr double growthBoundMb = 0.03;
// A page switch, leaving to the list: within half of the 100 ms past which
// a user sees a click wait, the rest for a busy machine.
constexpr double pageSwitchBoundMs = 50;
// An opening builds the frame or shows it again, a bigger step: within the
// 100 ms themselves.
constexpr double openingBoundMs = 100;
// The limits of one child's run: its steps, and thirty openings, each left
// and let go, on a loaded machine.
constexpr int stepsLimitMs = 180000;
constexpr int openingsLimitMs = 1200000;

// The page buttons in the order the probe clicks them, with the page each
// shows: the first leaves the summary, the last comes back to it.
const QVector<QPair<QString, QString>> pageSwitches{
    {"ButtonMain", "buttons page, from the summary"},
    {"SensorButton", "sensor page"},
    {"MacroButton", "macro page"},
    {"LightsButton", "lighting page"},
    {"Advanced", "advanced page"},
    {"FormSetting", "settings page"},
    {"PreButton", "summary page, from the settings page"}};

// Adds the figures one run of the program printed; false when it failed.
bool RunOnce(const QString &program, const QProcessEnvironment &environment, RunFigures *figures,
             int limitMs = stepsLimitMs)
{
    QByteArray output, errors;
    if (!BenchProcess::RunChild(program, environment, limitMs, &output, &errors))
        return false;
    bool done = false;
    for (const QByteArray &line : output.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        if (fields.size() == 3 && fields.at(0) == "memory")
            figures->memory[QString::fromLatin1(fields.at(1))].append(fields.at(2).toDouble() / 1024);
        else if (fields.size() == 3 && fields.at(0) == "time")
            figures->times[QString::fromLatin1(fields.at(1))].append(fields.at(2).toDouble());
        else if (fields.size() == 3 && fields.at(0) == "cpu")
            figures->cpu[QString::fromLatin1(fields.at(1))].append(fields.at(2).toDouble());
        else if (fields.at(0) == "done")
            done = true;
        else if (fields.at(0) == "failed")
            std::fprintf(stderr, "%s: %s\n", qPrintable(program), line.constData());
    }
    if (!done)
        std::fprintf(stderr, "%s ended without its figures: %s\n", qPrintable(program), errors.right(2000).constData());
    return done;
}

// Every sample whose name starts with prefix.
QVector<double> Pooled(const Figures &figures, const QString &prefix)
{
    QVector<double> samples;
    for (auto figure = figures.cbegin(); figure != figures.cend(); ++figure) {
        if (figure.key().startsWith(prefix))
            samples += figure.value();
    }
    return samples;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 5;
    const int openingsRuns = argc > 2 ? QByteArray(argv[2]).toInt() : 1;
    QTemporaryDir home;
    if (!home.isValid() || rounds < 1 || openingsRuns < 0)
        return 2;
    RunFigures bare, program, openings;
    const QString bareWindow = QStringLiteral("bare window of the list's size, background and a text");
    for (int round = 0; round < rounds + openingsRuns; ++round) {
        // A fresh home each start, as for a user's first start of the day.
        QProcessEnvironment environment = BenchProcess::ChildEnvironment(
            home.filePath(QStringLiteral("round%1").arg(round)), QStringLiteral(VELTRANE_BUILD_PROGRAM_DIR));
        if (!RunOnce(QStringLiteral(VELTRANE_BARE_STEPS), environment, &bare))
            return 1;
        if (round < rounds) {
            if (!RunOnce(QStringLiteral(VELTRANE_PROGRAM_STEPS), environment, &program))
                return 1;
            continue;
        }
        environment.insert(QStringLiteral("VELTRANE_STEP_OPENINGS"), QString::number(openingsPerRun));
        if (!RunOnce(QStringLiteral(VELTRANE_PROGRAM_STEPS), environment, &openings, openingsLimitMs))
            return 1;
    }

    using namespace BenchTable;
    const auto memoryRow = [&](const QString &step, const QString &what, double allowance) {
        const Summary bareAtRest = Summarise(bare.memory.value(step));
        const Summary programAtRest = Summarise(program.memory.value(step));
        const double bound = bareAtRest.median + allowance;
        PrintRow(QStringLiteral("private dirty memory at rest, %1: %2").arg(bareWindow, what), bareAtRest,
                 QStringLiteral("MB"));
        PrintRow(QStringLiteral("private dirty memory at rest, program: %1").arg(what), programAtRest,
                 QStringLiteral("MB"), QStringLiteral("< bare + %1 MB = %2 MB").arg(allowance).arg(bound, 0, 'f', 1),
                 programAtRest.median < bound);
    };
    memoryRow(QStringLiteral("list"), QStringLiteral("device list, 10 s after start"), listAllowanceMb);
    memoryRow(QStringLiteral("pages"), QStringLiteral("mouse open, every page visited, 10 s later"),
              pagesAllowanceMb);
    memoryRow(QStringLiteral("left"), QStringLiteral("device left, 10 s later"), listAllowanceMb);
    if (openingsRuns > 0) {
        const Summary bareList = Summarise(bare.memory.value(QStringLiteral("list")));
        const double bound = bareList.median + openingsAllowanceMb;
        const Summary before = Summarise(openings.memory.value(QStringLiteral("list")));
        const Summary after = Summarise(openings.memory.value(QStringLiteral("openings")));
        PrintRow(QStringLiteral("private dirty memory at rest, program: device list before the %1 openings")
                     .arg(openingsPerRun),
                 before, QStringLiteral("MB"));
        PrintRow(QStringLiteral("private dirty memory at rest, program: device list after %1 openings and leavings, "
                                "each frame let go, 10 s later")
                     .arg(openingsPerRun),
                 after, QStringLiteral("MB"),
                 QStringLiteral("<= bare + %1 MB = %2 MB").arg(openingsAllowanceMb).arg(bound, 0, 'f', 1),
                 after.median <= bound);
        // Past the first openings, which load what every later one finds.
        const QVector<double> first = openings.memory.value(OpeningStep(settledOpenings));
        const QVector<double> last = openings.memory.value(OpeningStep(openingsPerRun));
        QVector<double> growth;
        for (int run = 0; run < std::min(first.size(), last.size()); ++run)
            growth << (last.at(run) - first.at(run)) / (openingsPerRun - settledOpenings);
        const Summary perOpening = Summarise(growth);
        PrintRow(QStringLiteral("private dirty memory, program: growth per opening over openings %1 to %2, "
                                "each frame let go")
                     .arg(settledOpenings + 1)
                     .arg(openingsPerRun),
                 perOpening, QStringLiteral("MB"), QStringLiteral("<= %1 MB").arg(growthBoundMb),
                 !growth.isEmpty() && perOpening.median <= growthBoundMb);
    }

    PrintRow(QStringLiteral("event to paint, %1: button release to its other page painted").arg(bareWindow),
             Summarise(Pooled(bare.times, QStringLiteral("switch"))), QStringLiteral("ms"));
    PrintRow(QStringLiteral("CPU from event to paint, all threads, %1: the same").arg(bareWindow),
             Summarise(Pooled(bare.cpu, QStringLiteral("switch"))), QStringLiteral("ms"));
    // pausesMs: the waits the device link asks of the step, which it shows
    // once more without them. Those waits are not the program's: the row
    // with them is a figure, the row without them is bound.
    const auto timeRow = [&](const QString &prefix, const QString &what, double bound, double pausesMs = 0) {
        QVector<double> samples = Pooled(program.times, prefix);
        const Summary step = Summarise(samples);
        if (pausesMs != 0) {
            PrintRow(QStringLiteral("event to paint: %1").arg(what), step, QStringLiteral("ms"));
        } else {
            PrintRow(QStringLiteral("event to paint: %1").arg(what), step, QStringLiteral("ms"),
                     QStringLiteral("< %1 ms").arg(bound), step.median < bound);
            return;
        }
        for (double &sample : samples)
            sample -= pausesMs;
        const Summary own = Summarise(samples);
        PrintRow(QStringLiteral("event to paint: %1, less the link's %2 ms of pauses").arg(what).arg(pausesMs), own,
                 QStringLiteral("ms"), QStringLiteral("< %1 ms").arg(bound), own.median < bound);
    };
    // The CPU a step took, beside its time: what a busy machine cannot
    // stretch but dearer page faults can.
    const auto cpuRow = [&](const QString &prefix, const QString &what) {
        PrintRow(QStringLiteral("CPU from event to paint, all threads: %1").arg(what),
                 Summarise(Pooled(program.cpu, prefix)), QStringLiteral("ms"));
    };
    for (const auto &pageSwitch : pageSwitches) {
        for (const auto &visit : {qMakePair(QStringLiteral("first"), QStringLiteral("first visit")),
                                  qMakePair(QStringLiteral("later"), QStringLiteral("later visit"))}) {
            const QString prefix = QStringLiteral("page-%1:%2").arg(visit.first, pageSwitch.first);
            const QString what =
                QStringLiteral("page button release to %1 painted, %2").arg(pageSwitch.second, visit.second);
            timeRow(prefix, what, pageSwitchBoundMs);
            cpuRow(prefix, what);
        }
    }
    // Leaving waits 100 ms for the device while events run, and the main
    // window 100 ms after closing the link; an opening pauses 150 ms between
    // showing the frame and the handshake, whose start shows the notice.
    timeRow(QStringLiteral("leave"), QStringLiteral("up arrow release to device list painted"), pageSwitchBoundMs,
            200);
    timeRow(QStringLiteral("open-first:frame"), QStringLiteral("card release to device frame painted, first opening"),
            openingBoundMs);
    timeRow(QStringLiteral("open-first:wait-notice"),
            QStringLiteral("card release to wait notice painted, first opening"), openingBoundMs, 150);
    timeRow(QStringLiteral("open-after-rest:frame"),
            QStringLiteral("card release to device frame painted, after 10 s on the list"), openingBoundMs);
    timeRow(QStringLiteral("open-after-rest:wait-notice"),
            QStringLiteral("card release to wait notice painted, after 10 s on the list"), openingBoundMs, 150);
    timeRow(QStringLiteral("open-soon:frame"), QStringLiteral("card release to device frame painted, 1 s after leaving"),
            openingBoundMs);
    timeRow(QStringLiteral("open-soon:wait-notice"),
            QStringLiteral("card release to wait notice painted, 1 s after leaving"), openingBoundMs, 150);

    // Where the memory and the time go, step by step (medians): for a profile.
    for (auto step = program.memory.cbegin(); step != program.memory.cend(); ++step)
        std::printf("memory\t%s\t%.1f MB\n", qPrintable(step.key()), Summarise(step.value()).median);
    for (auto step = openings.memory.cbegin(); step != openings.memory.cend(); ++step)
        std::printf("memory\topenings-run:%s\t%.1f MB\n", qPrintable(step.key()), Summarise(step.value()).median);
    for (auto step = program.times.cbegin(); step != program.times.cend(); ++step)
        std::printf("time\t%s\t%.1f ms\tCPU %.1f ms\n", qPrintable(step.key()), Summarise(step.value()).median,
                    Summarise(program.cpu.value(step.key())).median);
    return 0;
}
