// Start-up to a painted device list with the default world, beside the bare
// window of the list's look (BareWindow.h) started the same way: each
// started in turn as a child process, headless, in one scratch HOME, timed
// from main's first line to the first paint (the probe of StartProbe.h),
// with the memory each holds then. A first start of each, which makes the
// user folders and warms the file cache, is not counted.
//
//   bench_startup [rounds]

#include "BenchProcess.h"
#include "BenchTable.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// How much longer than the bare window the program may take to show its
// list. Counted by callgrind (RelWithDebInfo, offscreen, main's first line
// to the first paint), the bare window runs 73 M instructions in main and
// the program 107 M (80 M against 116 M with the loader and the exit):
// both spend 28 M on Qt's font set-up and 23 M decoding the list's
// 1020 x 700 background. The program's own 34 M are what it must do before
// the list means anything: the list's form with its buttons, language box
// and the firmware warning's panel, styled (13 M); the cards of the devices
// the simulated library finds at its first look, with their pictures
// (10 M); the language files, all three, which the language box switches
// between without a reload, and the network names (7 M); painting that
// fuller window (5 M more than the bare one). On a quiet machine that is
// 1.52-1.57 times the bare window's CPU (41-45 ms against 29-31; more than
// the 1.44 of the instructions, for the program maps and faults in more
// code). Nothing of the device frame is built before the list shows; the
// bound leaves a tenth over today's start, which a second picture of the
// list's size decoded (23 M instructions) would pass.
constexpr double startTimeFactor = 1.7;
// The memory the program alone has written to at its first paint, past the
// bare window's (which holds the same background decoded): its cards and
// their pictures, the language tables, the device records and the threads
// take some 1.4 MB. The bound leaves room for a thread's arena that some
// starts touch more of (1.5 MB), and catches a second picture of the list's
// size decoded (2.7 MB), let alone the device frame, held at start. Not
// resident memory, most of whose difference is the program's code and the
// libraries it maps more of, shared with every other process using them.
constexpr double ownMemoryAllowanceMb = 3.5;

struct Start
{
    double ms = 0;
    double residentMb = 0;
    double privateDirtyMb = 0;
};

bool StartOnce(const QString &program, const QProcessEnvironment &environment, Start *start)
{
    QByteArray output, errors;
    if (!BenchProcess::RunChild(program, environment, 60000, &output, &errors))
        return false;
    const QList<QByteArray> fields = output.trimmed().split('\n').last().split(' ');
    if (fields.size() != 4 || fields.at(0) != "first-paint") {
        std::fprintf(stderr, "%s printed no first paint: %s\n", qPrintable(program), errors.constData());
        return false;
    }
    start->ms = fields.at(1).toDouble() / 1e6;
    start->residentMb = fields.at(2).toDouble() / 1024;
    start->privateDirtyMb = fields.at(3).toDouble() / 1024;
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
    QVector<Start> bareStarts, programStarts;
    for (int round = 0; round < rounds; ++round) {
        // In turn, so that a change of load meets both alike.
        if (!StartOnce(bare, environment, &start))
            return 1;
        bareStarts.append(start);
        if (!StartOnce(program, environment, &start))
            return 1;
        programStarts.append(start);
    }

    using namespace BenchTable;
    const auto summarise = [](const QVector<Start> &starts, double Start::*figure) {
        QVector<double> samples;
        for (const Start &each : starts)
            samples.append(each.*figure);
        return Summarise(samples);
    };
    const QString bareWindow = QStringLiteral("bare window of the list's size, background and a text");
    const Summary bareTime = summarise(bareStarts, &Start::ms);
    const Summary programTime = summarise(programStarts, &Start::ms);
    const double timeBound = startTimeFactor * bareTime.median;
    PrintRow(QStringLiteral("start-up: %1, main to first paint").arg(bareWindow), bareTime, QStringLiteral("ms"));
    PrintRow(QStringLiteral("start-up: program, main to painted device list"), programTime, QStringLiteral("ms"),
             QStringLiteral("< %1 x bare = %2 ms").arg(startTimeFactor).arg(timeBound, 0, 'f', 1),
             programTime.median < timeBound);
    PrintRow(QStringLiteral("resident memory at first paint: %1").arg(bareWindow),
             summarise(bareStarts, &Start::residentMb), QStringLiteral("MB"));
    PrintRow(QStringLiteral("resident memory at first paint: program (code and shared libraries included)"),
             summarise(programStarts, &Start::residentMb), QStringLiteral("MB"));
    const Summary bareMemory = summarise(bareStarts, &Start::privateDirtyMb);
    const Summary programMemory = summarise(programStarts, &Start::privateDirtyMb);
    const double memoryBound = bareMemory.median + ownMemoryAllowanceMb;
    PrintRow(QStringLiteral("private dirty memory at first paint: %1").arg(bareWindow), bareMemory,
             QStringLiteral("MB"));
    PrintRow(QStringLiteral("private dirty memory at first paint: program"), programMemory, QStringLiteral("MB"),
             QStringLiteral("< bare + %1 MB = %2 MB").arg(ownMemoryAllowanceMb).arg(memoryBound, 0, 'f', 1),
             programMemory.median < memoryBound);
    return 0;
}
