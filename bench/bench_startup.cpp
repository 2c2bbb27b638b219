// Start-up to a painted device list with the default world, beside a bare Qt
// Widgets program started the same way: each started in turn as a child
// process, headless, in one scratch HOME, timed from main's first line to
// the first paint (the probe of StartProbe.h). A first start of each, which
// makes the user folders and warms the file cache, is not counted.
//
//   bench_startup [rounds]

#include "BenchProcess.h"
#include "BenchTable.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

struct Start
{
    double ms = 0;
    double residentMb = 0;
};

bool StartOnce(const QString &program, const QProcessEnvironment &environment, Start *start)
{
    QByteArray output, errors;
    if (!BenchProcess::RunChild(program, environment, 60000, &output, &errors))
        return false;
    const QList<QByteArray> fields = output.trimmed().split('\n').last().split(' ');
    if (fields.size() != 3 || fields.at(0) != "first-paint") {
        std::fprintf(stderr, "%s printed no first paint: %s\n", qPrintable(program), errors.constData());
        return false;
    }
    start->ms = fields.at(1).toDouble() / 1e6;
    start->residentMb = fields.at(2).toDouble() / 1024;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 15;
    QTemporaryDir home;
    if (!home.isValid() || rounds < 1)
        return 2;
    const QProcessEnvironment environment =
        BenchProcess::ChildEnvironment(home.path(), QStringLiteral(VELTRANE_BUILD_PROGRAM_DIR));

    const QString bare = QStringLiteral(VELTRANE_BARE_START);
    const QString program = QStringLiteral(VELTRANE_PROGRAM_START);
    Start start;
    if (!StartOnce(bare, environment, &start) || !StartOnce(program, environment, &start))
        return 1;
    QVector<double> bareMs, programMs, bareMb, programMb;
    for (int round = 0; round < rounds; ++round) {
        // In turn, so that a change of load meets both alike.
        if (!StartOnce(bare, environment, &start))
            return 1;
        bareMs.append(start.ms);
        bareMb.append(start.residentMb);
        if (!StartOnce(program, environment, &start))
            return 1;
        programMs.append(start.ms);
        programMb.append(start.residentMb);
    }

    using namespace BenchTable;
    const Summary bareTime = Summarise(bareMs), programTime = Summarise(programMs);
    const Summary bareMemory = Summarise(bareMb), programMemory = Summarise(programMb);
    const double timeBound = 1.25 * bareTime.median;
    const double memoryBound = bareMemory.median + 12;
    PrintRow(QStringLiteral("start-up: bare Qt window, main to first paint"), bareTime, QStringLiteral("ms"));
    PrintRow(QStringLiteral("start-up: program, main to painted device list"), programTime, QStringLiteral("ms"),
             QStringLiteral("< 1.25 x bare = %1 ms").arg(timeBound, 0, 'f', 1), programTime.median < timeBound);
    PrintRow(QStringLiteral("resident memory at first paint: bare Qt window"), bareMemory, QStringLiteral("MB"));
    PrintRow(QStringLiteral("resident memory at first paint: program"), programMemory, QStringLiteral("MB"),
             QStringLiteral("< bare + 12 MB = %1 MB").arg(memoryBound, 0, 'f', 1), programMemory.median < memoryBound);
    return 0;
}
