// What the theme must cover beyond the pictures: the corners and edges of
// every notice, the text of a disabled drop-down list, and the DPI editors'
// colour dialog.

#include "CoreGlobalsScope.h"
#include "EventWait.h"
#include "ProgramFolder.h"
#include "DeviceFrameFixture.h"

#include "core/LanguageText.h"
#include "core/PostMsg.h"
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
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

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

        const QPoint frameCorner = frame.mapToGlobal(QPoint(0, 0));
        QCOMPARE(dialog->pos(), QPoint(frameCorner.x() + (frame.width() - dialog->width()) / 2,
                                       frameCorner.y() + (frame.height() - dialog->height()) / 2));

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
