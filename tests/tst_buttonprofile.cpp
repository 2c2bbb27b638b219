// The button page's commands against the simulated mouse: the on-board
// profile, the release and wheel debounce, export of the whole
// configuration (also when its write fails), the import's refusals before
// any notice, and the 4K receiver's indication mode.

#include "CoreGlobalsScope.h"
#include "DeviceLinkState.h"
#include "EventWait.h"
#include "FileNameAnswerer.h"
#include "ModalAnswerer.h"
#include "NamedWidget.h"
#include "OpenedButtonPage.h"
#include "ProgramFolder.h"
#include "SaveFault.h"
#include "SimCallLog.h"
#include "TestBytes.h"

#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"

#include "buttons/Buttoninterface.h"
#include "core/files/ConfigIniStore.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/ImageLock.h"
#include "core/language/LanguageText.h"
#include "buttons/ImportNoticeFlag.h"
#include "core/device/PostMsg.h"
#include "core/product/ProductModels.h"
#include "core/files/UserFolderTree.h"
#include "widgets/MyConmboBox.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int wheelDebounceOffset = 0x2B;
constexpr int releaseDebounceOffset = 0x2C;
// The simulated mouse's flash file: "VLTFLASH", format, CID, MID, profile.
constexpr int flashFileProfileOffset = 11;

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int MouseProfile()
{
    const QByteArray file =
        FileBytes(QString::fromLocal8Bit(qgetenv("HOME")) + "/AppData/Local/Veltrane/SimFlash/mouse25.flash");
    return file.size() > flashFileProfileOffset ? int(file.at(flashFileProfileOffset)) : -1;
}

int Updates()
{
    return SimCallLog::Calls("ProtocolDataUpdate").size();
}

// The exported file of an image: three byte blocks, tag, sensor, image.
QByteArray ExportedBytes(const QByteArray &sensor, const FlashDataMap &image)
{
    QByteArray bytes = QByteArray::fromHex("0000000C") + QByteArray("Revoz").leftJustified(12, '\0');
    bytes += QByteArray::fromHex("0000000C") + sensor.leftJustified(12, '\0');
    return bytes + QByteArray::fromHex("000028DC") + Bytes(image);
}

} // namespace

class TestButtonProfile : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<OpenedButtonPage> opened;
    Buttoninterface *page = nullptr;
    std::unique_ptr<QTemporaryDir> files;

    template <typename T = QAbstractButton>
    T *Find(const char *name) const
    {
        return FindNamed<T>(page, name);
    }

private slots:
    void initTestCase() { ProgramFolder::UseBuiltWithLanguages(); }

    void init()
    {
        LanguageState::Reset();
        opened = std::make_unique<OpenedButtonPage>();
        QVERIFY(opened->Started());
        page = opened->Page();
        page->SlotAllLanguage(0);
        files = std::make_unique<QTemporaryDir>();
        HidSim_ClearCalls();
    }

    void cleanup()
    {
        opened.reset();
    }

    // Online, the mouse's active profile becomes the choice and the summary
    // hears its text; offline, the box returns to where it was when pressed,
    // with one offline notice and no text.
    void profileChoice_data()
    {
        QTest::addColumn<bool>("online");
        QTest::newRow("online") << true;
        QTest::newRow("offline") << false;
    }

    void profileChoice()
    {
        QFETCH(bool, online);
        page->SlotUpDataConfigUI(4, 1, true);
        auto *profiles = Find<MyConmboBox>("ProjectChoose");
        profiles->pressIndex = 1;
        QVERIFY(opened->Mouse().SetMousePower(online));
        QSignalSpy reported(PostMsg::GetInstance(), &PostMsg::SigAddConfig);
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);

        profiles->setCurrentIndex(2);
        emit profiles->activated(2);

        const QList<HidSimCall> calls = SimCallLog::Calls("UsbServer_SetCurrentConfig");
        if (online) {
            QCOMPARE(calls.size(), 1);
            QCOMPARE(SimCallLog::Argument(calls.first(), "profile"), QString("2"));
            // The mouse takes the request on the library's own thread.
            QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
            QCOMPARE(MouseProfile(), 2);
            QCOMPARE(reported.size(), 1);
            QCOMPARE(reported.first().first().toString(), QString("Profile 3"));
            QVERIFY(offline.isEmpty());
        } else {
            QVERIFY(calls.isEmpty());
            QCOMPARE(profiles->currentIndex(), 1);
            QVERIFY(reported.isEmpty());
            QCOMPARE(offline.size(), 1);
            QCOMPARE(offline.first().first().toInt(), 0);
        }
    }

    // The debounce choices reach the flash; a cleared combo writes nothing.
    void debounceWrites_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("value"); // -1: nothing written
        QTest::newRow("wheel 0") << "WheelDebunce" << 0 << wheelDebounceOffset << 10;
        QTest::newRow("wheel 9") << "WheelDebunce" << 9 << wheelDebounceOffset << 100;
        QTest::newRow("release 30") << "DebunceRelease" << 30 << releaseDebounceOffset << 30;
        QTest::newRow("wheel cleared") << "WheelDebunce" << -1 << wheelDebounceOffset << -1;
        QTest::newRow("release cleared") << "DebunceRelease" << -1 << releaseDebounceOffset << -1;
    }

    void debounceWrites()
    {
        QFETCH(QString, combo);
        QFETCH(int, index);
        QFETCH(int, offset);
        QFETCH(int, value);
        auto *box = Find<QComboBox>(qPrintable(combo));
        {
            const QSignalBlocker blocker(box);
            box->setCurrentIndex(5);
        }
        const int before = OpenedMouseScope::FlashByte(offset);
        DeviceLinkState::AllowWrites();
        box->setCurrentIndex(index);
        QCOMPARE(Updates(), value < 0 ? 0 : 1);
        QCOMPARE(OpenedMouseScope::FlashByte(offset), value < 0 ? before : value);
    }

    // A refused write after an accepted one puts the combo back at the
    // accepted index, without a second write; the flash keeps that value.
    void refusedDebounceWrite_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("acceptedValue");
        QTest::newRow("wheel") << "WheelDebunce" << wheelDebounceOffset << 40;
        QTest::newRow("release") << "DebunceRelease" << releaseDebounceOffset << 3;
    }

    void refusedDebounceWrite()
    {
        QFETCH(QString, combo);
        QFETCH(int, offset);
        QFETCH(int, acceptedValue);
        auto *box = Find<QComboBox>(qPrintable(combo));
        DeviceLinkState::AllowWrites();
        box->setCurrentIndex(3);
        QCOMPARE(OpenedMouseScope::FlashByte(offset), acceptedValue);
        QVERIFY(HidSim_FailNext("ProtocolDataUpdate", 1));
        HidSim_ClearCalls();
        box->setCurrentIndex(6);
        QCOMPARE(box->currentIndex(), 3);
        QCOMPARE(Updates(), 1);
        QCOMPARE(OpenedMouseScope::FlashByte(offset), acceptedValue);
    }

    // The exported file, byte for byte, from the page's image; a second
    // export replaces the first; offline works; a cancel writes nothing.
    void exportedFile_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("twice");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("once") << true << false << false;
        QTest::newRow("over an earlier export") << true << true << false;
        QTest::newRow("mouse offline") << false << false << false;
        QTest::newRow("cancelled") << true << false << true;
    }

    void exportedFile()
    {
        QFETCH(bool, online);
        QFETCH(bool, twice);
        QFETCH(bool, cancelled);
        const QString path = files->filePath("config.bin");
        QVERIFY(opened->Mouse().SetMousePower(online));
        if (twice) {
            FileNameAnswerer first(path);
            ImageLock().Image().debounceTime = 21;
            Find("OutputData")->click();
            QVERIFY(QFile::exists(path));
        }
        FlashDataMap image = DeviceImageCopy();
        image.debounceTime = 17;
        image.buttonBindings[3] = {6, 3, 2};
        ImageLock().Image() = image;
        FileNameAnswerer answerer(cancelled ? QString() : path);
        ModalAnswerer notices;

        Find("OutputData")->click();

        QCOMPARE(answerer.Requests().size(), 1);
        const FileNameRunner::Request &asked = answerer.Requests().first();
        QVERIFY(asked.purpose == FileNameRunner::Purpose::Save);
        QCOMPARE(asked.parent.data(), static_cast<QWidget *>(page));
        QCOMPARE(asked.caption, QString("FileSave"));
        QCOMPARE(asked.folder, QString("G:"));
        QCOMPARE(asked.filter, QString("File(*.bin)"));
        QVERIFY(notices.Records().isEmpty());
        if (cancelled) {
            QVERIFY(!QFile::exists(path));
            return;
        }
        const QByteArray written = FileBytes(path);
        QCOMPARE(written.size(), 10496);
        QCOMPARE(written, ExportedBytes("3950", image));
    }

    // A write that fails after the file was opened (a full disk) leaves the
    // earlier export as it was, and the user is told.
    void failedExportKeepsTheEarlierFile()
    {
        const QString path = files->filePath("config.bin");
        FileNameAnswerer answerer(path);
        Find("OutputData")->click();
        const QByteArray earlier = FileBytes(path);
        QCOMPARE(earlier.size(), 10496);

        ImageLock().Image().debounceTime = 29;
        const SaveFault fullDisk;
        ModalAnswerer notices;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not written"));
        Find("OutputData")->click();
        QCOMPARE(FileBytes(path), earlier);
        QCOMPARE(notices.Dialogs(), QStringList{"FileNotice"});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not written"));
        QVERIFY(!page->ExportConfigFile(path, DeviceImageCopy()));
        QCOMPARE(QDir(files->path()).entryList(QDir::Files), QStringList{"config.bin"});
    }

    // Before any notice: offline, only the offline report; cancelled, the
    // busy flag clear again and no notice.
    void importRefusedBeforeTheNotice_data()
    {
        QTest::addColumn<bool>("online");
        QTest::newRow("offline") << false;
        QTest::newRow("cancelled") << true;
    }

    void importRefusedBeforeTheNotice()
    {
        QFETCH(bool, online);
        QVERIFY(opened->Mouse().SetMousePower(online));
        bool noticeMade = false;
        Buttoninterface::SetImportNoticeMaker([&noticeMade](const QString &) {
            noticeMade = true;
            return new QDialog;
        });
        FileNameAnswerer restoresTheDialogs; // replaced below, reading the busy flag
        ModalAnswerer notices;
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        bool busyWhileAsked = false;
        FileNameRunner::SetAnswerer([&busyWhileAsked](const FileNameRunner::Request &request) {
            busyWhileAsked = settingsBusy && request.caption == "SelectFile"
                             && request.purpose == FileNameRunner::Purpose::Open;
            return QString();
        });

        Find("ImportData")->click();

        Buttoninterface::SetImportNoticeMaker({});
        QCOMPARE(offline.size(), online ? 0 : 1);
        QCOMPARE(busyWhileAsked, online);
        QVERIFY(!settingsBusy);
        QVERIFY(!importNoticeActive);
        QVERIFY(!noticeMade);
        QVERIFY(notices.Records().isEmpty());
    }

    // The receiver's indication record gets mode 1 and goes to the receiver.
    void receiverIndication()
    {
        QVERIFY(HidSim_SetReceiverLedMode(OpenedMouseScope::receiverId, 3));
        QVERIFY(QMetaObject::invokeMethod(page, "on_pushButton_clicked"));
        const QList<HidSimCall> calls = SimCallLog::Calls("UsbFinderC_Set4KDongleRGB");
        QCOMPARE(calls.size(), 1);
        QCOMPARE(QByteArray(calls.first().path), QByteArray(SimWorldScope::Path(OpenedMouseScope::receiverId)));
        QCOMPARE(SimCallLog::Argument(calls.first(), "ledMode"), QString("1"));
        QCOMPARE(int(DongleRgb().ledMode), 1);
        DongleRGB held{};
        QVERIFY(UsbFinderC_Get4KDongleRGBValue(SimWorldScope::Path(OpenedMouseScope::receiverId), &held));
        QCOMPARE(int(held.ledMode), 1);
    }

    // Every shipped model's sensor name leaves its block a closing zero, so
    // every export can be imported back.
    void sensorNamesFitTheirBlock()
    {
        for (int model = 0; model < ProductModels::ModelTotal(); ++model) {
            const QString sensor =
                ConfigIniStore::GetInstance()->ReadValue(ProductModels::GroupName(model), "Sensor");
            QVERIFY2(!sensor.isEmpty() && sensor.toUtf8().size() <= 11, qPrintable(sensor));
        }
    }
};

QTEST_MAIN(TestButtonProfile)
#include "tst_buttonprofile.moc"
