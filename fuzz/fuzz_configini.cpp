// Config.ini as the product-data store reads it: every key of the shipped
// file read as a list (the text and item readers are views of it), Base64
// keys decoded.
#include "FuzzSupport.h"

#include "core/files/AppPaths.h"
#include "core/files/ConfigIniStore.h"

#include <QSettings>
#include <QPair>
#include <QVector>

namespace {
QVector<QPair<QString, QString>> shippedKeys; // group, key
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::StartCoreApplication(argc, argv);
    const QSettings shipped(AppPaths::ProgramDir() + QStringLiteral("/usersetting/Config.ini"), QSettings::IniFormat);
    for (const QString &keyPath : shipped.allKeys())
        shippedKeys.append({keyPath.section(QLatin1Char('/'), 0, 0), keyPath.section(QLatin1Char('/'), 1)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return FuzzSupport::ReadInputFile(QStringLiteral("Config.ini"), data, size, [](const QString &path) {
        const ConfigIniStore store(path);
        for (const auto &key : qAsConst(shippedKeys))
            (void)store.ReadValueList(key.first, key.second);
    });
}
