// The built device library exports the 45 functions of the contract, each
// under the name and address our header declares.

#include "platform/hidusb/HIDUsb.h"

#include <QLibrary>
#include <QSet>
#include <QTest>

namespace {

using AnyFunction = void (*)();

// The lookup name and the address the linker gave this test stand side by side, so the library's
// export table can be held against the header one entry at a time.
struct Export {
    const char *name;
    AnyFunction declared;
};

// Both fields come from one token, so a name the header does not declare fails to compile instead
// of failing as a row. The cast drops the signature, so the pointer may only be compared, never
// called.
#define EXPORT(name) Export{#name, reinterpret_cast<AnyFunction>(&name)}

const Export contract[] = {
    EXPORT(UsbFinderC_FindHidDevicesByDeviceId),
    EXPORT(UsbFinderC_FindHidDevicesByDefaultDeviceId),
    EXPORT(UsbFinderC_GetDeviceInfo),
    EXPORT(UsbFinderC_GetDeviceOnLine),
    EXPORT(UsbFinderC_GetDeviceOnLineWithUsbAddress),
    EXPORT(UsbFinderC_GetUsbDeviceAttribute),
    EXPORT(UsbFinderC_GetVersion),
    EXPORT(UsbFinderC_GetSlaveVersion),
    EXPORT(UsbFinderC_Get4KDongleRGBValue),
    EXPORT(UsbFinderC_Set4KDongleRGB),
    EXPORT(UsbFinderC_GetDongleRGBBarMode),
    EXPORT(UsbFinderC_SetDongleRGBBarMode),
    EXPORT(UsbFinderC_GetDongleIndicatorLed),
    EXPORT(UsbFinderC_SetDongleIndicatorLed),
    EXPORT(UsbFinderC_GetLongRangeMode),
    EXPORT(UsbFinderC_SetLongRangeMode),
    EXPORT(UsbFinderC_SetDongleIDToMouse),
    EXPORT(UsbFinderC_OpenDevice),
    EXPORT(UsbFinderC_ReadWriteDeviceData),
    EXPORT(UsbServerC_Start),
    EXPORT(UsbServer_Exit),
    EXPORT(UsbServer_SetPCDriverStatus),
    EXPORT(UsbServer_SetBatteryOptimizeEnable),
    EXPORT(UsbServer_SetCurrentConfig),
    EXPORT(UsbServer_SetClearSetting),
    EXPORT(UsbServer_ReadAllFlashData),
    EXPORT(UsbServer_ReadReportRate),
    EXPORT(UsbServer_ReadCurrentDPI),
    EXPORT(UsbServer_ReadDPILed),
    EXPORT(UsbServer_ReadLedBar),
    EXPORT(UsbServer_ReadBatteryLevel),
    EXPORT(UsbServer_ReadVersion),
    EXPORT(UsbServer_ReadConfig),
    EXPORT(UsbServer_EnterDonglePairOnlyCid),
    EXPORT(UsbServer_ReadDonglePairStatus),
    EXPORT(ProtocolDataParser),
    EXPORT(ProtocolDataUpdate),
    EXPORT(BufferToDPILed),
    EXPORT(BufferToLedBar),
    EXPORT(GetDeviceBatteryStatus),
    EXPORT(GetDeviceStatusChanged),
    EXPORT(StartUsbChanged),
    EXPORT(StopUsbChanged),
    EXPORT(UsbUpgradeC_FindBootDevices),
    EXPORT(UsbUpgrade_Start),
};

} // namespace

class TestHidUsbExports : public QObject
{
    Q_OBJECT

private slots:
    // A set drops duplicates: 45 rows with one name pasted twice would leave 44 and fail.
    // Functions the library exports beyond this table are not noticed here.
    void contractHasFortyFiveNames()
    {
        QSet<QByteArray> names;
        for (const Export &entry : contract)
            names.insert(entry.name);
        QCOMPARE(names.size(), 45);
    }

    void everyNameIsExported_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(contract)); ++i)
            QTest::newRow(contract[i].name) << i;
    }

    void everyNameIsExported()
    {
        QFETCH(int, index);
        // The macro must expand to a string literal, as it is joined to the file name at compile
        // time. The destructor of QLibrary does not unload, so the library stays in the process
        // between rows.
        QLibrary library(QStringLiteral(VELTRANE_BUILD_PROGRAM_DIR "/libHIDUsb.so"));
        QVERIFY2(library.load(), qPrintable(library.errorString()));
        // The addresses can only match when the test itself is linked to this same library; a
        // second copy of the code would resolve to other addresses. A missing symbol gives null
        // and stops the row with its name.
        const QFunctionPointer found = library.resolve(contract[index].name);
        QVERIFY2(found, contract[index].name);
        // Resolved by its plain C name to the very function the header declares.
        QVERIFY(reinterpret_cast<AnyFunction>(found) == contract[index].declared);
    }
};

QTEST_GUILESS_MAIN(TestHidUsbExports)
#include "tst_hidusb_exports.moc"
