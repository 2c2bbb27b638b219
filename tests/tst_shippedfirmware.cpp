// The firmware images the program folder ships: one per image name of the
// product data, each with a header that names it, and the versions the
// simulated default worlds run, so that they are offered no upgrade.

#include <QTest>

#include "DeviceLinkState.h"
#include "ProgramFolder.h"
#include "SimWorldScope.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "core/files/AppPaths.h"
#include "core/files/ConfigIniStore.h"
#include "core/device/DeviceGlobals.h"
#include "core/protocol/DeviceKinds.h"
#include "core/upgrade/FirmwareImageHeader.h"
#include "core/upgrade/FirmwareImages.h"
#include "core/product/ProductModels.h"

#include <algorithm>

namespace {

// Checks the .bin files of the firmware folder against the product data, then checks that the
// simulated default worlds are offered no upgrade. The configuration is first flattened into a
// list of expected images, which one test matches with the folder's file count and each file's
// header. The other test loads each world in turn, takes the firmware versions its mouse and
// receiver report, and passes them to the upgrade check.
struct ExpectedImage
{
    QString name;
    int imageType;
    int mid;
};

QList<ExpectedImage> ImagesOfTheProductData()
{
    const ConfigIniStore *config = ConfigIniStore::GetInstance();
    QList<ExpectedImage> images;
    const int total = config->ReadValue("Option", "DeviceTotal").toInt();
    // Groups count from 1 and the bound is inclusive: a DeviceTotal of 3 reads Drive1, Drive2 and
    // Drive3.
    for (int n = 1; n <= total; ++n) {
        const QString group = QStringLiteral("Drive%1").arg(n);
        const int mid = config->ReadValue(group, "MID").toInt();
        QStringList keys = {QStringLiteral("MM")};
        for (const int rateClass : receiverRateClasses)
            keys << ReceiverImageKey(rateClass);
        for (const QString &key : qAsConst(keys)) {
            // An empty name adds no entry, so a model may lack some receiver images. Repeated
            // names are kept, once for each key that holds them.
            const QString name = config->ReadValue(group, key);
            if (!name.isEmpty())
                images.append({name, key == QLatin1String("MM") ? 210 : 211, mid});
        }
    }
    return images;
}

} // namespace

class TestShippedFirmware : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before any data function, so the world rows already find the program
    // folder chosen.
    void initTestCase() { ProgramFolder::UseBuilt(); }
    void cleanupTestCase() { AppPaths::SetProgramDir(QString()); }

    void oneImagePerProductDataName()
    {
        const QList<ExpectedImage> expected = ImagesOfTheProductData();
        // Every model names its mouse's image.
        const int mouseImages = int(std::count_if(expected.begin(), expected.end(),
                                                  [](const ExpectedImage &image) { return image.imageType == 210; }));
        QCOMPARE(mouseImages, ProductModels::ModelTotal());

        const QDir bin(FirmwareFolder());
        const QStringList files = bin.entryList({"*.bin"}, QDir::Files, QDir::Name);
        // Needs names that differ between models: two models sharing one image would give two
        // entries for one file, and the counts would disagree.
        QCOMPARE(files.size(), expected.size());
        const int cid = ConfigIniStore::GetInstance()->ReadValue("Option", "CID").toInt();
        for (const ExpectedImage &image : expected) {
            QFile file(bin.filePath(image.name + ".bin"));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(image.name));
            const QByteArray bytes = file.readAll();
            // Strictly greater, so a file holding a header and nothing after it fails.
            QVERIFY(bytes.size() > FirmwareImageHeader::size);
            FirmwareImageHeader header;
            QVERIFY(FirmwareImageHeader::Read(bytes, &header));
            QCOMPARE(header.name, image.name);
            QCOMPARE(int(header.imageType), image.imageType);
            QCOMPARE(int(header.cid), cid);
            QCOMPARE(int(header.mid), image.mid);
            QVERIFY(header.version != 0);
        }
    }

    void defaultWorldsRunTheShippedVersions_data()
    {
        QTest::addColumn<QByteArray>("world");
        QTest::newRow("library's built-in world") << QByteArray(HidSim_BuiltInWorld());
        QFile shipped(ProgramFolder::Built() + "/usersetting/SimWorld.json");
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        QTest::newRow("program folder's world") << shipped.readAll();
    }

    // Opening the mouse of a default world must offer no upgrade: its mouse
    // and its 4K receiver run what bin holds.
    void defaultWorldsRunTheShippedVersions()
    {
        QFETCH(QByteArray, world);
        SimWorldScope sim(world);
        QVERIFY(sim.Loaded());
        const int mouse = SimWorldScope::Firmware("mouse25");
        const int receiver = SimWorldScope::Firmware("receiver4k");
        // Also keeps the subtraction below in range: a version of 0 less 1 would become 4294967295
        // as a quint32.
        QVERIFY(mouse > 0 && receiver > 0);
        DeviceAllInfo device;
        device.driveIndex = 1;
        // Named so that it lives until the test returns; an unnamed temporary would end before the
        // checks run.
        const DeviceLinkState::ScopedSelection selected(device);
        QVERIFY(!CheckFirmwareUpdate(210, ImageVersionText(quint32(mouse)), 4));
        QVERIFY(!CheckFirmwareUpdate(211, ImageVersionText(quint32(receiver)), 4));
        // An older mouse is offered the shipped one.
        QVERIFY(CheckFirmwareUpdate(210, ImageVersionText(quint32(mouse - 1)), 4));
    }
};

QTEST_GUILESS_MAIN(TestShippedFirmware)
#include "tst_shippedfirmware.moc"
