/*
 * Keeps two kinds of text under one registry key: the record of a failed upgrade and the last
 * mouse version of a model. Nothing is cached here, so each read asks UserRegistry again, and a
 * caller that removes the record and then reads sees what is really left.
 */
#include "core/upgrade/UpgradeRecords.h"

#include "core/files/UserRegistry.h"

namespace UpgradeRecords {

namespace {
const QString driveTestKey = QLatin1String(Registry::driveTestKey);
const QString updateFailInfoValue = QLatin1String(Registry::updateFailInfoValue);
} // namespace

bool WriteUpdateFailInfo(int imageType, int rateClass, int cid, int mid)
{
    // The repair reads these by index: type 0, rate class 1, CID 2, MID 3. All are plain integers,
    // so no field can bring a comma of its own.
    const QString record = QStringLiteral("%1,%2,%3,%4").arg(imageType).arg(rateClass).arg(cid).arg(mid);
    return UserRegistry::Instance().WriteValue(driveTestKey, updateFailInfoValue, record);
}

bool RemoveUpdateFailInfo()
{
    return UserRegistry::Instance().RemoveValue(driveTestKey, updateFailInfoValue);
}

QStringList UpdateFailFields()
{
    const QVariant value = UserRegistry::Instance().ReadValue(driveTestKey, updateFailInfoValue);
    if (!value.isValid())
        return {};
    // Written by hand without quotes, the INI stand-in reads the text back
    // as a list; the registry would hold the one text.
    const QString text = value.type() == QVariant::StringList ? value.toStringList().join(QLatin1Char(','))
                                                              : value.toString();
    // "211,4,,25" still gives four fields, while "211,4,7" gives three and counts as no record.
    const QStringList fields = text.split(QLatin1Char(','));
    return fields.size() == 4 ? fields : QStringList();
}

QString MouseVersionValueName(const QString &cidText, const QString &midText)
{
    // Writer and reader must spell the ids alike: "07" and "7" name different values.
    return QLatin1String(Registry::mouseVersionPrefix) + cidText + midText;
}

bool WriteMouseVersion(const QString &cidText, const QString &midText, const QString &versionText)
{
    return UserRegistry::Instance().WriteValue(driveTestKey, MouseVersionValueName(cidText, midText), versionText);
}

QString MouseVersion(const QString &cidText, const QString &midText)
{
    return UserRegistry::Instance().ReadValue(driveTestKey, MouseVersionValueName(cidText, midText)).toString();
}

} // namespace UpgradeRecords
