// The steps a user waits for and the memory the program keeps at rest,
// beside a bare Qt Widgets window of the same size started the same way:
// each started in turn as a child process, headless, in a fresh HOME over
// the default world. The children time each step inside themselves,
// from the event to the paint that shows its result (PaintClock), and read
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

constexpr int openingsPerRun = 30;
// The openings past which the list's memory should no longer grow, and the
// bounds on it: the list after all openings beside the bare window, and
// what each opening after those adds.
constexpr int settledOpenings = 10;
constexpr double openingsAllowanceMb = 8;
constexpr double growthBoundMb = 0.03;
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

// The figures one run of the program printed, by kind ("memory", "time")
// and name; false when it failed.
bool RunOnce(const QString &program, const QProcessEnvironment &environment, Figures *memory, Figures *times,
             int limitMs = stepsLimitMs)
{
    QByteArray output, errors;
    if (!BenchProcess::RunChild(program, environment, limitMs, &output, &errors))
        return false;
    bool done = false;
    for (const QByteArray &line : output.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        if (fields.size() == 3 && fields.at(0) == "memory")
            (*memory)[QString::fromLatin1(fields.at(1))].append(fields.at(2).toDouble() / 1024);
        else if (fields.size() == 3 && fields.at(0) == "time")
            (*times)[QString::fromLatin1(fields.at(1))].append(fields.at(2).toDouble());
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
    Figures bareMemory, bareTimes, memory, times, openingsMemory, openingsTimes;
    for (int round = 0; round < rounds + openingsRuns; ++round) {
        // A fresh home each start, as for a user's first start of the day.
        QProcessEnvironment environment = BenchProcess::ChildEnvironment(
            home.filePath(QStringLiteral("round%1").arg(round)), QStringLiteral(VELTRANE_BUILD_PROGRAM_DIR));
        if (!RunOnce(QStringLiteral(VELTRANE_BARE_STEPS), environment, &bareMemory, &bareTimes))
            return 1;
        if (round < rounds) {
            if (!RunOnce(QStringLiteral(VELTRANE_PROGRAM_STEPS), environment, &memory, &times))
                return 1;
            continue;
        }
        environment.insert(QStringLiteral("VELTRANE_STEP_OPENINGS"), QString::number(openingsPerRun));
        if (!RunOnce(QStringLiteral(VELTRANE_PROGRAM_STEPS), environment, &openingsMemory, &openingsTimes,
                     openingsLimitMs))
            return 1;
    }

    using namespace BenchTable;
    const auto memoryRow = [&](const QString &step, const QString &what, double allowance) {
        const Summary bare = Summarise(bareMemory.value(step));
        const Summary program = Summarise(memory.value(step));
        const double bound = bare.median + allowance;
        PrintRow(QStringLiteral("private dirty memory at rest, bare Qt window: %1").arg(what), bare,
                 QStringLiteral("MB"));
        PrintRow(QStringLiteral("private dirty memory at rest, program: %1").arg(what), program,
                 QStringLiteral("MB"), QStringLiteral("< bare + %1 MB = %2 MB").arg(allowance).arg(bound, 0, 'f', 1),
                 program.median < bound);
    };
    memoryRow(QStringLiteral("list"), QStringLiteral("device list, 10 s after start"), 12);
    memoryRow(QStringLiteral("pages"), QStringLiteral("mouse open, every page visited, 10 s later"), 20);
    memoryRow(QStringLiteral("left"), QStringLiteral("device left, 10 s later"), 12);
    if (openingsRuns > 0) {
        const Summary bare = Summarise(bareMemory.value(QStringLiteral("list")));
        const double bound = bare.median + openingsAllowanceMb;
        const Summary before = Summarise(openingsMemory.value(QStringLiteral("list")));
        const Summary after = Summarise(openingsMemory.value(QStringLiteral("openings")));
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
        const QVector<double> first = openingsMemory.value(OpeningStep(settledOpenings));
        const QVector<double> last = openingsMemory.value(OpeningStep(openingsPerRun));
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

    const Summary bareSwitch = Summarise(Pooled(bareTimes, QStringLiteral("switch")));
    PrintRow(QStringLiteral("event to paint, bare Qt window: button release to its other page painted"), bareSwitch,
             QStringLiteral("ms"));
    // pausesMs: the waits the device link asks of the step, which it shows
    // once more without them.
    const auto timeRow = [&](const QString &prefix, const QString &what, double bound, double pausesMs = 0) {
        QVector<double> samples = Pooled(times, prefix);
        const Summary step = Summarise(samples);
        PrintRow(QStringLiteral("event to paint: %1").arg(what), step, QStringLiteral("ms"),
                 QStringLiteral("< %1 ms").arg(bound), step.median < bound);
        if (pausesMs == 0)
            return;
        for (double &sample : samples)
            sample -= pausesMs;
        const Summary own = Summarise(samples);
        PrintRow(QStringLiteral("event to paint: %1, less the link's %2 ms of pauses").arg(what).arg(pausesMs), own,
                 QStringLiteral("ms"), QStringLiteral("< %1 ms").arg(bound), own.median < bound);
    };
    for (const auto &pageSwitch : pageSwitches) {
        timeRow(QStringLiteral("page-first:") + pageSwitch.first,
                QStringLiteral("page button release to %1 painted, first visit").arg(pageSwitch.second), 50);
        timeRow(QStringLiteral("page-later:") + pageSwitch.first,
                QStringLiteral("page button release to %1 painted, later visit").arg(pageSwitch.second), 50);
    }
    // Leaving waits 100 ms for the device while events run, and the main
    // window 100 ms after closing the link; an opening pauses 150 ms between
    // showing the frame and the handshake, whose start shows the notice.
    timeRow(QStringLiteral("leave"), QStringLiteral("up arrow release to device list painted"), 50, 200);
    timeRow(QStringLiteral("open-first:frame"), QStringLiteral("card release to device frame painted, first opening"),
            100);
    timeRow(QStringLiteral("open-first:wait-notice"),
            QStringLiteral("card release to wait notice painted, first opening"), 100, 150);
    timeRow(QStringLiteral("open-after-rest:frame"),
            QStringLiteral("card release to device frame painted, after 10 s on the list"), 100);
    timeRow(QStringLiteral("open-after-rest:wait-notice"),
            QStringLiteral("card release to wait notice painted, after 10 s on the list"), 100, 150);
    timeRow(QStringLiteral("open-soon:frame"), QStringLiteral("card release to device frame painted, 1 s after leaving"),
            100);
    timeRow(QStringLiteral("open-soon:wait-notice"),
            QStringLiteral("card release to wait notice painted, 1 s after leaving"), 100, 150);

    // Where the memory goes, step by step (medians, MB): for a profile.
    for (auto step = memory.cbegin(); step != memory.cend(); ++step)
        std::printf("memory\t%s\t%.1f MB\n", qPrintable(step.key()), Summarise(step.value()).median);
    for (auto step = openingsMemory.cbegin(); step != openingsMemory.cend(); ++step)
        std::printf("memory\topenings-run:%s\t%.1f MB\n", qPrintable(step.key()), Summarise(step.value()).median);
    for (auto step = times.cbegin(); step != times.cend(); ++step)
        std::printf("time\t%s\t%.1f ms\n", qPrintable(step.key()), Summarise(step.value()).median);
    return 0;
}
