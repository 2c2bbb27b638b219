#!/usr/bin/env python3
"""The test-globals check over small trees of its own: a program header
declaring a few program-wide values, and one test line per case that must or
must not be reported."""
import importlib.util
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location('check_test_globals', os.path.join(HERE, 'check-test-globals.py'))
check_test_globals = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_test_globals)

HEADERS = {
    'core/device/DeviceGlobals.h': '''#pragma once
extern std::atomic<bool> deviceWritesEnabled;
extern std::atomic<int> devicePageActive;
QByteArray CurrentDevicePath();
void SetCurrentDevicePath(const QByteArray &path);
DeviceAllInfo UpdateSelectedDevice(const std::function<void(DeviceAllInfo &)> &change);
''',
    'core/device/DeviceListGlobals.h': 'extern QList<DeviceAllInfo> cardDevices;\nextern bool duplicateDevicesFound;\n',
    'core/device/ScreenClock.h': 'namespace ScreenClock {\n    extern QStringList screenDevicePaths;\n}\n',
    'core/Tables.h': 'extern const int tableSize;\nextern "C" int LibraryCall();\n',
    'macro/MacroRecordingFlag.h': 'extern std::atomic<bool> macroRecordingActive;\n',
    'lighting/ThreeLed.h': 'extern std::array<int, 3> acceptedIndicatorLeds;\n',
}

CASES = [
    # (what, the test's lines, the value that must be reported, or None)
    ('an assignment', '    deviceWritesEnabled = true;', 'deviceWritesEnabled'),
    ('an assignment of a page value', '    macroRecordingActive = recording;', 'macroRecordingActive'),
    ('an array value', '    acceptedIndicatorLeds = {0, 0, 0};', 'acceptedIndicatorLeds'),
    ('a chained assignment', '    devicePageActive = page = 1;', 'devicePageActive'),
    ('a store', '    deviceWritesEnabled.store(false);', 'deviceWritesEnabled'),
    ('a list cleared', '    cardDevices.clear();', 'cardDevices'),
    ('a list streamed into', '    cardDevices << Receiver();', 'cardDevices'),
    ('a namespace\'s value', '    ScreenClock::screenDevicePaths = QStringList();', 'screenDevicePaths'),
    ('a record accessor', '    SetCurrentDevicePath(path);', 'SetCurrentDevicePath'),
    ('an in-place change', '    UpdateSelectedDevice([](DeviceAllInfo &d) { d.online = true; });', 'UpdateSelectedDevice'),
    ('a UiState setter', '    UiState::Instance().SetRepairRunning(true);', 'SetRepairRunning'),
    ('an exchange', '    const bool before = std::exchange(duplicateDevicesFound, true);', 'duplicateDevicesFound'),
    ('an exchange of a namespace\'s value', '    std::exchange(ScreenClock::screenDevicePaths, {});',
     'screenDevicePaths'),
    ('a swap', '    std::swap(cardDevices, devices);', 'cardDevices'),
    ('a swap into the second place', '    swap(devices, cardDevices);', 'cardDevices'),
    ('a reference alias', '    auto &cards = cardDevices;', 'cardDevices'),
    ('a typed reference alias of an element',
     '    DeviceAllInfo &first = cardDevices[0];', 'cardDevices'),
    ('a reference alias of a namespace\'s value',
     '    QStringList &paths(ScreenClock::screenDevicePaths);', 'screenDevicePaths'),
    ('a forwarding reference alias', '    auto &&leds = acceptedIndicatorLeds;', 'acceptedIndicatorLeds'),
    ('a loop over the elements by reference', '    for (auto &card : cardDevices)', 'cardDevices'),
    ('a lambda capturing an alias', '    const auto clear = [&cards = cardDevices] { cards.clear(); };',
     'cardDevices'),
    ('a pointer alias', '    auto *cards = &cardDevices;', 'cardDevices'),
    ('a table of pointers', '    std::atomic<bool> *const flags[] = {&deviceWritesEnabled, &macroRecordingActive};',
     ['deviceWritesEnabled', 'macroRecordingActive']),
    ('an address handed to a call', '    Fill(&ScreenClock::screenDevicePaths);', 'screenDevicePaths'),
    ('a table of pointers going on', '                               &macroRecordingActive};', 'macroRecordingActive'),
    ('a pointer to a const value', '    const QList<DeviceAllInfo> *cards = &cardDevices;', None),
    ('the address of what a const accessor gives', '    return found ? &cardDevices.at(index) : nullptr;', None),
    ('a bitwise and', '    QVERIFY(mask & devicePageActive);', None),
    ('a const reference alias', '    const auto &cards = cardDevices;', None),
    ('a const reference alias of a template type',
     '    const QMap<int, QList<DeviceAllInfo>> &cards = cardDevices;', None),
    ('a loop over the elements by const reference', '    for (const DeviceAllInfo &card : cardDevices)', None),
    ('an exchange of a local', '    const bool before = std::exchange(found, duplicateDevicesFound);', None),
    ('a condition beside a call', '    QVERIFY(ok && Contains(cardDevices, path));', None),
    ('a comparison', '    QVERIFY(deviceWritesEnabled == true);', None),
    ('a read', '    QCOMPARE(cardDevices.size(), 2);', None),
    ('a reading accessor', '    QCOMPARE(CurrentDevicePath(), path);', None),
    ('a const value', '    int size = tableSize;', None),
    ('a scoped flag', '    const ScopedFlag writes(deviceWritesEnabled, false);', None),
    ('a named set-up', '    DeviceLinkState::UsePath(path);', None),
    ('a member of the same name', '    frame.deviceWritesEnabled = true;', None),
    ('a comment', '    // deviceWritesEnabled = true would open the gate', None),
    ('a text', '    qWarning("deviceWritesEnabled = true");', None),
    ('a write marked as the subject', "    SetCurrentDevicePath(path); // written: the test's subject", None),
    # A call's arguments on lines of their own.
    ('an exchange split over two lines', '    const bool before = std::exchange(\n        duplicateDevicesFound, true);',
     'duplicateDevicesFound'),
    ('a swap split after its first argument', '    std::swap(devices,\n              cardDevices);', 'cardDevices'),
    ('a reference alias split after its =', '    auto &cards =\n        cardDevices;', 'cardDevices'),
    ('an exchange of a local split over three lines',
     '    const bool before = std::exchange(\n        found,\n        duplicateDevicesFound);', None),
    ('a split exchange marked as the subject',
     "    const bool before = std::exchange( // written: the test's subject\n        duplicateDevicesFound, true);", None),
    ('a table whose rows end in commas, a write in a row of its own',
     "    const Row rows[] = {\n        {[] { SetCurrentDevicePath(path); }}, // written: the test's subject\n"
     "        {[] { deviceWritesEnabled = true; }},\n    };", 'deviceWritesEnabled'),
    # A const_cast takes the const away again.
    ('a const_cast of a value', '    const_cast<bool &>(duplicateDevicesFound) = true;', 'duplicateDevicesFound'),
    ('a const_cast of what std::as_const gives',
     '    const_cast<QStringList &>(std::as_const(ScreenClock::screenDevicePaths)).clear();', 'screenDevicePaths'),
    ('a const_cast through a const reference',
     '    const auto &cards = cardDevices;\n    const_cast<QList<DeviceAllInfo> &>(cards).clear();', 'cardDevices'),
    ('a const_cast through a const pointer',
     '    const QList<DeviceAllInfo> *cards = &cardDevices;\n    const_cast<QList<DeviceAllInfo> *>(cards)->clear();',
     'cardDevices'),
    ('a const_cast through a loop\'s const reference',
     '    for (const DeviceAllInfo &card : cardDevices)\n        const_cast<DeviceAllInfo &>(card).online = true;',
     'cardDevices'),
    ('a const_cast of a local beside a const reference',
     '    const auto &cards = cardDevices;\n    const_cast<char *>(name)[0] = 0;', None),
    # std::as_const gives a const reference, whatever the alias is declared as.
    ('a std::as_const alias and a pointer to what it gives, read',
     '    auto &cards = std::as_const(cardDevices);\n    auto *leds = &std::as_const(acceptedIndicatorLeds);\n'
     '    QCOMPARE(cards.size(), leds->size());', None),
    ('a const_cast through a std::as_const alias',
     '    auto &cards = std::as_const(cardDevices);\n    const_cast<QList<DeviceAllInfo> &>(cards).clear();',
     'cardDevices'),
    ('a const_cast through a std::as_const alias a lambda captures',
     '    const auto clear = [&cards = std::as_const(cardDevices)] {\n'
     '        const_cast<QList<DeviceAllInfo> &>(cards).clear();\n    };', 'cardDevices'),
    ('a const_cast through a pointer to what std::as_const gives',
     '    auto *cards = &std::as_const(cardDevices);\n    const_cast<QList<DeviceAllInfo> *>(cards)->clear();',
     'cardDevices'),
    # Code only: comments, literals and #if 0 groups write nothing.
    ('a write in a block comment', '    /* deviceWritesEnabled = true; */', None),
    ('writes in a block comment over lines',
     '    /*\n    cardDevices.clear();\n    auto &cards = cardDevices;\n    */', None),
    ('a write after a block comment on its line',
     '    /* deviceWritesEnabled = true; */ cardDevices.clear();', 'cardDevices'),
    ('a write in a raw string over lines',
     '    const char *rules = R"(\n    deviceWritesEnabled = true\n)";', None),
    ('a write in a raw string holding a quote, a write after it',
     '    const char *doc = R"x(\n    deviceWritesEnabled = true; "quoted\n)x"; cardDevices.clear();', 'cardDevices'),
    ('a write in an #if 0 group', '#if 0\n    deviceWritesEnabled = true;\n#endif', None),
    ('a write in the #else branch of an #if 0 group',
     '#if 0\n    deviceWritesEnabled = true;\n#else\n    cardDevices.clear();\n#endif', 'cardDevices'),
    # An address only compared writes nothing; a braced or parenthesised
    # initialiser leaves a pointer's const in its declaration.
    ('an address compared after ==', '    QVERIFY(pointer == &cardDevices);', None),
    ('an address compared before !=', '    QVERIFY(&acceptedIndicatorLeds != leds);', None),
    ('an address compared beside one handed to a call that is compared',
     '    QVERIFY(pointer == &cardDevices && Fill(&cardDevices) == 0);', 'cardDevices'),
    ('a braced const pointer', '    const QList<DeviceAllInfo> *cards{&cardDevices};', None),
    ('braced pointers, a const one and one that is not',
     '    const QList<DeviceAllInfo> *seen{&cardDevices};\n    QList<DeviceAllInfo> *cards{&cardDevices};',
     'cardDevices'),
    ('a const pointer initialised in parentheses', '    const QList<DeviceAllInfo> *cards(&cardDevices);', None),
]


def reported(line):
    with tempfile.TemporaryDirectory() as root:
        for path, text in HEADERS.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), 'w', encoding='utf-8') as header:
                header.write(text)
        os.makedirs(os.path.join(root, 'tests'))
        test = os.path.join(root, 'tests', 'tst_case.cpp')
        with open(test, 'w', encoding='utf-8') as source:
            source.write('void Case()\n{\n%s\n}\n' % line)
        return [name for _, _, name, _ in check_test_globals.hand_writes(root)]


class TestGlobalsCheck(unittest.TestCase):
    def test_cases(self):
        for what, line, name in CASES:
            with self.subTest(what):
                self.assertEqual(reported(line), name if isinstance(name, list) else [name] if name else [])


if __name__ == '__main__':
    sys.exit(unittest.main())
