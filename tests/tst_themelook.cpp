// What the theme must cover beyond the pictures: the corners and edges of
// every notice, and the text of a disabled drop-down list.

#include "ProgramFolder.h"
#include "SimWorldScope.h"

#include "core/UserFolderTree.h"
#include "widgets/ComboBoxStyle.h"
#include "widgets/ContainReset.h"
#include "shell/ExeIsRun.h"
#include "shell/InportFail.h"
#include "shell/Match.h"
#include "shell/MouseOffLine.h"
#include "shell/QuestiondialogB.h"
#include "shell/RePair.h"
#include "shell/UpDataParam.h"
#include "settings/UpDateRepair.h"
#include "shell/UpDateWarning.h"

#include <QComboBox>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

int Lightness(const QColor &colour)
{
    return qGray(colour.rgb());
}

using NoticeMaker = std::function<QDialog *()>;

template <typename T>
NoticeMaker Make()
{
    return [] { return new T(nullptr); };
}

} // namespace

Q_DECLARE_METATYPE(NoticeMaker)

class TestThemeLook : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SimWorldScope> world;

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuiltWithLanguages();
        world = std::make_unique<SimWorldScope>();
        UserFolderTree::Create();
    }

    void cleanupTestCase()
    {
        world.reset();
    }

    void noticeCornersAndEdgesAreDark_data()
    {
        QTest::addColumn<NoticeMaker>("make");
        QTest::newRow("identical devices") << Make<QuestiondialogB>();
        QTest::newRow("already running") << Make<ExeIsRun>();
        QTest::newRow("mouse offline") << Make<MouseOffLine>();
        QTest::newRow("import failed") << Make<InportFail>();
        QTest::newRow("update warning") << Make<UpDateWarning>();
        QTest::newRow("please wait") << Make<UpDataParam>();
        QTest::newRow("reset") << Make<ContainReset>();
        QTest::newRow("repair") << Make<RePair>();
        QTest::newRow("pairing") << Make<Match>();
        QTest::newRow("update and repair") << Make<UpDateRepair>();
    }

    // The round corners of the background picture and any strip the
    // picture leaves free show the dark theme, not light wedges or bands.
    void noticeCornersAndEdgesAreDark()
    {
        QFETCH(NoticeMaker, make);
        const std::unique_ptr<QDialog> notice(make());
        const QImage image = notice->grab().toImage();
        const int w = image.width(), h = image.height();
        const QPoint probes[] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1},
                                 {1, 1}, {w - 2, 1}, {1, h - 2}, {w - 2, h - 2}, {w / 2, h - 2}, {w / 4, h - 3}};
        for (const QPoint &probe : probes) {
            const QColor colour = image.pixelColor(probe);
            QVERIFY2(colour.alpha() == 255 && Lightness(colour) < 90,
                     qPrintable(QStringLiteral("(%1,%2) is %3").arg(probe.x()).arg(probe.y()).arg(colour.name(QColor::HexArgb))));
        }
    }

    // The text of a disabled list stands out from the dark box.
    void disabledListTextIsReadable()
    {
        QComboBox box;
        ApplyComboBoxStyle(&box, QStringLiteral("Sensor"));
        box.addItem(QStringLiteral("1 мин"));
        box.resize(130, 30);
        box.setEnabled(false);
        const QImage image = box.grab().toImage();
        // The text area: left of the arrow, inside the border.
        const QColor background = image.pixelColor(box.width() - 40, box.height() / 2);
        int brightest = 0;
        for (int y = 5; y < box.height() - 5; ++y) {
            for (int x = 4; x < box.width() / 2; ++x)
                brightest = qMax(brightest, Lightness(image.pixelColor(x, y)));
        }
        QVERIFY2(brightest - Lightness(background) >= 60,
                 qPrintable(QStringLiteral("text %1 on %2").arg(brightest).arg(Lightness(background))));
    }
};

QTEST_MAIN(TestThemeLook)
#include "tst_themelook.moc"
