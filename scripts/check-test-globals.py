#!/usr/bin/env python3
"""Checks that no test writes a program-wide value by hand.

The program-wide values are every non-const `extern` variable the program's
headers declare, the record accessors of core/device/DeviceGlobals.h that change a
record, and the setters of UiState. A test (tests/tst_*.cpp) sets such a
value up through the test support: its owner's named set-ups, a ScopedFlag
or ScopedValue, and the resets of CoreGlobalsScope and ProgramGlobalsScope,
which put every value back. Where writing the value is what a test checks
(the accessors themselves, a thread race on them), the line says so with
the marker comment `// written: the test's subject`.

A write is an assignment, an increment, a stream-in or a changing member
call of the value, std::exchange or a swap of it, a reference or pointer to
it that is no const one (declared, a loop's, a lambda's capture, an address
handed on), through which it would be written under another name, and a
const_cast of the value or of a const reference or pointer to it the file
declared before (std::as_const makes one whatever the declaration says). An
address only compared (== or !=) writes nothing. The check reads code only
(scripts/cppcode.py: no comment, literal or #if 0 group), line by line, a
line that ends in an open call or a '=', or in a ',' between a call's
arguments, joined with the next (a call's arguments on lines of their own):
a value handed to a function that takes it by reference is not seen.

    check-test-globals.py           fails and lists every hand-written value
    check-test-globals.py --count   prints the count per value and per file
Exits 1 and says where when a rule is broken.
"""
import collections
import glob
import os
import re
import sys

# The one reading of what is code, shared with the other checks; no compiled
# copy of it is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cppcode  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROGRAM = ['core', 'shell', 'widgets', 'sensor', 'buttons', 'macro', 'lighting', 'settings', 'advanced', 'platform']
MARKER = "// written: the test's subject"

EXTERN = re.compile(r'^\s*extern\s+(?!const\b)(?!"C")[\w:<>,\s*&]+?\b(\w+)\s*(?:\[[^\]]*\]\s*)*;', re.M)
# The accessors of core/device/DeviceGlobals.h that change the records.
ACCESSOR = re.compile(r'^\s*[\w:<>]+\s+((?:Set|Update|Clear|Append|Replace)\w+)\s*\(', re.M)
# What changes a value: an assignment, an increment, a stream-in, a changing call.
CHANGE = (r'(?:\s*\[[^\]]*\])*\s*(?:(?:[-+*/|&^]|<<|>>)?=(?!=)|\+\+|--|<<)'
          r'|\s*\.\s*(?:store|exchange|fetch_\w+|clear|Clear|append|prepend|push_back|push_front|insert|'
          r'remove\w*|replace|fill|swap|reset|AddLanguage)\s*\(')
# A value handed to a call that writes it: std::exchange's first argument,
# either argument of a swap (a member swap's too).
EXCHANGED = r'(?<![\w.>])(?:std::)?exchange\s*\(\s*'
SWAPPED = r'\b(?:std::)?(?:swap|qSwap)\s*\((?:[^,;()]*,)?\s*'
# A reference that is no const one bound to a value (or a part of it), through
# which the value is written under another name: a declaration, a loop over
# its elements, a lambda's capture. The declaration's type is checked for
# const apart (non_const_alias); one bound to what std::as_const gives is a
# const one whatever it is declared as (auto & deduces the const).
ALIAS = (r'(?:(?<=[\w>])\s*&|\bauto\s*&&|(?<=[\[,])\s*&)\s*(?P<alias>\w+)\s*(?:=(?!=)|\(|\{|:(?!:))\s*'
         r'(?P<alias_as_const>(?:std::)?as_const\s*\(\s*)?')
# A value's address taken (into a pointer, a table of them, a call's
# argument; also at the start of a line that goes on a list): the pointer
# writes it under another name. A pointer to a const value is checked for
# apart (non_const_alias); so is the address of what a const accessor gives
# or std::as_const. An address only compared (after or before == or !=)
# writes nothing.
ADDRESS = (r'(?:(?<=[({,?:])|(?<![=!<>]=)(?<==)|^)\s*&(?!&)\s*'
           r'(?P<address_as_const>(?:std::)?as_const\s*\(\s*)?')
CONST_ACCESSOR = r'(?!\s*\.\s*(?:at|constFirst|constLast|constData)\s*\()'
COMPARED = r'(?!\s*[!=]=)'
# Where the declaration of an alias starts: after a statement, a brace, an
# opening bracket or a loop's parenthesis.
DECLARATION_START = re.compile(r'.*[;{}(\[]')
# A pointer's declarator with the opening of its initialiser (=, ( or {,
# = { for a table): the declaration goes on before it.
POINTER_INITIALISED = re.compile(r'\*\s*(?:const\s*)?\w+\s*(?:\[[^\]]*\]\s*)*(?:=\s*\{?|\(|\{)\s*$')
# The name a pointer's declaration ends with, before its initialiser.
POINTER_NAME = re.compile(r'(\w+)\s*(?:\[[^\]]*\]\s*)*(?:=|\(|\{)\s*$')
# A const_cast of a name (a value, or a const alias of one), also inside
# calls in its argument (std::as_const) and by its address or through a
# pointer: what it gives writes the value.
CONST_CAST = r'\bconst_cast\s*<[^;]*?>\s*\((?:[^;()]*\()*\s*[&*]?\s*(?:\w+::)*(?P<cast>%s)\b'
# A line that goes on: it ends in an open call or a '=', or in a ',' inside
# a call's arguments (not in a row of a table).
ENDS_OPEN = re.compile(r'[(=]\s*$')
ENDS_WITH_COMMA = re.compile(r',\s*$')


def read(path):
    with open(path, encoding='utf-8') as source:
        return source.read()


def program_values(root):
    """The names of the program-wide values and of the accessors that change them."""
    values = set()
    for folder in PROGRAM:
        # core's headers lie in its concern folders.
        pattern = os.path.join(root, folder, '**', '*.h') if folder == 'core' else os.path.join(root, folder, '*.h')
        for header in glob.glob(pattern, recursive=True):
            values.update(EXTERN.findall(cppcode.code(read(header))))
    accessors = set()
    globals_header = os.path.join(root, 'core', 'device', 'DeviceGlobals.h')
    if os.path.exists(globals_header):
        accessors.update(ACCESSOR.findall(cppcode.code(read(globals_header))))
    return values, accessors


def writes_pattern(values, accessors):
    alternatives = []
    if values:
        names = '|'.join(sorted(values, key=len, reverse=True))
        # A value by its name, or a namespace's (ScreenClock::screenVendorId);
        # not a member of something else, nor a declaration of a local.
        alternatives.append(r'(?<![\w.>])(?:\w+::)*(?P<value>%s)\b(?=%s)' % (names, CHANGE))
        alternatives.append(r'%s(?:\w+::)*(?P<exchanged>%s)\b' % (EXCHANGED, names))
        alternatives.append(r'%s(?:\w+::)*(?P<swapped>%s)\b' % (SWAPPED, names))
        alternatives.append(r'%s(?:\w+::)*(?P<aliased>%s)\b' % (ALIAS, names))
        alternatives.append(r'%s(?:\w+::)*(?P<pointed>%s)\b%s%s' % (ADDRESS, names, CONST_ACCESSOR, COMPARED))
        alternatives.append(CONST_CAST % names)
    if accessors:
        names = '|'.join(sorted(accessors, key=len, reverse=True))
        alternatives.append(r'(?<![\w.>:])(?P<accessor>%s)\s*\(' % names)
    alternatives.append(r'UiState::Instance\(\)\s*\.\s*(?P<uistate>Set\w+)\s*\(')
    return re.compile('|'.join(alternatives))


# The groups of a match that name the value written.
VALUE_GROUPS = ('value', 'exchanged', 'swapped', 'aliased', 'pointed', 'cast', 'accessor', 'uistate')


def written_name(match):
    groups = match.groupdict()
    return next(groups[key] for key in VALUE_GROUPS if groups.get(key))


def non_const_alias(code, match):
    """Whether a reference or pointer match gives write access: it is bound
    to no std::as_const, and the declaration before it names no const
    (before the '*' of a pointer; its initialiser braced or not)."""
    if match.group('alias_as_const') or match.group('address_as_const'):
        return False
    before = code[:match.start()]
    if match.group('pointed'):
        initialised = POINTER_INITIALISED.search(before)
        if initialised:
            before = before[:initialised.start() + 1]
    start = DECLARATION_START.match(before)
    declaration = before[start.end():] if start else before
    if match.group('pointed'):
        declaration = declaration.split('*')[0] if '*' in declaration else ''
    return not re.search(r'\bconst\b', declaration)


def alias_name(code, match):
    """The name a reference or pointer match declares, or None."""
    if match.groupdict().get('aliased'):
        return match.group('alias')
    declared = POINTER_NAME.search(code[:match.start()])
    return declared.group(1) if declared else None


def goes_on(joined):
    """Whether the code joined so far goes on to the next line."""
    return bool(ENDS_OPEN.search(joined)) or (bool(ENDS_WITH_COMMA.search(joined))
                                               and joined.count('(') > joined.count(')'))


def statements(text):
    """(first line number, lines, code) of the text's lines, a line that goes
    on joined with the next; the code is what cppcode.code() leaves of them."""
    joined, first, lines = '', None, []
    for number, (line, code) in enumerate(zip(text.split('\n'), cppcode.code(text).split('\n')), 1):
        joined = joined + ' ' + code.strip() if lines else code
        first = first if lines else number
        lines.append(line)
        if not goes_on(joined):
            yield first, lines, joined
            joined, lines = '', []
    if lines:
        yield first, lines, joined


def hand_writes(root, tests=None):
    """(path, line number, name, line) of every write a test makes itself."""
    values, accessors = program_values(root)
    pattern = writes_pattern(values, accessors)
    found = []
    for path in sorted(tests if tests is not None else glob.glob(os.path.join(root, 'tests', 'tst_*.cpp'))):
        # The const references and pointers to a value the file declares:
        # their name, and the value they stand for.
        const_aliases = {}
        for number, lines, code in statements(read(path)):
            if any(MARKER in line for line in lines):
                continue
            for match in pattern.finditer(code):
                name = written_name(match)
                if (match.groupdict().get('aliased') or match.groupdict().get('pointed')) \
                        and not non_const_alias(code, match):
                    alias = alias_name(code, match)
                    if alias:
                        const_aliases[alias] = name
                    continue
                found.append((os.path.relpath(path, root), number, name, lines[0].strip()))
            if const_aliases:
                cast = re.compile(CONST_CAST % '|'.join(sorted(const_aliases, key=len, reverse=True)))
                for match in cast.finditer(code):
                    found.append((os.path.relpath(path, root), number, const_aliases[match.group('cast')],
                                  lines[0].strip()))
    return found


def main(argv):
    found = hand_writes(ROOT)
    if '--count' in argv:
        by_name = collections.Counter(name for _, _, name, _ in found)
        by_file = collections.Counter(path for path, _, _, _ in found)
        print('%d writes in %d files' % (len(found), len(by_file)))
        for name, count in by_name.most_common():
            print('%5d  %s' % (count, name))
        for path, count in by_file.most_common():
            print('%5d  %s' % (count, path))
        return 0
    for path, number, name, line in found:
        print('%s:%d: %s written by hand: %s' % (path, number, name, line))
    if found:
        print('test globals: set a program-wide value up through the test support (its owner\'s set-up, '
              'a ScopedFlag or ScopedValue); mark a write that is the test\'s subject with "%s"' % MARKER)
        return 1
    print('test globals: no test writes a program-wide value by hand')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
