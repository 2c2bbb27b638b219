// What letting the device frame go leaves behind of it in Qt's own caches:
// nothing of the widgets Qt styles through the one they are part of. It is
// measured as the heap the process holds, over enough rounds to stand above
// the blocks the allocator keeps at hand.

#include "LiveHeap.h"

#include "widgets/EmbeddedStyleRelease.h"

#include <QComboBox>
#include <QSpinBox>
#include <QTest>

#include <memory>

namespace {

enum class Embedded { SpinBoxLineEdit, ComboBoxLineEdit };

// A page of widgets of one kind under a style sheet that styles them.
std::unique_ptr<QWidget> StyledPage(Embedded kind, int count)
{
    auto page = std::make_unique<QWidget>();
    for (int i = 0; i < count; ++i) {
        switch (kind) {
        case Embedded::SpinBoxLineEdit:
            new QSpinBox(page.get());
            break;
        case Embedded::ComboBoxLineEdit:
            (new QComboBox(page.get()))->setEditable(true);
            break;
        }
    }
    // Styled once built, as a page is when the frame takes it.
    page->setStyleSheet(QStringLiteral("QSpinBox, QComboBox {color: rgb(200, 10, 10);}"));
    page->ensurePolished();
    return page;
}

} // namespace

class TestFrameRelease : public QObject
{
    Q_OBJECT

private slots:
    void embeddedWidgetsLeaveNothingInTheStyleCaches_data()
    {
        QTest::addColumn<Embedded>("kind");
        QTest::newRow("spin box's line edit") << Embedded::SpinBoxLineEdit;
        QTest::newRow("editable combo box's line edit") << Embedded::ComboBoxLineEdit;
    }

    void embeddedWidgetsLeaveNothingInTheStyleCaches()
    {
        QFETCH(Embedded, kind);
        constexpr int widgets = 100;
        constexpr int rounds = 20;
        // Qt deletes its style sheet caches whole when the last styled widget
        // goes; the program's list keeps them.
        QWidget list;
        list.setStyleSheet(QStringLiteral("QWidget {color: rgb(10, 10, 200);}"));
        const auto round = [kind] {
            std::unique_ptr<QWidget> page = StyledPage(kind, widgets);
            ForgetEmbeddedWidgetStyles(page.get());
            page.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        // Whatever a first page sets up once.
        round();
        round();
        const std::size_t before = LiveHeapBytes();
        for (int i = 0; i < rounds; ++i)
            round();
        const double perWidget = (double(LiveHeapBytes()) - double(before)) / (rounds * widgets);
        // An entry left is some 200 bytes for a spin box, 500 for a combo box.
        QVERIFY2(perWidget < 32, qPrintable(QStringLiteral("%1 bytes kept per widget and round").arg(perWidget)));
    }
};

Q_DECLARE_METATYPE(Embedded)

QTEST_MAIN(TestFrameRelease)
#include "tst_framerelease.moc"
