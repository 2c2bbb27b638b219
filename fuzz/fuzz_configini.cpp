// Config.ini as the product-data store reads it: every key of the shipped
// file read as text, as a list and by item, Base64 keys decoded.
#include "FuzzSupport.h"

#include "core/AppPaths.h"
#include "core/ConfigIniStore.h"

#include <QSettings>
#include <QStringList>

namespace {
QStringList shippedKeys; // "<group>/<key>"
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::StartCoreApplication(argc, argv);
    FuzzSupport::UseSandbox();
    shippedKeys = QSettings(AppPaths::ProgramDir() + QStringLiteral("/usersetting/Config.ini"), QSettings::IniFormat)
                      .allKeys();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString inputPath = FuzzSupport::WriteInputFile(QStringLiteral("Config.ini"), data, size);
    if (inputPath.isEmpty())
        return 0;
    const ConfigIniStore store(inputPath);
    for (const QString &keyPath : qAsConst(shippedKeys)) {
        const QString group = keyPath.section(QLatin1Char('/'), 0, 0);
        const QString key = keyPath.section(QLatin1Char('/'), 1);
        (void)store.ReadValue(group, key);
        (void)store.ReadListItem(group, key, 2);
    }
    return 0;
}
