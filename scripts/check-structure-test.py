#!/usr/bin/env python3
"""The structure check over small trees of its own: each case writes a few
sources into an empty folder and says which rule, if any, must break."""
import importlib.util
import os
import re
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location('check_structure', os.path.join(HERE, 'check-structure.py'))
check_structure = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_structure)

# A GUI source with a name of its own in a class, a function body and an
# anonymous namespace; the cases add a second source.
PAGE = '''#include "sensor/Page.h"

namespace {
constexpr int rows = 3;

class Helper
{
public:
    int Width() const { return width; }
    static constexpr int width = 4;
};

int Height(int scale)
{
    const int height = 2;
    return height * scale;
}
} // namespace

int Page::Total() const
{
    int scratch = rows;
    return scratch;
}
'''

NAME_CASES = [
    # (what, {path: text}, the name that must be reported, or None)
    ('a static function in two sources of one library',
     {'shell/A.cpp': 'static int Clamp(int v) { return v; }\n',
      'macro/B.cpp': 'static int Clamp(int v)\n{\n    return v < 0 ? 0 : v;\n}\n'}, 'Clamp'),
    ('an anonymous-namespace constant in two sources of one library',
     {'sensor/Page.cpp': PAGE, 'advanced/Other.cpp': 'namespace {\nconstexpr int rows = 5;\n}\n'}, 'rows'),
    ('a type alias in two sources of one library',
     {'core/files/A.cpp': 'using Row = QPair<int, QString>;\n', 'core/device/B.cpp': 'namespace {\nusing Row = int;\n}\n'},
     'Row'),
    ('a class in an anonymous namespace and one at file scope',
     {'platform/hidusb/A.cpp': 'namespace {\nstruct Job\n{\n    int id;\n};\n}\n',
      'platform/hidusb/B.cpp': 'class Job : public QObject\n{\n};\n'}, 'Job'),
    ('a constant in a named namespace of two sources',
     {'tests/support/A.cpp': 'namespace Fixture {\nnamespace {\nconst char name[] = "a";\n}\n}\n',
      'tests/support/B.cpp': 'namespace Fixture {\nconst QString name = QStringLiteral("b");\n}\n'},
     'Fixture::name'),
    ('a macro two sources leave defined',
     {'widgets/A.cpp': '#define HAND_OVER 1\n', 'widgets/B.cpp': '#define HAND_OVER 2\n'}, '#define HAND_OVER'),
    ('names in class and function bodies, not at file scope',
     {'sensor/Page.cpp': PAGE,
      'lighting/Other.cpp': 'struct Frame\n{\n    int width = 1;\n    int Height();\n};\n'
                            'int Frame::Height()\n{\n    int rows = 2;\n    return rows;\n}\n'
                            'const QVector<int> levels{1, 2};\n'
                            'void Fill() {\n    static const int scratch = 1;\n    auto Helper = [] { return 0; };\n}\n'},
     None),
    ('one name in two libraries',
     {'core/files/A.cpp': 'namespace {\nconstexpr int rows = 1;\n}\n', 'sensor/Page.cpp': PAGE}, None),
    ('a macro defined and undefined again',
     {'widgets/A.cpp': '#define HAND_OVER 1\n#undef HAND_OVER\n', 'widgets/B.cpp': '#define HAND_OVER 2\n'}, None),
    ('a name and a macro in an #if 0 group',
     {'widgets/A.cpp': 'namespace {\nconstexpr int rows = 1;\n}\n#define HAND_OVER 1\n',
      'widgets/B.cpp': '#if 0\nnamespace {\nconstexpr int rows = 2;\n}\n#define HAND_OVER 2\n#endif\n'}, None),
    ('a function a library declares for all its files, declared again',
     {'core/files/A.cpp': 'QString ProgramDir();\n', 'core/device/B.cpp': 'QString ProgramDir(const QString &x);\n'},
     None),
]

INCLUDE_CASES = [
    # (what, {path: text}, the broken rule's words, or None)
    ('a page including another page',
     {'macro/Macro.cpp': '#include "buttons/addKey.h"\n', 'buttons/addKey.h': '#pragma once\n'},
     'page file macro/Macro.cpp includes page file buttons/addKey.h'),
    ('a page whose form holds a widget of another page',
     {'macro/Macro.cpp': '#include "macro/Macro.h"\n#include "ui_Macro.h"\n', 'macro/Macro.h': '#pragma once\n',
      'forms/Macro.ui': '<ui>\n <customwidgets>\n  <customwidget>\n   <class>MyLineEdit</class>\n'
                        '   <header>buttons/MyLineEdit.h</header>\n  </customwidget>\n </customwidgets>\n</ui>\n',
      'buttons/MyLineEdit.h': '#pragma once\n'},
     'page file macro/Macro.cpp includes page file buttons/MyLineEdit.h'),
    ('a page including a frame file',
     {'settings/Form.cpp': '#include "shell/Dialog.h"\n', 'shell/Dialog.h': '#pragma once\n'},
     'page file settings/Form.cpp includes frame file shell/Dialog.h'),
    ('a page including its own folder and the kit',
     {'macro/Macro.cpp': '#include "macro/Macro.h"\n#include "widgets/KeyPicker.h"\n',
      'macro/Macro.h': '#pragma once\n', 'widgets/KeyPicker.h': '#pragma once\n'}, None),
    ('the frame including pages',
     {'shell/Dialog.cpp': '#include "macro/Macro.h"\n#include "buttons/Buttons.h"\n',
      'macro/Macro.h': '#pragma once\n', 'buttons/Buttons.h': '#pragma once\n'}, None),
    ('a bare include of a header of the same folder',
     {'core/device/Image.cpp': '#include "Image.h"\n', 'core/device/Image.h': '#pragma once\n'},
     'core/device/Image.cpp includes Image.h without its folder'),
    ('an include by a path from its own folder',
     {'core/files/Cache.cpp': '#include "../device/Image.h"\n', 'core/device/Image.h': '#pragma once\n'},
     'core/files/Cache.cpp includes ../device/Image.h by a path from its own folder'),
    ('an include through another folder',
     {'core/files/Cache.cpp': '#include "core/device/../files/Store.h"\n', 'core/files/Store.h': '#pragma once\n',
      'core/device/Image.h': '#pragma once\n'},
     'core/files/Cache.cpp includes core/device/../files/Store.h by a path that does not name its folder plainly'),
    ('a core layer including a layer above it',
     {'core/device/Image.cpp': '#include "core/device/Image.h"\n#include "core/files/Cache.h"\n',
      'core/device/Image.h': '#pragma once\n', 'core/files/Cache.h': '#pragma once\n'},
     'core/device/Image.cpp includes core/files/Cache.h: core/files is a layer above core/device '
     '(core/CMakeLists.txt lists the layers lowest first)'),
    ('a core layer including the one below it',
     {'core/files/Cache.cpp': '#include "core/files/Cache.h"\n#include "core/device/Image.h"\n',
      'core/files/Cache.h': '#pragma once\n', 'core/device/Image.h': '#pragma once\n'}, None),
    ('core files outside its concern folders',
     {'core/Stray.cpp': 'int Stray();\n', 'core/files/Kept.cpp': 'int Kept();\n',
      'core/other/Lost.h': '#pragma once\n'},
     ['core/Stray.cpp lies outside the concern folders of core/CMakeLists.txt',
      'core/other/Lost.h lies outside the concern folders of core/CMakeLists.txt']),
    ('core including headers of Qt modules but QtCore',
     {'core/device/Image.h': '#pragma once\n#include <QtWidgets/QWidget>\n#include <QtGui/QColor>\n#include <QColor>\n'
                             '#include <qcolor.h>\n#include <QtGui>\n#include "QtGui/QColor"\n',
      'core/files/Cache.cpp': '#include <QtCore/../QtGui/QColor>\n', 'core/Stray.h': '#include <QWidget>\n'},
     ['core/Stray.h lies outside the concern folders of core/CMakeLists.txt',
      'core/Stray.h includes QWidget, which is no QtCore header (core builds on Qt5::Core only)']
     + ['core/device/Image.h includes %s, which is no QtCore header (core builds on Qt5::Core only)' % header
        for header in ['QtWidgets/QWidget', 'QtGui/QColor', 'QColor', 'qcolor.h', 'QtGui', 'QtGui/QColor']]
     + ['core/files/Cache.cpp includes QtCore/../QtGui/QColor, which is no QtCore header '
        '(core builds on Qt5::Core only)']),
    ('core including QtCore headers and the standard library, the kit and a page other Qt modules',
     {'core/device/Image.h': '#pragma once\n#include <QString>\n#include <QtCore/QObject>\n#include <QtCore>\n'
                             '#include <qglobal.h>\n#include <queue>\n#include <sys/stat.h>\n',
      'widgets/Kit.h': '#pragma once\n#include <QWidget>\n#include <QtGui/QColor>\n',
      'sensor/Rate.cpp': '#include <QColor>\n'}, None),
    ('a bare include in a page and in the kit',
     {'sensor/Rate.cpp': '#include "sensor/Rate.h"\n#include "RateTable.h"\n', 'sensor/Rate.h': '#pragma once\n',
      'sensor/RateTable.h': '#pragma once\n', 'widgets/Kit.h': '#pragma once\n#include "Style.h"\n',
      'widgets/Style.h': '#pragma once\n'},
     ['widgets/Kit.h includes Style.h without its folder', 'sensor/Rate.cpp includes RateTable.h without its folder']),
    ('a test including a header of the program or its own folder bare',
     {'tests/tst_rate.cpp': '#include "Rate.h"\n', 'sensor/Rate.h': '#pragma once\n',
      'tests/program/Seams.cpp': '#include "Seams.h"\n', 'tests/program/Seams.h': '#pragma once\n'},
     ['tests/program/Seams.cpp includes Seams.h without its folder',
      'tests/tst_rate.cpp includes Rate.h without its folder']),
    ('the bare includes the rule allows: the device library, the test helpers, generated files',
     {'platform/hidusb/Library.cpp': '#include "Library.h"\n#include "HIDUsb.h"\n',
      'platform/hidusb/Library.h': '#pragma once\n', 'platform/hidusb/HIDUsb.h': '#pragma once\n',
      'tests/tst_rate.cpp': '#include "SandboxHome.h"\n#include "tst_rate.moc"\n',
      'tests/support/SandboxHome.cpp': '#include "SandboxHome.h"\n#include "EventWait.h"\n',
      'tests/support/SandboxHome.h': '#pragma once\n', 'tests/support/EventWait.h': '#pragma once\n',
      'tests/program/OnX.cpp': '#include "SandboxHome.h"\n',
      'settings/Form.cpp': '#include "settings/Form.h"\n#include "ui_Form.h"\n', 'settings/Form.h': '#pragma once\n',
      'forms/Form.ui': '<ui>\n</ui>\n'}, None),
    # An include in angle brackets of the program's own files compiles as the
    # quoted one does: the same rules hold it.
    ('a core layer including a layer above it in angle brackets',
     {'core/CMakeLists.txt': 'set(CORE_FOLDERS device macros)\n',
      'core/device/PostMsg.cpp': '#include "core/device/PostMsg.h"\n#include <core/macros/MacroSync.h>\n',
      'core/device/PostMsg.h': '#pragma once\n', 'core/macros/MacroSync.h': '#pragma once\n'},
     'core/device/PostMsg.cpp includes core/macros/MacroSync.h: core/macros is a layer above core/device '
     '(core/CMakeLists.txt lists the layers lowest first)'),
    ('a page including another page in angle brackets',
     {'sensor/Sensor.cpp': '#include "sensor/Sensor.h"\n#include <lighting/LampLight.h>\n',
      'sensor/Sensor.h': '#pragma once\n', 'lighting/LampLight.h': '#pragma once\n'},
     'page file sensor/Sensor.cpp includes page file lighting/LampLight.h'),
    ('angle brackets: a page including a frame file, the kit a bare or climbing path, the control header',
     {'settings/Form.cpp': '#include<shell/Dialog.h>\n', 'shell/Dialog.h': '#pragma once\n',
      'widgets/Kit.cpp': '#include <Kit.h>\n#include <widgets/../widgets/Kit.h>\n', 'widgets/Kit.h': '#pragma once\n',
      'shell/Dialog.cpp': '#include <platform/hidusb/HIDUsbControl.h>\n',
      'platform/hidusb/HIDUsbControl.h': '#pragma once\n'},
     ['shell/Dialog.cpp includes HIDUsbControl.h',
      'widgets/Kit.cpp includes Kit.h without its folder',
      'widgets/Kit.cpp includes widgets/../widgets/Kit.h by a path that does not name its folder plainly',
      'page file settings/Form.cpp includes frame file shell/Dialog.h']),
]


CALL_CASES = [
    # (what, {path: text}, the broken rule's words, or None)
    ('a page calling the library',
     {'sensor/Rate.cpp': 'void Rate::Read()\n{\n    UsbServer_ReadReportRate();\n}\n'},
     'sensor/Rate.cpp:3: calls the device library: UsbServer_ReadReportRate'),
    ('the kit decoding a report itself',
     {'widgets/Battery.cpp': 'void Show(const unsigned char *data)\n{\n'
                             '    GetDeviceBatteryStatus(data, &status);\n}\n'},
     'widgets/Battery.cpp:3: calls the device library: GetDeviceBatteryStatus'),
    ('the pairing dialog with a call not listed for it',
     {'shell/Match.cpp': 'void Match::Pair()\n{\n    UsbServer_EnterDonglePairOnlyCid();\n'
                         '    UsbServer_SetClearSetting();\n}\n'},
     'shell/Match.cpp:4: calls the device library: UsbServer_SetClearSetting'),
    ('core calling the library, the pairing dialog its own calls',
     {'core/device/Session.cpp': 'void Leave()\n{\n    UsbServer_Exit();\n    ProtocolDataUpdate(&image);\n}\n',
      'shell/Match.cpp': 'void Match::Pair()\n{\n    UsbServerC_Start(path, path, callback);\n'
                         '    UsbServer_ReadDonglePairStatus();\n}\n'}, None),
]



def body(*lines):
    """A core function whose body holds lines."""
    return 'void Session::Leave()\n{\n' + ''.join('    %s\n' % line for line in lines) + '}\n'


# Core's layers in the cases below: core/device under core/files.
CACHE = {'core/files/Cache.h': '#pragma once\n'}


def trace(line):
    return 'core/device/Session.cpp:%d: traces with an uncategorised qDebug or qInfo' % line


# Code that names a trace, a library call or an include only in a comment, a
# literal or an #if 0 group breaks no rule.
NAMED_IN_TEXT_CASES = [
    # (what, {path: text})
    ('a line comment naming a trace', {'core/device/Session.cpp': body(
        '// qDebug() would print even with tracing off: trace through TraceCategories.h')}),
    ('a block comment naming a trace', {'core/device/Session.cpp': body('/* qInfo() prints whatever the rules */')}),
    ('a trace commented out over lines', {'core/device/Session.cpp': body('/*', 'qDebug() << "left";', '*/')}),
    ('a trace named in a header\'s doc comment',
     {'core/device/Session.h': '#pragma once\n/// Traces with qCDebug, never qDebug().\nvoid Leave();\n'}),
    ('a trace named in a string', {'core/device/Session.cpp': body(
        'const QString hint = QStringLiteral("QT_LOGGING_RULES shows what qDebug() would");')}),
    ('a trace named in a string with escaped quotes', {'core/device/Session.cpp': body(
        r'const char *quoted = "\"qInfo()\" is not used \\";')}),
    ('a trace named in a raw string', {'core/device/Session.cpp': body(
        'const char *usage = R"(QT_LOGGING_RULES="veltrane.*=true" shows the traces, not qDebug() ones)";')}),
    ('a library call named in a comment of a page', {'sensor/Rate.cpp': 'void Rate::Read()\n{\n'
                                                     '    // UsbServer_ReadReportRate() runs on the device thread\n}\n'}),
    ('a library call named in a string of the frame',
     {'shell/Notes.cpp': 'const char *step = "UsbServer_Exit()";\n'}),
    ('the control header, a layer above and a Qt GUI header included in comments',
     {'shell/Dialog.cpp': '/*\n#include "platform/hidusb/HIDUsbControl.h"\n*/\n',
      'platform/hidusb/HIDUsbControl.h': '#pragma once\n',
      'core/device/Session.cpp': '/*\n#include "core/files/Cache.h"\n#include <QtGui/QColor>\n */\n', **CACHE}),
    ('a trace named in a comment after an include',
     {'core/device/Session.cpp': '#include "core/device/Session.h" // not qDebug()\n',
      'core/device/Session.h': '#pragma once\n'}),
    ('a trace in an #if 0 group', {'core/device/Session.cpp': body('#if 0 // kept for the next board',
                                                                    'qDebug() << "left";', '#endif')}),
    ('library calls in an #if 0 group of a page, a group nested in it',
     {'sensor/Rate.cpp': 'void Rate::Read()\n{\n#if 0\n#ifdef RATE_TRACE\n    UsbServer_ReadReportRate();\n#endif\n'
                         '    UsbServer_SetClearSetting();\n#endif\n}\n'}),
    ('a trace in an #elif 0 after an #if 0', {'core/device/Session.cpp': body('#if 0', 'qInfo() << 1;', '#elif 0',
                                                                              'qDebug() << 2;', '#endif')}),
    ('a layer above and a Qt GUI header included in an #if 0 group',
     {'core/device/Session.cpp': '#if (0)\n#include "core/files/Cache.h"\n#include <QtGui/QColor>\n#endif\n', **CACHE}),
]

# The same things used in code are refused, whatever text stands around them.
USED_IN_CODE_CASES = [
    # (what, {path: text}, the broken rules' words)
    ('a trace', {'core/device/Session.cpp': body('qDebug() << "left";')}, [trace(3)]),
    ('a trace after a string holding a comment\'s opening',
     {'core/device/Session.cpp': body('const char *open = "/*"; qDebug() << open; // */')}, [trace(3)]),
    ('a trace after a raw string and a character holding a quote',
     {'core/device/Session.cpp': body('const char *raw = R"(")";', "const char quote = '\"';",
                                      'qInfo() << raw << quote;')}, [trace(5)]),
    ('traces after a raw string and a comment over lines, each on its own line',
     {'core/device/Session.cpp': body('const char *usage = R"(', 'qDebug() is not used', ')";', 'qDebug() << usage;',
                                      '/*', '*/ qInfo() << usage;')}, [trace(6), trace(8)]),
    ('a trace after a number with digit separators',
     {'core/device/Session.cpp': body("const int limit = 1'000'000;", 'qDebug() << limit;')}, [trace(4)]),
    ('a trace after a comment on its line', {'core/device/Session.cpp': body('/* done */ qDebug() << 1;')},
     [trace(3)]),
    ('a trace in a macro', {'core/device/Session.cpp': '#define TRACE(x) qDebug() << x\n'}, [trace(1)]),
    ('a trace in the #else branch of an #if 0 group',
     {'core/device/Session.cpp': body('#if 0', 'qInfo() << 1;', '#else', 'qDebug() << 2;', '#endif')}, [trace(6)]),
    ('a trace after an #if 0 group with a group nested in it',
     {'core/device/Session.cpp': body('#if 0', '#if defined(OLD)', 'qInfo() << 1;', '#endif', '#endif',
                                      'qDebug() << 2;')}, [trace(8)]),
    ('traces around an #if 0 named in comments and a raw string',
     {'core/device/Session.cpp': body('// #if 0', 'qDebug() << 1;', 'const char *doc = R"(', '#if 0', ')";',
                                      '/* #endif */ qInfo() << doc;')}, [trace(4), trace(8)]),
    ('a library call after a comment',
     {'sensor/Rate.cpp': 'void Rate::Read()\n{\n    // the rate\n    UsbServer_ReadReportRate();\n}\n'},
     ['sensor/Rate.cpp:4: calls the device library: UsbServer_ReadReportRate']),
    ('an include after a comment on its line, with a comment naming a trace',
     {'core/device/Session.cpp': '/* the cache */ #include "core/files/Cache.h" // qDebug()\n', **CACHE},
     ['core/device/Session.cpp includes core/files/Cache.h: core/files is a layer above core/device '
      '(core/CMakeLists.txt lists the layers lowest first)']),
]


def function(head, lines, inner=()):
    """A definition that spans lines lines: head, its body holding inner and
    filler statements."""
    filler = ['    total += %d;' % n for n in range(lines - 3 - head.count('\n') - len(inner))]
    return '\n'.join([head, '{'] + list(inner) + filler + ['}']) + '\n'


def lambda_at_file_scope(head, lines, end=';'):
    """A lambda at file scope that spans lines lines from head to its closing
    brace, the declaration ending with end."""
    filler = ['    total += %d;' % n for n in range(lines - 2)]
    return '\n'.join([head + ' {'] + filler + ['}' + end]) + '\n'


def table(name, rows):
    return 'const int %s[] = {\n%s};\n' % (name, ''.join('    %d,\n' % n for n in range(rows)))


# Braces a tokenizer must not take for the code's own: closing ones would end
# a function early, opening ones swallow the functions after it.
CLOSING_BRACES_IN_TEXT = ['    const QString close = "}}";', "    const char close = '}';", '    // }', '    /* } */',
                          '    const char *raw = R"x(})x";']
OPENING_BRACES_IN_TEXT = ['    const QString open = "{{";', "    const char open = '{';", '    // {', '    /* { */',
                          '    const char *raw = R"x({)x";']

FUNCTION_CASES = [
    # (what, {path: text}, 'path:line: name spans n lines' of each function
    # that must be reported)
    ('a page function of 80 lines, after a macro call without a semicolon',
     {'sensor/Page.cpp': 'Q_LOGGING_CATEGORY(pageTrace, "veltrane.page")\n' + function('void Page::Fill()', 80)},
     ['sensor/Page.cpp:2: Page::Fill spans 80 lines']),
    ('one of 79 lines, in the frame', {'shell/Frame.cpp': function('void Frame::Fill()', 79)}, []),
    ('in named and anonymous namespaces, after a long table',
     {'lighting/Lamp.cpp': 'namespace Lamp {\nnamespace {\n' + table('codes', 100) + '\n'
                           + function('int Fill(int total)', 85) + '} // namespace\n}\n'},
     ['lighting/Lamp.cpp:106: Fill spans 85 lines']),
    ('braces in strings, characters and comments, in a long function',
     {'macro/Macro.cpp': function('void Macro::Load()', 85, CLOSING_BRACES_IN_TEXT)},
     ['macro/Macro.cpp:1: Macro::Load spans 85 lines']),
    ('opening braces in strings, characters and comments, in short functions',
     {'macro/Macro.cpp': function('void Macro::Load()', 10, OPENING_BRACES_IN_TEXT)
                         + function('void Macro::Save()', 75) + function('void Macro::Clear()', 10)}, []),
    ('a lambda counts to the function around it',
     {'buttons/Keys.cpp': function('void Keys::Connect()', 90,
                                   ['    auto apply = [this](int total) {'] + ['        total += 1;'] * 70
                                   + ['    };'])},
     ['buttons/Keys.cpp:1: Keys::Connect spans 90 lines']),
    ('members defined in a class of the kit, and a long class',
     {'widgets/Kit.h': 'class Kit : public QWidget\n{\n    Q_OBJECT\npublic:\n'
                       + function('    void Paint(QPainter *painter)', 82) + 'private slots:\n'
                       + ''.join(function('    int Size%d() const' % n, 5) for n in range(20)) + '};\n'},
     ['widgets/Kit.h:5: Paint spans 82 lines']),
    ('a constructor with braced member initialisers, a destructor and an operator',
     {'advanced/Panel.cpp': function('Panel::Panel(QWidget *parent)\n    : QWidget(parent), rows{1, 2}', 80)
                            + function('Panel::~Panel()', 81) + function('bool Panel::operator<(int total) const', 82)},
     ['advanced/Panel.cpp:1: Panel::Panel spans 80 lines', 'advanced/Panel.cpp:81: Panel::~Panel spans 81 lines',
      'advanced/Panel.cpp:162: Panel::operator< spans 82 lines']),
    ('a long function in an #if 0 group, a long one after it',
     {'sensor/Page.cpp': '#if 0\n' + function('void Page::Old()', 90) + '#endif\n' + function('void Page::Fill()', 81)},
     ['sensor/Page.cpp:93: Page::Fill spans 81 lines']),
    ('a long file-scope table in a page', {'settings/Rates.cpp': table('rates', 120)}, []),
    ('a long function outside the frame, the kit and the pages',
     {'core/device/Image.cpp': function('void Image::Read()', 120)}, []),
    ('a lambda at file scope',
     {'sensor/Rate.cpp': 'namespace {\n' + lambda_at_file_scope('const auto fill = [](int total)', 88) + '}\n'},
     ['sensor/Rate.cpp:2: fill (a lambda) spans 88 lines']),
    ('lambdas at file scope: called at once, passed to a call, in a table, in a class',
     {'shell/Steps.cpp': lambda_at_file_scope('const QStringList names = []()', 81, '();')
                         + 'const bool registered = Register(\n'
                         + lambda_at_file_scope('    [](int total) -> bool', 80, ');')
                         + 'const std::function<void(int)> steps[] = {\n'
                         + lambda_at_file_scope('    [](int total) mutable noexcept', 10, ',')
                         + lambda_at_file_scope('    [](int total)', 82, '};'),
      'widgets/Kit.h': 'class Kit\n{\n    std::function<void()> draw = [this] {\n'
                       + ''.join('        total += %d;\n' % n for n in range(85)) + '    };\n};\n'},
     ['shell/Steps.cpp:1: names (a lambda) spans 81 lines', 'shell/Steps.cpp:83: registered (a lambda) spans 80 lines',
      'shell/Steps.cpp:174: steps (a lambda) spans 82 lines', 'widgets/Kit.h:3: draw (a lambda) spans 87 lines']),
    ('a short lambda at file scope, a long one in a function and arrays indexed at file scope',
     {'macro/Keys.cpp': lambda_at_file_scope('const auto fill = [](int total)', 79)
                        + 'const int first = codes[0];\nint table[4][2] = {{1, 2}};\n'
                        + function('void Keys::Fill()', 95, ['    auto apply = [this](int total) {']
                                   + ['        total += 1;'] * 90 + ['    };'])},
     ['macro/Keys.cpp:82: Keys::Fill spans 95 lines']),
]


# core's concern folders in the trees that bring no core/CMakeLists.txt.
CORE_CMAKE = 'set(CORE_FOLDERS device files)\n'
# A small Qt include tree beside each tree: the QtCore folder the check is
# given, and a QtGui folder beside it, as in Qt's include root.
QT_HEADERS = ['qt5/QtCore/QtCore', 'qt5/QtCore/QString', 'qt5/QtCore/QObject', 'qt5/QtCore/qglobal.h',
              'qt5/QtGui/QtGui', 'qt5/QtGui/QColor', 'qt5/QtGui/qcolor.h', 'qt5/QtWidgets/QWidget']


def problems_of(files):
    files = dict({'core/CMakeLists.txt': CORE_CMAKE}, **files)
    files.update((path, '#pragma once\n') for path in QT_HEADERS)
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), 'w', encoding='utf-8') as out:
                out.write(text)
        return check_structure.check(root, os.path.join(root, 'qt5', 'QtCore'))[1]


BATCH_SIZE_CASES = [
    # (what, CMakeLists.txt text, whether it breaks the check)
    ('the batch size set', 'set(CMAKE_UNITY_BUILD ON)\nset(CMAKE_UNITY_BUILD_BATCH_SIZE 8)\n', True),
    ("a library's batch size set", 'set_target_properties(core PROPERTIES UNITY_BUILD_BATCH_SIZE 4)\n', True),
    ('batches left at their size', 'set(CMAKE_UNITY_BUILD ON)  # CMAKE_UNITY_BUILD_BATCH_SIZE=0: one batch\n', False),
]


class StructureCheck(unittest.TestCase):
    def test_file_scope_names(self):
        for what, files, repeated in NAME_CASES:
            with self.subTest(what):
                problems = problems_of(files)
                if repeated is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertEqual(len(problems), 1, problems)
                    self.assertIn(' %s is defined at file scope in ' % repeated, problems[0])
                    for path in files:
                        self.assertIn(path, problems[0])

    def test_batch_size(self):
        for what, text, broken in BATCH_SIZE_CASES:
            with self.subTest(what):
                problems = problems_of({'core/CMakeLists.txt': text})
                self.assertEqual(problems, ['core/CMakeLists.txt sets the batch size: a build with all of a library '
                                            'in one batch must stay possible'] if broken else [])

    def test_function_length(self):
        for what, files, reported in FUNCTION_CASES:
            with self.subTest(what):
                self.assertEqual(problems_of(files), [found + ': split it into steps of fewer than 80'
                                                      for found in reported])

    def test_includes(self):
        for what, files, broken in INCLUDE_CASES:
            with self.subTest(what):
                self.assertEqual(problems_of(files), broken if isinstance(broken, list) else [broken] if broken else [])

    def test_library_calls(self):
        for what, files, broken in CALL_CASES:
            with self.subTest(what):
                self.assertEqual(problems_of(files), [broken] if broken else [])

    def test_comments_and_literals(self):
        for what, files in NAMED_IN_TEXT_CASES:
            with self.subTest(what):
                self.assertEqual(problems_of(files), [])
        for what, files, broken in USED_IN_CODE_CASES:
            with self.subTest(what):
                self.assertEqual(problems_of(files), broken)

    def test_every_library_function_is_known(self):
        header = os.path.join(os.path.dirname(HERE), 'platform', 'hidusb', 'HIDUsb.h')
        with open(header, encoding='utf-8') as text:
            declared = re.findall(r'^HIDUSB_API\b[^;(]*?\b(\w+)\s*\(', text.read(), re.M)
        self.assertEqual(len(declared), 45)
        for name in declared:
            with self.subTest(name):
                self.assertEqual(check_structure.LIBRARY_CALL.findall(name + '();'), [name])


if __name__ == '__main__':
    sys.exit(unittest.main())
