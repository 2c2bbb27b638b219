// What the theme must cover beyond the pictures: the corners and edges of
// every notice, the text of a disabled drop-down list, the closed debounce
// and sleep-time boxes, the selected row of the macro lists, and the DPI
// editors' colour dialog.

#include "CoreGlobalsScope.h"
#include "EventWait.h"
#include "ProgramFolder.h"
#include "DeviceFrameFixture.h"
#include "MacroPageFixture.h"

#include "core/language/LanguageText.h"
#include "core/device/PostMsg.h"
#include "core/product/ThemeColors.h"
#include "advanced/Advanced.h"
#include "macro/Macro.h"
#include "buttons/Buttoninterface.h"
#include "platform/FrameFollower.h"
#include "sensor/SensorDPI.h"
#include "sensor/SensorDPIB.h"
#include "widgets/ComboBoxStyle.h"
#include "widgets/ContainReset.h"
#include "widgets/ExeIsRun.h"
#include "shell/InportFail.h"
#include "shell/Match.h"
#include "shell/MouseOffLine.h"
#include "shell/QuestiondialogB.h"
#include "shell/RePair.h"
#include "shell/UpDataParam.h"
#include "settings/UpDateRepair.h"
#include "settings/UpDateWarning.h"

#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <cmath>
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

using EditorMaker = std::function<QWidget *(QWidget *parent)>;

template <typename T>
EditorMaker MakeEditor()
{
    return [](QWidget *parent) { return new T(parent); };
}

// Inside `area` of image: the lightness of its top-left pixel (what lies
// behind the text) and the largest difference any pixel makes to it.
QPair<int, int> BackgroundAndContrast(const QImage &image, const QRect &area)
{
    const int background = Lightness(image.pixelColor(area.topLeft()));
    int contrast = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            contrast = qMax(contrast, qAbs(Lightness(image.pixelColor(x, y)) - background));
    }
    return {background, contrast};
}

// The contrast ratio of two colours as legibility rules count it, 1 to 21.
double ContrastRatio(const QColor &one, const QColor &other)
{
    const auto luminance = [](const QColor &colour) {
        const auto linear = [](double channel) {
            return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    const double a = luminance(one), b = luminance(other);
    return (qMax(a, b) + 0.05) / (qMin(a, b) + 0.05);
}

} // namespace

Q_DECLARE_METATYPE(NoticeMaker)
Q_DECLARE_METATYPE(EditorMaker)

class TestThemeLook : public QObject
{
    Q_OBJECT

private:
    DeviceFrameWorld world;

private slots:
    void initTestCase()
    {
        // As the program's start does: under a window manager the windows
        // then know where they stand.
        FrameFollower::Start();
        ProgramFolder::UseBuiltWithLanguages();
        QVERIFY(world.Open(DeviceFrameWorld::Link::WorldOnly));
    }

    void cleanupTestCase()
    {
        QVERIFY(world.Close());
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

    void closedBoxHasOneBorder_data()
    {
        QTest::addColumn<EditorMaker>("make");
        QTest::addColumn<QString>("box");
        QTest::newRow("debounce, button page") << MakeEditor<Buttoninterface>() << "DebunceButton";
        QTest::newRow("sleep time, advanced page") << MakeEditor<Advanced>() << "frameClose";
    }

    // A closed debounce or sleep-time box on its page shows its own rounded
    // border only: its square corners show the page behind it, as just
    // beside the box, not a light frame.
    void closedBoxHasOneBorder()
    {
        QFETCH(EditorMaker, make);
        QFETCH(QString, box);
        // Dark as the frame's background behind the pages.
        QWidget holder;
        QPalette palette = holder.palette();
        palette.setColor(QPalette::Window, QColor(36, 40, 48));
        holder.setPalette(palette);
        holder.setAutoFillBackground(true);
        QWidget *page = make(&holder);
        holder.resize(page->size());
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder, eventWaitLimitMs));
        auto *frame = FindNamed<QWidget>(page, qPrintable(box));
        QVERIFY(frame->isVisible());

        const QImage image = page->grab().toImage();
        if (qEnvironmentVariableIsSet("VELTRANE_GRAB_DIR"))
            image.save(qEnvironmentVariable("VELTRANE_GRAB_DIR") + "/closedbox_" + box + ".png");
        const QRect area(frame->mapTo(page, QPoint(0, 0)), frame->size());
        const QColor behind = image.pixelColor(area.left() - 3, area.center().y());
        for (const QPoint &corner : {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()}) {
            const QColor seen = image.pixelColor(corner);
            QVERIFY2(qAbs(Lightness(seen) - Lightness(behind)) <= 8,
                     qPrintable(QStringLiteral("(%1,%2) is %3 beside %4")
                                    .arg(corner.x()).arg(corner.y()).arg(seen.name(), behind.name())));
        }
        // The box itself is drawn there: its text is lighter than its ground.
        int brightest = 0;
        for (int x = area.left(); x <= area.right(); ++x)
            brightest = qMax(brightest, Lightness(image.pixelColor(x, area.center().y())));
        QVERIFY(brightest - Lightness(behind) >= 60);
    }

    // The selected row of the macro list (and of the event list, in the same
    // style) keeps its text legible: at least 4.5:1 against its background.
    void selectedMacroRowIsLegible()
    {
        MacroPageFixture macros({{QStringLiteral("Legible"), QByteArray("1\n0x04 0 10\n0x04 1 10")}});
        QVERIFY(macros.ClickEntry(QStringLiteral("Legible")));
        QListWidget *list = macros.MacroList();
        QVERIFY(list->currentItem() && list->currentItem()->isSelected());
        list->clearFocus(); // the inactive selection looks the same

        for (bool active : {false, true}) {
            if (active)
                list->setFocus();
            const QImage image = list->viewport()->grab().toImage();
            const QRect row = list->visualItemRect(list->currentItem());
            const QColor background = image.pixelColor(row.right() - 2, row.center().y());
            // The row is drawn selected: not as the empty list below it.
            QVERIFY(background != image.pixelColor(row.right() - 2, row.bottom() + 10));
            QColor text = background;
            for (int y = row.top(); y <= row.bottom(); ++y) {
                for (int x = row.left(); x < row.right() - 2; ++x) {
                    if (ContrastRatio(image.pixelColor(x, y), background) > ContrastRatio(text, background))
                        text = image.pixelColor(x, y);
                }
            }
            const double ratio = ContrastRatio(text, background);
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1").arg(text.name(), background.name())
                                                  .arg(ratio, 0, 'f', 2)));
        }
    }

    // The macro list's menu, over an entry and beside the entries, is dark
    // on the dark page as the page's open lists are: its ground dark, each
    // item's text standing out from it, the item under the pointer on the
    // lists' selection colour.
    void macroListMenuIsDark_data()
    {
        QTest::addColumn<bool>("overEntry");
        QTest::newRow("over an entry") << true;
        QTest::newRow("beside the entries") << false;
    }

    void macroListMenuIsDark()
    {
        QFETCH(bool, overEntry);
        MacroPageFixture macros({{QStringLiteral("Dark"), QByteArray("1\n")}});
        QListWidget *list = macros.MacroList();
        const QPoint position = overEntry ? list->visualItemRect(list->item(0)).center() : QPoint(20, 400);
        emit list->customContextMenuRequested(position);
        QPointer<QMenu> menu = macros.Page().findChild<QMenu *>();
        QVERIFY(menu);
        QVERIFY(QTest::qWaitForWindowExposed(menu, eventWaitLimitMs));
        const QList<QAction *> actions = menu->actions();
        QCOMPARE(actions.size(), overEntry ? 3 : 2);
        menu->setActiveAction(actions.first());

        const QImage image = menu->grab().toImage();
        if (qEnvironmentVariableIsSet("VELTRANE_GRAB_DIR"))
            image.save(qEnvironmentVariable("VELTRANE_GRAB_DIR") + "/macromenu.png");
        const ThemeColors::Rgb select = ThemeColors::Read(QStringLiteral("ComboxSelectColor"));
        for (QAction *action : actions) {
            const QRect item = menu->actionGeometry(action);
            const QPair<int, int> look = BackgroundAndContrast(image, item.adjusted(1, 1, -1, -1));
            const QColor ground = image.pixelColor(item.topLeft() + QPoint(1, 1));
            if (action == actions.first())
                QCOMPARE(ground, QColor(select.red, select.green, select.blue));
            else
                QVERIFY2(look.first < 90, qPrintable(QStringLiteral("behind \"%1\": %2 (%3)")
                                                         .arg(action->text()).arg(look.first).arg(ground.name())));
            QVERIFY2(look.second >= 100, qPrintable(QStringLiteral("\"%1\": contrast %2")
                                                        .arg(action->text()).arg(look.second)));
        }
        // Beside the items too, up to the menu's edge.
        const QPoint inside(2, image.height() - 3);
        QVERIFY2(Lightness(image.pixelColor(inside)) < 90, qPrintable(image.pixelColor(inside).name()));
        menu->close();
    }

    void dpiColourDialogInTheThemeOverTheFrame_data()
    {
        QTest::addColumn<EditorMaker>("make");
        QTest::newRow("level strip") << MakeEditor<SensorDPI>();
        QTest::newRow("level rows") << MakeEditor<SensorDPIB>();
    }

    // The colour dialog is dark with light texts, carries its title in the
    // program's language on a bar of its own (without a window manager
    // nothing else draws one), and opens centred on the frame, not on the
    // editor that owns it.
    void dpiColourDialogInTheThemeOverTheFrame()
    {
        QFETCH(EditorMaker, make);
        QWidget frame;
        frame.setWindowFlags(Qt::FramelessWindowHint);
        frame.setGeometry(61, 47, 1020, 721);
        QWidget *editor = make(&frame);
        editor->move(140, 333);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame, eventWaitLimitMs));

        QColorDialog *dialog = editor->findChild<QColorDialog *>();
        QVERIFY(dialog);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog, eventWaitLimitMs));
        QVERIFY(!dialog->isModal());

        // A window manager may report the dialog's place after its exposure.
        const QPoint frameCorner = frame.mapToGlobal(QPoint(0, 0));
        QTRY_COMPARE_WITH_TIMEOUT(dialog->pos(),
                                  QPoint(frameCorner.x() + (frame.width() - dialog->width()) / 2,
                                         frameCorner.y() + (frame.height() - dialog->height()) / 2),
                                  eventWaitLimitMs);

        // Its title in every language, on a bar at its top.
        const auto titleLabel = [dialog] {
            for (QLabel *label : dialog->findChildren<QLabel *>()) {
                if (label->isVisible() && label->text() == dialog->windowTitle() && label->y() < 40)
                    return label;
            }
            return static_cast<QLabel *>(nullptr);
        };
        for (int index : {1, 2, 0}) {
            PostMsg::GetInstance()->EmitSigAllLanguage(index);
            const QString title = LanguageText(lightTexts, index, QStringLiteral("CustomColor"));
            QVERIFY(!title.isEmpty());
            QCOMPARE(dialog->windowTitle(), title);
            QVERIFY2(titleLabel(), qPrintable(title));
        }
        LanguageState::Use(0);

        const QImage image = dialog->grab().toImage();
        const int w = image.width(), h = image.height();
        for (const QPoint &probe : {QPoint(2, 2), QPoint(w - 3, 2), QPoint(2, h - 3), QPoint(w - 3, h - 3)}) {
            const QColor colour = image.pixelColor(probe);
            QVERIFY2(Lightness(colour) < 90, qPrintable(QStringLiteral("(%1,%2) is %3")
                                                            .arg(probe.x())
                                                            .arg(probe.y())
                                                            .arg(colour.name())));
        }

        // Every text stands out from what lies behind it, which is dark.
        QVector<QWidget *> texts;
        for (QLabel *label : dialog->findChildren<QLabel *>()) {
            if (label->isVisible() && !label->text().trimmed().isEmpty())
                texts << label;
        }
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->isVisible())
                texts << button;
        }
        QVERIFY(texts.size() >= 8);
        for (QWidget *text : texts) {
            const QRect area(text->mapTo(dialog, QPoint(0, 0)), text->size());
            const QPair<int, int> look = BackgroundAndContrast(image, area.adjusted(1, 1, -1, -1));
            const QString name = text->property("text").toString();
            QVERIFY2(look.first < 90, qPrintable(QStringLiteral("behind \"%1\": %2").arg(name).arg(look.first)));
            QVERIFY2(look.second >= 120, qPrintable(QStringLiteral("\"%1\": contrast %2").arg(name).arg(look.second)));
        }

        // The number fields (hue, saturation, value, red, green, blue and the
        // HTML text) show the colour's values as legibly.
        QVector<QWidget *> fields;
        for (QWidget *field : dialog->findChildren<QWidget *>()) {
            const bool spinBox = qobject_cast<QSpinBox *>(field);
            const bool lineEdit = qobject_cast<QLineEdit *>(field) && !qobject_cast<QSpinBox *>(field->parentWidget());
            if (field->isVisible() && (spinBox || lineEdit))
                fields << field;
        }
        QCOMPARE(fields.size(), 7);
        for (QWidget *field : fields) {
            const QRect area(field->mapTo(dialog, QPoint(0, 0)), field->size());
            const QPair<int, int> look = BackgroundAndContrast(image, area.adjusted(2, 2, -2, -2));
            QVERIFY2(look.second >= 120,
                     qPrintable(QStringLiteral("%1 (%2): contrast %3")
                                    .arg(field->objectName(), field->property("text").toString())
                                    .arg(look.second)));
        }
    }
};

QTEST_MAIN(TestThemeLook)
#include "tst_themelook.moc"
