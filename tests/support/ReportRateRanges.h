#pragma once

#include <QList>
#include <QTest>

// The rate ranges a report-rate row is shown with (ReportRates::ShowRange),
// one row of a table each: the ranges given in turn, and whether the 2000,
// 4000 and 8000 Hz choices are shown after the last.
namespace ReportRateRanges {

inline void AddRows()
{
    QTest::addColumn<QList<int>>("ranges");
    QTest::addColumn<QList<int>>("shown"); // of 2000, 4000, 8000 Hz
    QTest::newRow("0") << QList<int>{0} << QList<int>{0, 0, 0};
    QTest::newRow("1") << QList<int>{1} << QList<int>{1, 1, 0};
    QTest::newRow("2") << QList<int>{2} << QList<int>{1, 0, 0};
    QTest::newRow("3") << QList<int>{3} << QList<int>{1, 1, 1};
    QTest::newRow("3 then 2") << QList<int>{3, 2} << QList<int>{1, 0, 0};
    // A range far past the last: no new range takes it.
    QTest::newRow("unknown range changes nothing") << QList<int>{1, 99, -1} << QList<int>{1, 1, 0};
}

} // namespace ReportRateRanges
