#pragma once

#include <QString>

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

} // namespace ProductModels
