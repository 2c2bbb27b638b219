/*
 * Finds a rate's index by searching the shared code table, and turns a range number into shown or
 * hidden buttons through a small table.
 */
#include "sensor/ReportRates.h"

#include <QAbstractButton>

#include <iterator>
#include <type_traits>

namespace ReportRates {

int IndexOfCode(int code)
{
    for (int index = 0; index < rateCount; ++index) {
        if (rates[index].code == code)
            return index;
    }
    return -1;
}

bool IsFastCode(int code)
{
    // An unknown code gives -1, which lies below firstFastRate, so it counts as not fast.
    return IndexOfCode(code) >= firstFastRate;
}

int RangeUpTo(int fastestHz)
{
    // Range numbers do not rise with speed: 4000 Hz is 1 and 2000 Hz is 2, as in the rows of
    // ShowRange's table.
    switch (fastestHz) {
    case 1000: return 0;
    case 4000: return 1;
    case 2000: return 2;
    case 8000: return 3;
    default: return -1;
    }
}

void ShowRange(const QList<QAbstractButton *> &buttons, int range)
{
    // Whether 2000, 4000 and 8000 Hz are offered, by range.
    static constexpr bool offered[][3] = {{false, false, false}, {true, true, false}, {true, false, false},
                                          {true, true, true}};
    static_assert(std::extent_v<decltype(offered), 1> == rateCount - firstFastRate,
                  "each range says whether every fast rate is offered");
    if (range < 0 || range >= int(std::size(offered)) || buttons.size() != rateCount)
        return;
    for (int fast = 0; fast < rateCount - firstFastRate; ++fast)
        buttons.at(firstFastRate + fast)->setVisible(offered[range][fast]);
}

} // namespace ReportRates
