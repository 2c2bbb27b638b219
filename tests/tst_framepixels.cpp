// Each page of the device frame as the user first sees it, in each language
// the program starts in: the default mouse opened from its card, then each
// page button clicked in turn. Every page must look pixel for pixel as the
// pictures kept in fixtures/framepixels, however the program builds or
// styles it.
//
// After a change meant to alter the look, VELTRANE_RECORD_FRAME_PIXELS=<folder>
// writes the pictures there instead of comparing.

#include "DeviceFrameFixture.h"
#include "DeviceLinkState.h"
#include "EventWait.h"
#include "FramePageButtons.h"
#include "ProgramFolder.h"
#include "WaitNoticeAnswer.h"

#include "core/device/PostMsg.h"
#include "core/files/MacroIniStore.h"
#include "shell/Dialog.h"
#include "shell/DialogChange.h"
#include "shell/DialogMain.h"
#include "platform/Display.h"
#include "widgets/WidgetFonts.h"
#include "widgets/mytoolButtonEnter.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

QString KeptPicture(const QString &name)
{
    return QStringLiteral(VELTRANE_TEST_FIXTURES "/framepixels/") + name + QStringLiteral(".png");
}

// Where two pictures of one size differ: the count of pixels and the
// rectangle around them; empty when they are the same.
QString Difference(const QImage &seen, const QImage &kept)
{
    if (seen.size() != kept.size())
        return QStringLiteral("size %1x%2, kept %3x%4")
            .arg(seen.width())
            .arg(seen.height())
            .arg(kept.width())
            .arg(kept.height());
    int differing = 0;
    QRect around;
    for (int y = 0; y < seen.height(); ++y) {
        const auto *seenRow = reinterpret_cast<const QRgb *>(seen.constScanLine(y));
        const auto *keptRow = reinterpret_cast<const QRgb *>(kept.constScanLine(y));
        for (int x = 0; x < seen.width(); ++x) {
            if (seenRow[x] != keptRow[x]) {
                ++differing;
                around |= QRect(x, y, 1, 1);
            }
        }
    }
    if (differing == 0)
        return QString();
    return QStringLiteral("%1 pixels differ within (%2, %3) %4x%5")
        .arg(differing)
        .arg(around.x())
        .arg(around.y())
        .arg(around.width())
        .arg(around.height());
}

} // namespace

class TestFramePixels : public QObject
{
    Q_OBJECT

private:
    DeviceFrameWorld world;
    std::unique_ptr<DialogMain> window;
    int windowLanguage = -1;

    QImage Shot() const { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The program started in language, the mouse opened from its card and
    // read, as at a user's first opening.
    void OpenIn(int language)
    {
        CloseWindow();
        QVERIFY(world.Restart());
        QVERIFY(MacroIniStore::GetInstance()->SetLanguageIndex(language));
        window = std::make_unique<DialogMain>();
        // As main starts the program.
        window->ScaleFonts(FontFactorForDpi(Display::LogicalDpi()));
        windowLanguage = language;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), eventWaitLimitMs));
        auto *card = window->DeviceList()->findChild<mytoolButtonEnter *>(QStringLiteral("btn0"));
        QVERIFY(card);
        ModalAnswerer answerer(LetTheWaitNoticeWork());
        QTest::mouseClick(card, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&answerer] { return !answerer.Records().isEmpty(); }, eventWaitLimitMs));
        QCOMPARE(answerer.Dialogs(), QStringList({"UpDataParam"}));
        QVERIFY(answerer.Records().first().closedItself);
        QVERIFY(DeviceLinkState::Settle());
    }

    void CloseWindow()
    {
        if (!window)
            return;
        QVERIFY(DeviceLinkState::Settle());
        PostMsg::GetInstance()->EmitSigChangeSize(3);
        window.reset();
        windowLanguage = -1;
    }

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuilt();
        // A text cursor drawn always, not blinking with the clock.
        QApplication::setCursorFlashTime(0);
        QVERIFY(world.Open(DeviceFrameWorld::Link::WorldOnly));
    }

    void cleanupTestCase()
    {
        CloseWindow();
        QVERIFY(world.Close());
    }

    // In the order of the rows: each page's first showing, the summary
    // page last as the user comes back to it.
    void everyPageLooksAsKept_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("button"); // empty: the page shown at opening
        QTest::addColumn<int>("page");
        // English, Simplified Chinese, Russian.
        const char *const suffixes[] = {"", " zh", " ru"};
        for (int language = 0; language < 3; ++language) {
            const QString suffix = QString::fromLatin1(suffixes[language]);
            QTest::newRow(qPrintable("summary at opening" + suffix)) << language << QString() << 0;
            for (const FramePageButton &each : FramePageButtons())
                QTest::newRow(qPrintable(each.page + suffix)) << language << QString(each.button) << each.index;
            QTest::newRow(qPrintable("summary again" + suffix)) << language << "PreButton" << 0;
        }
    }

    void everyPageLooksAsKept()
    {
        QFETCH(int, language);
        QFETCH(QString, button);
        QFETCH(int, page);
        if (windowLanguage != language)
            OpenIn(language);
        QVERIFY(window);
        if (!button.isEmpty()) {
            auto *pageButton = window->DeviceFrame()->findChild<QToolButton *>(button);
            QVERIFY(pageButton);
            QTest::mouseClick(pageButton, Qt::LeftButton);
        }
        QVERIFY(DeviceLinkState::Settle());
        QCOMPARE(window->DeviceFrame()->findChild<QStackedWidget *>("stackedWidgetDialog")->currentIndex(), page);

        const QImage shot = Shot();
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
        const QString recordFolder = qEnvironmentVariable("VELTRANE_RECORD_FRAME_PIXELS");
        if (!recordFolder.isEmpty()) {
            QVERIFY(QDir().mkpath(recordFolder));
            QVERIFY(shot.save(QDir(recordFolder).filePath(name + ".png")));
            return;
        }
        const QImage kept(KeptPicture(name));
        QVERIFY2(!kept.isNull(), qPrintable("no kept picture " + KeptPicture(name)));
        const QString difference = Difference(shot, kept.convertToFormat(QImage::Format_RGB32));
        if (!difference.isEmpty()) {
            const QString seenPath = QDir::temp().filePath("framepixels-" + name + ".png");
            shot.save(seenPath);
            QFAIL(qPrintable(difference + "; the page as seen: " + seenPath));
        }
    }
};

QTEST_MAIN(TestFramePixels)
#include "tst_framepixels.moc"
