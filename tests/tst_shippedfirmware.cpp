// The firmware images the program folder ships: one per image name of the
// product data, each with a header that names it, and versions that give the
// simulated default world an update mark for its mouse only.

#include <QtTest>

#include "ProgramFolder.h"
#include "core/AppPaths.h"
#include "core/ConfigIniStore.h"
#include "core/DeviceGlobals.h"
#include "core/FirmwareImageHeader.h"
#include "core/FirmwareImages.h"

namespace {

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
    for (int n = 1; n <= total; ++n) {
        const QString group = QStringLiteral("Drive%1").arg(n);
        const int mid = config->ReadValue(group, "MID").toInt();
        for (const char *key : {"MM", "DM", "D2M", "D4M", "D8M"}) {
            const QString name = config->ReadValue(group, key);
            if (!name.isEmpty())
                images.append({name, qstrcmp(key, "MM") == 0 ? 210 : 211, mid});
        }
    }
    return images;
}

} // namespace

class TestShippedFirmware : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ProgramFolder::UseBuilt(); }
    void cleanupTestCase() { AppPaths::SetProgramDir(QString()); }

    void oneImagePerProductDataName()
    {
        const QList<ExpectedImage> expected = ImagesOfTheProductData();
        QCOMPARE(expected.size(), 11); // three mice, receivers of two models

        const QDir bin(FirmwareFolder());
        const QStringList files = bin.entryList({"*.bin"}, QDir::Files, QDir::Name);
        QCOMPARE(files.size(), expected.size());
        const int cid = ConfigIniStore::GetInstance()->ReadValue("Option", "CID").toInt();
        for (const ExpectedImage &image : expected) {
            QFile file(bin.filePath(image.name + ".bin"));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(image.name));
            const QByteArray bytes = file.readAll();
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

    void defaultWorldGetsAMouseMarkOnly()
    {
        // The default world: a mouse of model 25 at 0x0107 on its 4K
        // receiver at 0x0103.
        DeviceAllInfo device;
        device.driveIndex = 1;
        SetSelectedDevice(device);
        QVERIFY(CheckFirmwareUpdate(210, "v1.07", 4));
        QVERIFY(!CheckFirmwareUpdate(211, "v1.03", 4));
        SetSelectedDevice(DeviceAllInfo());
    }
};

QTEST_GUILESS_MAIN(TestShippedFirmware)
#include "tst_shippedfirmware.moc"
