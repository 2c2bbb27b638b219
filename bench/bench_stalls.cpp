// The longest stall of the GUI thread (a 5 ms heartbeat timer's longest gap,
// less 5 ms) during a full read of the mouse (opened from its card), a first
// opening (the frame let go before it, so that it is built again), an
// import of an exported configuration, a switch of the language, and an
// opening that offers a firmware upgrade (its check reads the registry while
// the library's report thread saves the version read), each repeated; the
// wait notice runs its own event loop as for a user.
//
//   bench_stalls [repetitions]

#include "BenchTable.h"
#include "FileNameAnswerer.h"
#include "Heartbeat.h"
#include "OpenedProgram.h"
#include "UpgradeWorld.h"

#include "core/upgrade/UiState.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "settings/FormSetting.h"
#include "settings/UpDateRepair.h"
#include "shell/Dialog.h"
#include "shell/DialogMain.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <cstdio>
#include <functional>

namespace {

// A first opening builds the frame and reads the mouse with the GUI thread
// held: it may hold it for one and a half times the 100 ms past which a
// user sees a click wait, for it is the one step that builds a whole frame.
// The other stalls are figures for a profile.
constexpr double firstOpeningStallBoundMs = 150;
// A full read waits the link's pauses with the event loop running: no wait
// of 50 ms or more sleeps on the GUI thread, and the read's own work holds
// it for less. An opening that offers an upgrade is a full read with the
// offer's check, whose registry read waits for no save.
constexpr double fullReadStallBoundMs = 50;

// The stall of each repetition of step; false when a step failed.
bool Measure(int repetitions, const std::function<bool()> &before, const std::function<bool()> &step,
             QVector<double> *stalls)
{
    Heartbeat heartbeat;
    for (int i = 0; i < repetitions; ++i) {
        if (!before())
            return false;
        heartbeat.Start();
        const bool done = step();
        stalls->append(heartbeat.Stop());
        if (!done)
            return false;
    }
    return true;
}

QComboBox *LanguageBox(const OpenedProgram &program)
{
    auto *settings = program.Window()->DeviceFrame()->findChild<FormSetting *>();
    return settings ? settings->findChild<QComboBox *>(QStringLiteral("comboBox")) : nullptr;
}

// The library's built-in world, its mouse a version behind the shipped image.
QByteArray WorldOfferingAnUpgrade()
{
    QJsonObject world = QJsonDocument::fromJson(HidSim_BuiltInWorld()).object();
    QJsonArray mice = world.value(QStringLiteral("mice")).toArray();
    QJsonObject mouse = mice.at(0).toObject();
    mouse.insert(QStringLiteral("firmware"), UpgradeWorld::shippedMouse - 1);
    mice.replace(0, mouse);
    world.insert(QStringLiteral("mice"), mice);
    return QJsonDocument(world).toJson();
}

// Openings from the card, each offering the upgrade (the settings page opens
// the upgrade dialog), which the user closes before going back to the list.
bool MeasureOpeningsWithTheOffer(int repetitions, QVector<double> *stalls)
{
    OpenedProgram program;
    if (!program.Open(WorldOfferingAnUpgrade()))
        return false;
    return Measure(
        repetitions,
        [&] {
            updateRepairDialog()->close();
            return program.Leave();
        },
        [&] {
            return program.OpenFromCard() && UiState::Instance().IsMouseUpdateAvailable()
                   && updateRepairDialog()->isVisible();
        },
        stalls);
}

// The rows of the default world's mouse.
int MeasureTheDefaultWorld(int repetitions)
{
    OpenedProgram program;
    if (!program.Open())
        return 1;
    const auto nothing = [] { return true; };

    QVector<double> readStalls;
    if (!Measure(repetitions, [&] { return program.Leave(); }, [&] { return program.OpenFromCard(); },
                 &readStalls)) {
        std::fprintf(stderr, "a full read failed\n");
        return 1;
    }

    QVector<double> firstOpeningStalls;
    if (!Measure(repetitions, [&] { return program.LeaveUntilTheFrameIsLetGo(); },
                 [&] { return program.OpenFromCard(); }, &firstOpeningStalls)) {
        std::fprintf(stderr, "a first opening failed\n");
        return 1;
    }

    // One export of the opened mouse, imported again and again.
    QTemporaryDir files;
    const QString exported = files.filePath(QStringLiteral("mouse.bin"));
    auto *buttonPage = program.FrameChild<QToolButton>("ButtonMain");
    auto *exportButton = program.FrameChild<QToolButton>("OutputData");
    auto *importButton = program.FrameChild<QToolButton>("ImportData");
    if (!buttonPage || !exportButton || !importButton)
        return 1;
    QTest::mouseClick(buttonPage, Qt::LeftButton);
    {
        FileNameAnswerer answer(exported);
        QTest::mouseClick(exportButton, Qt::LeftButton);
    }
    if (!QFileInfo::exists(exported)) {
        std::fprintf(stderr, "the export wrote no file\n");
        return 1;
    }
    QVector<double> importStalls;
    if (!Measure(
            repetitions, nothing,
            [&] {
                FileNameAnswerer answer(exported);
                QTest::mouseClick(importButton, Qt::LeftButton);
                return answer.Requests().size() == 1 && program.Settle();
            },
            &importStalls)) {
        std::fprintf(stderr, "an import failed\n");
        return 1;
    }

    QComboBox *languages = LanguageBox(program);
    if (!languages || languages->count() < 2) {
        std::fprintf(stderr, "no language box\n");
        return 1;
    }
    const int firstLanguage = languages->currentIndex();
    int language = firstLanguage;
    QVector<double> languageStalls;
    const bool switched = Measure(
        repetitions, nothing,
        [&] {
            // As the user's choice in the box: the index, then the activation.
            language = (language + 1) % languages->count();
            languages->setCurrentIndex(language);
            emit languages->activated(language);
            QCoreApplication::processEvents();
            return true;
        },
        &languageStalls);
    languages->setCurrentIndex(firstLanguage);
    emit languages->activated(firstLanguage);
    if (!switched)
        return 1;

    using BenchTable::PrintRow;
    using BenchTable::Summarise;
    PrintRow(QStringLiteral("GUI-thread stall: full read (opening from the card)"), Summarise(readStalls),
             QStringLiteral("ms"), QStringLiteral("< %1 ms").arg(fullReadStallBoundMs),
             Summarise(readStalls).median < fullReadStallBoundMs);
    PrintRow(QStringLiteral("GUI-thread stall: first opening, the frame built anew (card click to the read's end)"),
             Summarise(firstOpeningStalls), QStringLiteral("ms"),
             QStringLiteral("< %1 ms").arg(firstOpeningStallBoundMs),
             Summarise(firstOpeningStalls).median < firstOpeningStallBoundMs);
    PrintRow(QStringLiteral("GUI-thread stall: import of a configuration"), Summarise(importStalls),
             QStringLiteral("ms"));
    PrintRow(QStringLiteral("GUI-thread stall: language switch"), Summarise(languageStalls), QStringLiteral("ms"));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? QByteArray(argv[1]).toInt() : 10;
    if (repetitions < 1)
        return 1;
    const int measured = MeasureTheDefaultWorld(repetitions);
    if (measured != 0)
        return measured;

    QVector<double> offerStalls;
    if (!MeasureOpeningsWithTheOffer(repetitions, &offerStalls)) {
        std::fprintf(stderr, "an opening with the upgrade offer failed\n");
        return 1;
    }
    BenchTable::PrintRow(QStringLiteral("GUI-thread stall: opening with the upgrade offer (the registry saved meanwhile)"),
                         BenchTable::Summarise(offerStalls), QStringLiteral("ms"),
                         QStringLiteral("< %1 ms").arg(fullReadStallBoundMs),
                         BenchTable::Summarise(offerStalls).median < fullReadStallBoundMs);
    return 0;
}
