#pragma once

#include <QString>
#include <QStringList>

// What firmware upgrades leave in the registry, under Mouse Drive Test:
//   UpdateFailInfo           "<image type>,<rate class>,<CID>,<MID>" while an
//                            upgrade has failed, e.g. "211,4,7,25";
//   MouseVer<CID><MID>       the last mouse firmware version text of a model
//                            ("v1.05"), the ids as Config.ini spells them.
namespace UpgradeRecords {

// Each write answers whether the registry took it.
[[nodiscard]] bool WriteUpdateFailInfo(int imageType, int rateClass, int cid, int mid);
[[nodiscard]] bool RemoveUpdateFailInfo();
// The record's four fields as texts (empty fields kept); an empty list when
// there is no record or it does not split into exactly four fields, which
// every reader treats as no record.
QStringList UpdateFailFields();

QString MouseVersionValueName(const QString &cidText, const QString &midText);
[[nodiscard]] bool WriteMouseVersion(const QString &cidText, const QString &midText, const QString &versionText);
// Empty when none was written.
QString MouseVersion(const QString &cidText, const QString &midText);

} // namespace UpgradeRecords
