#pragma once

#include <QString>
#include <QStringList>

// The product line as Config.ini describes it: Option/CID and one Drive<N>
// group per model.
namespace ProductModels {

// The model whose pictures are the first set (mouse picture 0); the others
// show the second.
constexpr int firstPictureSetMid = 21;

// "Drive<N>" for a 0-based model index.
QString GroupName(int driveIndex);

// Option/DeviceTotal.
int ModelTotal();

// Option/CID as Config.ini holds it: the text that names registry values.
QString CidText();
// Option/CID as a number.
int Cid();

// The 0-based index of the first Drive<N> whose MID matches, provided the CID
// is the product line's; -1 when no model matches.
int ModelIndexOf(int cid, int mid);

// The picture set of a model by its MID: 0 for the first set's model, else 1.
int PictureSetOfMid(int mid);

} // namespace ProductModels

// One model's values, each read from its Drive<N> group of Config.ini (the
// store decodes the Base64 keys). A value the group lacks reads as empty, or
// as 0 for a number.
class ProductModel
{
public:
    explicit ProductModel(int driveIndex);
    // A group by its name; an empty name reads as a model with no values.
    static ProductModel InGroup(const QString &groupName);
    // The model of the opened device (selectedDevice's drive index).
    static ProductModel Selected();

    QString Group() const { return group; }

    // MID as written, the text that names registry values; and as a number.
    QString MidText() const;
    int Mid() const;
    // The sensor's name ("3395"), as exported configuration files carry it.
    QString Sensor() const;
    // DPIMaxGrade: how many DPI levels the model offers.
    int DpiLevelChoices() const;
    // XIn1: 2 is the compact layout of the sensor page.
    int LayoutVariant() const;
    // DPIRange, DPIColor and DPIGrade as their items.
    QStringList DpiRanges() const;
    QStringList DpiColors() const;
    QStringList DpiGrades() const;
    // KeyNumber: how many buttons the model has.
    int ButtonCount() const;
    // KeyParam<button + 1>: the button's default function as its items.
    QStringList DefaultButton(int button) const;
    // Whether that default is a key sequence (its first item "0x05").
    bool DefaultIsKeySequence(int button) const;
    // Adveanced entry 0, the long-range mode after a factory reset ("0" or
    // "1"), and entry 1, the 4K receiver's indication mode; "-1" or a missing
    // entry for a model without the feature.
    QString LongRangeEntry() const;
    QString IndicationModeEntry() const;
    bool HasLongRange() const;
    bool HasIndicationMode() const;
    // MM, and the receiver image of a rate class (DM, D2M, D4M, D8M; empty for
    // a rate class of no receiver).
    QString MouseImageName() const;
    QString ReceiverImageName(int rateClass) const;
    int PictureSet() const;

private:
    struct GroupTag {};
    ProductModel(GroupTag, const QString &groupName);

    QString Value(const QString &key) const;
    QString Entry(const QString &key, int index) const;

    QString group;
};
