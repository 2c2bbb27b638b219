// Every drop-down list the pages open, in the theme the program runs with:
// it shows as many rows as its box allows and no half row, its corners show
// the theme's dark background (not the light frame of the window that holds
// it), and its rows are light text on a dark ground.

#include "CoreGlobalsScope.h"
#include "DeviceFrameFixture.h"
#include "EventWait.h"
#include "ProgramFolder.h"

#include "core/language/LanguageText.h"
#include "core/device/PostMsg.h"
#include "platform/Display.h"
#include "shell/Dialog.h"
#include "shell/DialogChange.h"
#include "widgets/WidgetFonts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStackedWidget>
#include <QTest>

#include <functional>
#include <memory>

namespace {

int Lightness(const QColor &colour)
{
    return qGray(colour.rgb());
}

// Darker than this reads as the theme's background.
constexpr int darkLimit = 90;
// A corner at least this light is a wedge of the frame's light grey; the
// current row's selection colour may reach into the corners.
constexpr int lightCorner = 128;
// Text stands out from its row by at least this much.
constexpr int textContrast = 100;

using WindowMaker = std::function<std::unique_ptr<QWidget>()>;

// The device frame on one page, with the texts the language signal brings,
// the fonts scaled as at start-up, and every box filled: the defaults of a
// mouse without data and the opened mouse's four profiles.
WindowMaker FramePage(int index)
{
    return [index] {
        auto *frame = new Dialog(nullptr);
        PostMsg::GetInstance()->EmitSigAllLanguage(languageIndex);
        DeviceLinkState::FillPagesWithDefaults();
        ScaleWidgetFonts(frame, FontFactorForDpi(Display::LogicalDpi()));
        frame->findChild<QStackedWidget *>(QStringLiteral("stackedWidgetDialog"))->setCurrentIndex(index);
        return std::unique_ptr<QWidget>(frame);
    };
}

WindowMaker DeviceList()
{
    return [] {
        auto *list = new DialogChange(nullptr);
        ScaleWidgetFonts(list, FontFactorForDpi(Display::LogicalDpi()));
        return std::unique_ptr<QWidget>(list);
    };
}

QString Where(const QComboBox *box, const QString &what)
{
    return box->objectName() + QStringLiteral(": ") + what;
}

// Rows of the open list lying wholly, and at all, in its viewport.
QPair<int, int> ShownRows(const QAbstractItemView *view)
{
    const QRect viewport = view->viewport()->rect();
    int whole = 0, touched = 0;
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
        const QRect item = view->visualRect(view->model()->index(row, 0, view->rootIndex()));
        whole += viewport.contains(item) ? 1 : 0;
        touched += viewport.intersects(item) ? 1 : 0;
    }
    return {whole, touched};
}

// What is wrong with the open list of box; empty when nothing is.
QStringList ListProblems(QComboBox *box)
{
    QStringList problems;
    QAbstractItemView *view = box->view();
    QWidget *list = view->window();
    if (!list->isVisible())
        return {Where(box, QStringLiteral("no list opened"))};

    const int expected = qMin(box->count(), box->maxVisibleItems());
    const QPair<int, int> rows = ShownRows(view);
    if (rows.first != expected || rows.second != expected)
        problems << Where(box, QStringLiteral("%1 whole and %2 touched rows of %3 shown, %4 allowed")
                                   .arg(rows.first).arg(rows.second).arg(box->count()).arg(expected));

    const QImage shot = list->grab().toImage();
    const int w = shot.width(), h = shot.height();
    for (const QPoint &corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)}) {
        // The corner pixel and the two inward along the diagonal.
        const QPoint inward(corner.x() == 0 ? 1 : -1, corner.y() == 0 ? 1 : -1);
        for (int step = 0; step < 3; ++step) {
            const QPoint at = corner + inward * step;
            const QColor colour = shot.pixelColor(at);
            if (Lightness(colour) >= lightCorner)
                problems << Where(box, QStringLiteral("corner pixel (%1,%2) is %3")
                                           .arg(at.x()).arg(at.y()).arg(colour.name()));
        }
    }

    // A shown row that is not the current one: its ground and how far its
    // brightest pixel (the text) stands out.
    int row = 0;
    QRect item;
    for (; row < box->count(); ++row) {
        item = view->visualRect(view->model()->index(row, box->modelColumn(), view->rootIndex()));
        if (row != box->currentIndex() && view->viewport()->rect().contains(item))
            break;
    }
    if (row < box->count()) {
        item.translate(view->viewport()->mapTo(list, QPoint(0, 0)));
        const QColor ground = shot.pixelColor(item.right() - 2, item.center().y());
        int brightest = 0;
        for (int y = item.top(); y <= item.bottom(); ++y) {
            for (int x = item.left(); x <= item.right(); ++x)
                brightest = qMax(brightest, Lightness(shot.pixelColor(x, y)));
        }
        if (Lightness(ground) >= darkLimit || brightest - Lightness(ground) < textContrast)
            problems << Where(box, QStringLiteral("row %1: text up to %2 on a ground of %3")
                                       .arg(row).arg(brightest).arg(Lightness(ground)));
    }
    return problems;
}

const char *const languageNames[] = {"English", "Chinese", "Russian"};

} // namespace

Q_DECLARE_METATYPE(WindowMaker)

class TestComboBoxPopups : public QObject
{
    Q_OBJECT

private:
    DeviceFrameWorld world;

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuiltWithLanguages();
    }

    void init()
    {
        QVERIFY(world.Open(DeviceFrameWorld::Link::WorldOnly));
    }

    void cleanup()
    {
        QVERIFY(world.Close());
    }

    // Every box of a page opened in turn, also those that lie outside their
    // group's visible part or that the opened model would show.
    void everyListKeepsItsRowsAndTheme_data()
    {
        QTest::addColumn<WindowMaker>("make");
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("boxes"); // every one must be met
        const std::vector<std::tuple<const char *, WindowMaker, QStringList>> windows = {
            {"device list", DeviceList(), {"comboBox"}},
            {"buttons", FramePage(1), {"ProjectChoose", "Debunce", "DebunceRelease", "WheelDebunce"}},
            {"sensor", FramePage(2), {"ModelChoose", "PerformanceOpen", "LOD", "ChooseEvent"}},
            {"macro", FramePage(3), {"ChooseEvent", "ChooseMode"}},
            {"lighting", FramePage(4), {"Model"}},
            {"advanced", FramePage(5), {"StopClose"}},
            {"settings", FramePage(6), {"comboBox"}},
        };
        for (const auto &window : windows) {
            for (int language = 0; language < 3; ++language)
                QTest::addRow("%s, %s", std::get<0>(window), languageNames[language])
                    << std::get<1>(window) << language << std::get<2>(window);
        }
    }

    void everyListKeepsItsRowsAndTheme()
    {
        QFETCH(WindowMaker, make);
        QFETCH(int, language);
        QFETCH(QStringList, boxes);
        LanguageState::Use(language);
        const std::unique_ptr<QWidget> window = make();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), eventWaitLimitMs));

        // The frame's open page, or the device list itself.
        const auto *pages = window->findChild<QStackedWidget *>(QStringLiteral("stackedWidgetDialog"));
        const QWidget *page = pages ? pages->currentWidget() : window.get();
        QStringList met, problems;
        for (QComboBox *box : page->findChildren<QComboBox *>()) {
            if (box->count() == 0)
                continue;
            met << box->objectName();
            box->showPopup();
            QCoreApplication::processEvents();
            problems << ListProblems(box);
            box->hidePopup();
        }
        for (const QString &box : boxes)
            QVERIFY2(met.contains(box), qPrintable(box + QStringLiteral(" not met; met: ") + met.join(' ')));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestComboBoxPopups)
#include "tst_comboboxpopups.moc"
