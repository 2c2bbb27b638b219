/*
 * Holds the expected light editor layout per mode as QtTest data, written by one function and read
 * back by the other.
 */
#include "LightModeLayouts.h"

#include <QtTest>

LightModeLayoutRow LightModeLayoutRow::Fetch()
{
    // Each name and type must match a column added below.
    QFETCH(int, mode);
    QFETCH(bool, brightness);
    QFETCH(bool, speed);
    QFETCH(bool, colour);
    QFETCH(bool, line);
    QFETCH(bool, line2);
    return {mode, brightness, speed, colour, line, line2};
}

void AddLightModeLayoutRows()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("brightness");
    QTest::addColumn<bool>("speed");
    QTest::addColumn<bool>("colour");
    QTest::addColumn<bool>("line");
    QTest::addColumn<bool>("line2");

    // Values follow the order of the columns. In every row line is the opposite of brightness and
    // line2 the opposite of speed: mode 3 shows brightness but no speed, so line is false and
    // line2 true.
    QTest::newRow("0 off") << 0 << false << false << false << true << true;
    QTest::newRow("1") << 1 << true << true << false << false << false;
    QTest::newRow("2 with colour") << 2 << true << true << true << false << false;
    QTest::newRow("3 colour, no speed") << 3 << true << false << true << false << true;
    QTest::newRow("4") << 4 << true << true << false << false << false;
    QTest::newRow("5") << 5 << true << true << false << false << false;
    QTest::newRow("6 brightness only") << 6 << true << false << false << false << true;
}
