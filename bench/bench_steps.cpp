// The steps a user waits for and the memory the program keeps at rest,
// beside a bare Qt Widgets window of the same size started the same way:
// each started in turn as a child process, headless, in a fresh HOME over
// the default world. The children time each step inside themselves,
// from the event to the paint that shows its result (PaintClock), and read
// their private dirty memory at rest (StepProbe).
//
//   bench_steps [rounds]

#include "BenchProcess.h"
#include "BenchTable.h"

#include <QCoreApplication>
#include <QMap>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using Figures = QMap<QString, QVector<double>>;

// The figures one run of the program printed, by kind ("memory", "time")
// and name; false when it failed.
bool RunOnce(const QString &program, const QProcessEnvironment &environment, Figures *memory, Figures *times)
{
    QByteArray output, errors;
    if (!BenchProcess::RunChild(program, environment, 180000, &output, &errors))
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
    QTemporaryDir home;
    if (!home.isValid() || rounds < 1)
        return 2;
    Figures bareMemory, bareTimes, memory, times;
    for (int round = 0; round < rounds; ++round) {
        // A fresh home each start, as for a user's first start of the day.
        const QProcessEnvironment environment = BenchProcess::ChildEnvironment(
            home.filePath(QStringLiteral("round%1").arg(round)), QStringLiteral(VELTRANE_BUILD_PROGRAM_DIR));
        if (!RunOnce(QStringLiteral(VELTRANE_BARE_STEPS), environment, &bareMemory, &bareTimes)
            || !RunOnce(QStringLiteral(VELTRANE_PROGRAM_STEPS), environment, &memory, &times))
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
    timeRow(QStringLiteral("page-first:"), QStringLiteral("page button release to page painted, first visit"), 50);
    timeRow(QStringLiteral("page-later:"), QStringLiteral("page button release to page painted, later visits"), 50);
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
    for (auto step = times.cbegin(); step != times.cend(); ++step)
        std::printf("time\t%s\t%.1f ms\n", qPrintable(step.key()), Summarise(step.value()).median);
    return 0;
}
