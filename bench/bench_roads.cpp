// The program's own roads against the simulated library, no added latency:
//  - one setting from the sensor page's slot to the library's write call;
//  - the same setting refused by the library and the page put back;
//  - one full dump from the report thread's callback (parse, copies, the
//    three pages' refresh) to the last page's acknowledgement.
// Google Benchmark; scripts/bench.sh asks for repetitions and reads the
// median and the interquartile range ("iqr") of them.

#include "OpenedProgram.h"
#include "SimCallLog.h"

#include "core/link/DeviceDataCallback.h"
#include "core/device/DeviceGlobals.h"
#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

OpenedProgram *program = nullptr;

const char *const mouseId = "mouse25";
const char refusedWarning[] = "The device library refused the image; the change was taken back";

double Iqr(const std::vector<double> &samples)
{
    std::vector<double> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&sorted](double q) {
        const double rank = q * double(sorted.size() - 1);
        const size_t below = size_t(rank);
        const size_t above = std::min(below + 1, sorted.size() - 1);
        return sorted[below] + (rank - double(below)) * (sorted[above] - sorted[below]);
    };
    return sorted.empty() ? 0 : at(0.75) - at(0.25);
}

// The refusal's warning is expected once per refused write; others still print.
std::atomic<int> refusals{0};
QtMessageHandler defaultHandler = nullptr;
void CountRefusals(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message == QLatin1String(refusedWarning))
        ++refusals;
    else
        defaultHandler(type, context, message);
}

QComboBox *SensorModeBox()
{
    return program->FrameChild<QComboBox>("ModelChoose");
}

void WriterRoad(benchmark::State &state)
{
    QComboBox *mode = SensorModeBox();
    if (!mode) {
        state.SkipWithError("no sensor mode box");
        return;
    }
    HidSim_ClearCalls();
    const int first = mode->currentIndex();
    const int other = first == 0 ? 1 : 0;
    int64_t writes = 0;
    for (auto _ : state) {
        mode->setCurrentIndex(mode->currentIndex() == first ? other : first);
        ++writes;
        if ((writes & 1023) == 0) {
            state.PauseTiming();
            HidSim_ClearCalls(); // keeps the call log from growing without end
            state.ResumeTiming();
        }
    }
    if (SimCallLog::Calls("ProtocolDataUpdate").size() != int(writes & 1023))
        state.SkipWithError("a change of the sensor mode did not reach the library");
    mode->setCurrentIndex(first);
}

void RollbackRoad(benchmark::State &state)
{
    QComboBox *mode = SensorModeBox();
    if (!mode) {
        state.SkipWithError("no sensor mode box");
        return;
    }
    const int first = mode->currentIndex();
    const int other = first == 0 ? 1 : 0;
    const QByteArray flashBefore = SimWorldScope::Flash(mouseId);
    refusals = 0;
    int64_t tries = 0;
    defaultHandler = qInstallMessageHandler(CountRefusals);
    for (auto _ : state) {
        HidSim_FailNext("ProtocolDataUpdate", 1);
        mode->setCurrentIndex(other);
        ++tries;
    }
    qInstallMessageHandler(defaultHandler);
    if (refusals != tries || mode->currentIndex() != first || SimWorldScope::Flash(mouseId) != flashBefore)
        state.SkipWithError("a refused change was not put back");
}

// A full dump as the library's report thread delivers it.
void FullDump(benchmark::State &state)
{
    const QByteArray dump = SimWorldScope::Flash(mouseId);
    const unsigned char header[] = {HidReportId, 8, 1, 0, HidAddressFlash, HidDumpSize & 0xFF, HidDumpSize >> 8, 0};
    for (auto _ : state) {
        sensorPageRefreshed = false;
        lightPageRefreshed = false;
        buttonPageRefreshed = false;
        std::atomic<bool> delivered{false};
        QElapsedTimer clock;
        clock.start();
        std::thread reportThread([&] {
            DeviceDataCallback(header, sizeof header, reinterpret_cast<const unsigned char *>(dump.constData()),
                               dump.size());
            delivered = true;
        });
        while (!(delivered && sensorPageRefreshed && lightPageRefreshed && buttonPageRefreshed))
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        reportThread.join();
        // The follow-up reads the dump asked for are answered outside the time.
        if (!program->Settle()) {
            state.SkipWithError("the device link did not settle after a dump");
            break;
        }
    }
}

} // namespace

BENCHMARK(WriterRoad)
    ->Name("writer road: sensor mode, page slot to library write (which saves the simulated flash file)")
    ->ComputeStatistics("iqr", Iqr);
BENCHMARK(RollbackRoad)->Name("rollback road: write refused, page put back")->ComputeStatistics("iqr", Iqr);
BENCHMARK(FullDump)
    ->Name("full dump: report thread to the last page's acknowledgement")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("iqr", Iqr);

int main(int argc, char *argv[])
{
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    OpenedProgram opened;
    if (!opened.Open())
        return 1;
    deviceWritesEnabled = true;
    program = &opened;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    program = nullptr;
    return 0;
}
