// Net.xml as the language loader reads it: the company records.
#include "FuzzSupport.h"

#include "core/language/NetXmlLabelsReader.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::StartCoreApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return FuzzSupport::ReadInputFile(QStringLiteral("Net.xml"), data, size, [](const QString &path) {
        CompanyInfo records;
        NetXmlLabelsReader().Read(path, records);
    });
}
