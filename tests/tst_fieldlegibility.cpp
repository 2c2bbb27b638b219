// What the user types into the dialogs' fields can be read: the rendered
// text stands out from the field it is drawn on, in the shipped theme.

#include "EventWait.h"
#include "NamedWidget.h"
#include "ProgramFolder.h"

#include "buttons/FireKey.h"
#include "buttons/GroupKey.h"
#include "widgets/addKey.h"
#include "macro/AddDelayTime.h"
#include "macro/QuestionDialog.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using DialogMaker = std::function<std::unique_ptr<QWidget>()>;

template <typename Dialog>
DialogMaker Maker()
{
    return [] { return std::unique_ptr<QWidget>(new Dialog); };
}

// The widest spread of lightness inside the field, its frame left out: text
// drawn in a colour close to the field's own gives next to none.
int LightnessSpread(QWidget *field)
{
    const QImage shot = field->grab().toImage();
    const int margin = 3;
    int lightest = 0;
    int darkest = 255;
    for (int y = margin; y < shot.height() - margin; ++y) {
        for (int x = margin; x < shot.width() - margin; ++x) {
            const int lightness = QColor(shot.pixel(x, y)).lightness();
            lightest = qMax(lightest, lightness);
            darkest = qMin(darkest, lightness);
        }
    }
    return lightest - darkest;
}

} // namespace

Q_DECLARE_METATYPE(DialogMaker)

class TestFieldLegibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ProgramFolder::UseBuiltWithLanguages(); }

    void typedTextStandsOut_data()
    {
        QTest::addColumn<DialogMaker>("make");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("macro name") << Maker<QuestionDialog>() << "lineEdit" << "WWWWWW";
        QTest::newRow("key combination") << Maker<GroupKey>() << "lineEdit" << "CTRL+W";
        QTest::newRow("single key") << Maker<addKey>() << "lineEdit" << "W";
        QTest::newRow("fire-key count") << Maker<FireKey>() << "Count" << "2";
        QTest::newRow("fire-key time") << Maker<FireKey>() << "Time" << "200";
        QTest::newRow("delay") << Maker<AddDelayTime>() << "spinBox" << "888";
    }

    void typedTextStandsOut()
    {
        QFETCH(DialogMaker, make);
        QFETCH(QString, field);
        QFETCH(QString, text);
        const std::unique_ptr<QWidget> dialog = make();
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), eventWaitLimitMs));
        QWidget *widget = FindNamed<QWidget>(dialog.get(), qPrintable(field));
        QVERIFY(widget);
        if (auto *line = qobject_cast<QLineEdit *>(widget)) {
            line->setText(text);
        } else {
            auto *box = qobject_cast<QSpinBox *>(widget);
            QVERIFY(box);
            box->setValue(text.toInt());
            QCOMPARE(box->text(), text);
        }
        // No cursor and no focus frame: only the text may differ from the field.
        widget->clearFocus();
        // Black on white spreads 255; the same colour for text and field, 0.
        QVERIFY2(LightnessSpread(widget) >= 120, qPrintable(QString::number(LightnessSpread(widget))));
    }
};

QTEST_MAIN(TestFieldLegibility)
#include "tst_fieldlegibility.moc"
