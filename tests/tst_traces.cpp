// The program's own traces on the main road (start, the default mouse
// opened from its card, the wait notice, leaving, shutting down): silent
// with no logging rules, and each under a category of the program when
// QT_LOGGING_RULES turns them on.

#include "DeviceFrameFixture.h"
#include "DeviceLinkState.h"
#include "ModalAnswerer.h"
#include "ProgramFolder.h"
#include "WaitNoticeAnswer.h"

#include "core/device/PostMsg.h"
#include "shell/Dialog.h"
#include "shell/DialogChange.h"
#include "shell/DialogMain.h"
#include "widgets/mytoolButtonEnter.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <mutex>

namespace {

struct Message
{
    QtMsgType type;
    QString category;
    QString text;
};

// Every message while the object lives (from any thread), passed on to the
// handler before it.
class SeenMessages
{
public:
    SeenMessages()
    {
        std::lock_guard<std::mutex> lock(mutex);
        seen.clear();
        previous = qInstallMessageHandler(Handler);
    }
    ~SeenMessages() { qInstallMessageHandler(previous); }

    // The debug and info messages seen.
    static QList<Message> Traces()
    {
        std::lock_guard<std::mutex> lock(mutex);
        QList<Message> traces;
        for (const Message &message : qAsConst(seen)) {
            if (message.type == QtDebugMsg || message.type == QtInfoMsg)
                traces.append(message);
        }
        return traces;
    }

private:
    static void Handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            seen.append({type, QString::fromLatin1(context.category), text});
        }
        previous(type, context, text);
    }

    static inline std::mutex mutex;
    static inline QList<Message> seen;
    static inline QtMessageHandler previous = nullptr;
};

QString Listed(const QList<Message> &messages)
{
    QStringList lines;
    for (const Message &message : messages)
        lines << message.category + QStringLiteral(": ") + message.text;
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class TestTraces : public QObject
{
    Q_OBJECT

private:
    DeviceFrameWorld world;

    // Start, the first card's click with the wait notice closing by itself,
    // the up arrow back to the list, and the shutdown from there.
    bool MainRoad()
    {
        DialogMain window;
        window.show();
        auto *card = window.DeviceList()->findChild<mytoolButtonEnter *>("btn0");
        auto *pages = window.findChild<QStackedWidget *>("stackedWidgetMain");
        if (!card || !pages)
            return false;
        {
            ModalAnswerer answerer(LetTheWaitNoticeWork());
            QTest::mouseClick(card, Qt::LeftButton);
            if (pages->currentIndex() != 1
                || !QTest::qWaitFor([&answerer] { return !answerer.Records().isEmpty(); }, eventWaitLimitMs))
                return false;
        }
        if (!DeviceLinkState::Settle())
            return false;
        QTest::mouseClick(window.DeviceFrame()->findChild<QToolButton *>("UpArrow"), Qt::LeftButton);
        PostMsg::GetInstance()->EmitSigChangeSize(3);
        return pages->currentIndex() == 0 && DeviceLinkState::Settle();
    }

private slots:
    void initTestCase() { ProgramFolder::UseBuilt(); }
    void init() { QVERIFY(world.Open(DeviceFrameWorld::Link::WorldOnly)); }
    void cleanup()
    {
        QLoggingCategory::setFilterRules(QString());
        QVERIFY(world.Close());
    }

    void silentWithoutRules()
    {
        SeenMessages messages;
        QVERIFY(MainRoad());
        const QList<Message> traces = SeenMessages::Traces();
        QVERIFY2(traces.isEmpty(), qPrintable(Listed(traces)));
    }

    void rulesTurnTheTracesOn()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("veltrane.*.debug=true"));
        SeenMessages messages;
        QVERIFY(MainRoad());
        const QList<Message> traces = SeenMessages::Traces();
        QStringList texts;
        for (const Message &message : traces) {
            QVERIFY2(message.category.startsWith(QLatin1String("veltrane.")), qPrintable(Listed(traces)));
            texts << message.text;
        }
        // The frame built, the handshake, the wait, the shutdown.
        for (const char *trace : {"Start", "OnlinA", "t1", "vv", "close"})
            QVERIFY2(texts.contains(QLatin1String(trace)), qPrintable(Listed(traces)));
    }
};

int main(int argc, char *argv[])
{
    // The tests' environment silences every debug message; this test is
    // about what the program itself leaves on or off. The rules are read
    // when the application is made.
    qunsetenv("QT_LOGGING_RULES");
    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    TestTraces test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_traces.moc"
