/*
 * Answers questions about the product line and its models by reading the Config.ini store on every
 * call. A ProductModel holds only its group name, and its getters go through Value, Entry or the
 * store's list read, so nothing is cached here. Finding a model by its ids walks the Drive groups
 * in order and builds a short-lived ProductModel for each.
 */
#include "core/product/ProductModels.h"

#include "core/files/ConfigIniStore.h"
#include "core/device/DeviceGlobals.h"
#include "core/protocol/DeviceKinds.h"

namespace {
const QString noFeatureEntry = QStringLiteral("-1");
// The first item of a KeyParam default that is a key sequence.
const QString keySequenceDefault = QStringLiteral("0x05");
} // namespace

namespace ProductModels {

QString GroupName(int driveIndex)
{
    // Indexes start at 0 and groups at 1: index 0 is "Drive1".
    return QStringLiteral("Drive%1").arg(driveIndex + 1);
}

int ModelTotal()
{
    return ConfigIniStore::GetInstance()->ReadValue(QStringLiteral("Option"), QStringLiteral("DeviceTotal")).toInt();
}

QString CidText()
{
    return ConfigIniStore::GetInstance()->ReadValue(QStringLiteral("Option"), QStringLiteral("CID"));
}

int Cid()
{
    return CidText().toInt();
}

int ModelIndexOf(int cid, int mid)
{
    // Models are told apart by MID only within this one CID, so a different CID ends the search
    // before a group is read.
    if (cid != Cid())
        return -1;
    const int total = ModelTotal();
    for (int index = 0; index < total; ++index) {
        if (ProductModel(index).Mid() == mid)
            return index;
    }
    return -1;
}

int PictureSetOfMid(int mid)
{
    return mid == firstPictureSetMid ? 0 : 1;
}

} // namespace ProductModels

ProductModel::ProductModel(int driveIndex) : group(ProductModels::GroupName(driveIndex))
{
}

// The unused tag parameter keeps this constructor apart from the public one; InGroup is the way to
// it.
ProductModel::ProductModel(GroupTag, const QString &groupName) : group(groupName)
{
}

ProductModel ProductModel::InGroup(const QString &groupName)
{
    return ProductModel(GroupTag(), groupName);
}

ProductModel ProductModel::Selected()
{
    // The drive index is read now and fixed in the group name, so a ProductModel kept across a
    // change of selection still describes the earlier model.
    return ProductModel(SelectedDevice().driveIndex);
}

QString ProductModel::Value(const QString &key) const
{
    return ConfigIniStore::GetInstance()->ReadValue(group, key);
}

QString ProductModel::Entry(const QString &key, int index) const
{
    return ConfigIniStore::GetInstance()->ReadListItem(group, key, index);
}

QString ProductModel::MidText() const
{
    return Value(QStringLiteral("MID"));
}

int ProductModel::Mid() const
{
    return MidText().toInt();
}

QString ProductModel::Sensor() const
{
    return Value(QStringLiteral("Sensor"));
}

int ProductModel::DpiLevelChoices() const
{
    return Value(QStringLiteral("DPIMaxGrade")).toInt();
}

int ProductModel::LayoutVariant() const
{
    return Value(QStringLiteral("XIn1")).toInt();
}

QStringList ProductModel::DpiRanges() const
{
    return ConfigIniStore::GetInstance()->ReadValueList(group, QStringLiteral("DPIRange"));
}

QStringList ProductModel::DpiColors() const
{
    return ConfigIniStore::GetInstance()->ReadValueList(group, QStringLiteral("DPIColor"));
}

QStringList ProductModel::DpiGrades() const
{
    return ConfigIniStore::GetInstance()->ReadValueList(group, QStringLiteral("DPIGrade"));
}

int ProductModel::ButtonCount() const
{
    return Value(QStringLiteral("KeyNumber")).toInt();
}

QStringList ProductModel::DefaultButton(int button) const
{
    // Buttons count from 0 and the keys from 1: button 0 reads "KeyParam1".
    return ConfigIniStore::GetInstance()->ReadValueList(group, QStringLiteral("KeyParam%1").arg(button + 1));
}

bool ProductModel::DefaultIsKeySequence(int button) const
{
    // Compares text, not numbers: "0x05" matches, while "5" or "0x5" does not.
    return Entry(QStringLiteral("KeyParam%1").arg(button + 1), 0) == keySequenceDefault;
}

QString ProductModel::LongRangeEntry() const
{
    return Entry(QStringLiteral("Adveanced"), 0);
}

QString ProductModel::IndicationModeEntry() const
{
    return Entry(QStringLiteral("Adveanced"), 1);
}

bool ProductModel::HasLongRange() const
{
    const QString entry = LongRangeEntry();
    // Both tests are needed, as a missing entry reads as empty and a present one may be "-1". An
    // entry of "0" still means that the model has the feature.
    return !entry.isEmpty() && entry != noFeatureEntry;
}

bool ProductModel::HasIndicationMode() const
{
    const QString entry = IndicationModeEntry();
    return !entry.isEmpty() && entry != noFeatureEntry;
}

QString ProductModel::MouseImageName() const
{
    return Value(QStringLiteral("MM"));
}

QString ProductModel::ReceiverImageName(int rateClass) const
{
    const QString key = ReceiverImageKey(rateClass);
    // A rate class without a receiver has no key, so the store is not asked.
    return key.isEmpty() ? QString() : Value(key);
}

int ProductModel::PictureSet() const
{
    return ProductModels::PictureSetOfMid(Mid());
}
