#!/usr/bin/env python3
"""Checks the program's include structure and its roads to the device library.

- folders: the graph drawn from the includes between the program's folders
  has no cycle, and a page folder includes no frame (shell/) file and no
  file of another page folder: what two pages share lives in the kit
  (widgets/) or in core. A designer form's custom widgets count as
  includes of the file that includes the form's ui_<name>.h;
- units: no include cycle between units (a header and its source file
  together; platform/hidusb included);
- core's files lie in its concern folders, those core/CMakeLists.txt lists
  in CORE_FOLDERS and compiles (a file elsewhere in core/ is compiled by
  nothing); the list is core's layers, lowest first, and a core file
  includes files of its own folder and of the folders listed before it
  only;
- core's Qt includes are QtCore headers, those of the folder given with
  --qtcore (CMake passes Qt5::Core's): core links Qt5::Core only, but Qt's
  include root lies on its path, so another module's header (<QtGui/QColor>,
  <QtWidgets/QWidget>, or a bare <QColor>) would compile, and a use of it
  that needs no library would link;
- includes name their folder from the source root ("core/device/PostMsg.h",
  not "PostMsg.h" nor "../device/PostMsg.h" nor
  "core/files/../device/PostMsg.h"), but
  those the rule leaves bare: the device library's own files inside
  platform/hidusb, the tests' includes of the helpers of tests/support
  (whose folder is on their include path), and generated files (a form's
  ui_<name>.h, a test's <name>.moc);
- HIDUsbControl.h is included only by tests and by the library itself;
- the GUI folders call the device library only where a dialog must
  (the pairing calls listed below);
- the program traces only through its logging categories (qCDebug with
  core/base/TraceCategories.h), which are silent unless the logging rules turn
  them on: no uncategorised qDebug or qInfo outside the device library;
- an include in angle brackets of the program's own files
  (<core/macros/MacroSync.h>) is held to the rules of the quoted one; Qt's
  and the system's are not the program's;
- the rules read code (scripts/cppcode.py): a comment, a literal or an
  #if 0 group that names a trace, a library call or an include breaks none,
  nor does a name or a function it holds count;
- batches: every library compiles its sources in batches (CMake's unity
  build, one translation unit per batch), so a name a source defines at
  file scope (anonymous namespaces included) or a macro it leaves defined
  must be unique among the sources of its library; and no CMake file sets
  the batch size, so that -DCMAKE_UNITY_BUILD_BATCH_SIZE=0 puts each library
  in one batch, where a repeated name cannot hide.
- functions: no function of the frame, the kit or a page (a .cpp or .h of
  shell/, widgets/ or a page folder) spans 80 lines or more, from the first
  line of its head to its closing brace; what its body holds, lambdas
  included, counts to it. A lambda outside any function (a variable at
  namespace or class scope initialised with one, one passed to a call there)
  counts on its own, from its capture list to its closing brace.
Exits 1 and says why when a rule is broken.

    check-structure.py --qtcore <the QtCore header folder>
"""
import argparse
import os
import re
import sys

# The one reading of what is code, shared with the other checks; no compiled
# copy of it is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cppcode  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROGRAM = ['app', 'shell', 'widgets', 'sensor', 'buttons', 'macro', 'lighting', 'settings', 'advanced',
           'core', 'platform']
PAGES = ['sensor', 'buttons', 'macro', 'lighting', 'settings', 'advanced']
GUI = ['shell', 'widgets'] + PAGES
# The library calls the dialogs make themselves: pairing.
ALLOWED_CALLS = {
    'shell/Match.cpp': {'UsbServerC_Start', 'UsbServer_EnterDonglePairOnlyCid', 'UsbServer_ReadDonglePairStatus'},
}
# An include, quoted or in angle brackets: (quoted target, angled target).
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)', re.M)
# A Qt header: a module's folder or module header (QtCore/..., QtGui), a
# class header (QString) or a lower-case one (qglobal.h).
QT_HEADER = re.compile(r'^(?:Qt\w*(?:/.+)?|Q\w+|q\w+\.h)$')
FORM = re.compile(r'^ui_(\w+)\.h$')
# Files the build generates, included bare by design: a designer form's
# header, a test's moc output.
GENERATED = re.compile(r'^(?:ui_\w+\.h|\w+\.moc|moc_\w+\.cpp)$')
FORM_HEADER = re.compile(r'<header>([^<]+)</header>')
UNCATEGORISED_TRACE = re.compile(r'\bq(?:Debug|Info)\s*\(')
# Every function of platform/hidusb/HIDUsb.h: by prefix, and the hot-plug
# calls, the image calls and the report decoders by name.
LIBRARY_CALL = re.compile(r'\b((?:UsbServerC?|UsbFinderC?|UsbUpgradeC?)_\w+|StartUsbChanged|StopUsbChanged|'
                          r'ProtocolData\w+|BufferToDPILed|BufferToLedBar|GetDeviceBatteryStatus|'
                          r'GetDeviceStatusChanged)\s*\(')

# The libraries that batch their sources, with the folders whose own .cpp
# files (not those of subfolders) they compile, as the CMake files glob them;
# core's are its concern folders (core_folders). The two test support
# libraries count as one: stricter than needed.
BATCHED_LIBRARIES = {
    'HIDUsb': ['platform/hidusb'],
    'veltrane_platform': ['platform'],
    'veltrane_core': ['core/<concern>'],
    'veltrane_gui': GUI,
    'picgen_drawing': ['tools/picgen'],
    'the test support libraries': ['tests/support'],
}
CORE_FOLDERS = re.compile(r'^\s*set\(\s*CORE_FOLDERS\s+([^)]*)\)', re.M)
# Sources of those folders that are not batched: the picture generator's
# main, and the thread checker's suppressions (kept out of the batches).
UNBATCHED = {'tools/picgen/main.cpp', 'tests/support/TsanSuppressions.cpp'}
BATCH_SIZE = re.compile(r'UNITY_BUILD_BATCH_SIZE')


def read(path):
    with open(path, encoding='utf-8') as source:
        return source.read()


# --- File-scope names ------------------------------------------------------
# A small tokenizer and a scan of the declarations at namespace scope; class
# and function bodies and initialisers are skipped whole. It reads our own
# code, not any C++: what it misses, the one-batch build
# (-DCMAKE_UNITY_BUILD_BATCH_SIZE=0) still finds.

TOKEN = re.compile(cppcode.LITERAL_OR_COMMENT + r'''
  | (?P<pp>^[ \t]*\#(?:\\\n|[^\n])*)''' + cppcode.NAME_OR_NUMBER + r'''
  | (?P<op>::|->|\S)
''', re.X | re.S | re.M)
DEFINE = re.compile(r'^\s*#\s*define\s+(\w+)')
UNDEF = re.compile(r'^\s*#\s*undef\s+(\w+)')
# A macro call standing as a statement of its own, often with no ';'.
MACRO_CALL = re.compile(r'^[A-Z][A-Z0-9]*_[A-Z0-9_]*$')
# Macros that define a name: which argument names it.
NAMING_MACROS = {'Q_LOGGING_CATEGORY': 0, 'Q_GLOBAL_STATIC': 1, 'Q_GLOBAL_STATIC_WITH_ARGS': 1}
CLASS_KEYS = {'class', 'struct', 'union', 'enum'}
SPECIFIERS = {'static', 'inline', 'constexpr', 'const', 'thread_local', 'volatile', 'mutable', 'extern'}
INTERNAL = {'static', 'const', 'constexpr'}
# Declarations that define no name of the file's own.
SKIPPED_STARTS = {'static_assert', 'extern', 'friend', 'template'}
# What stands in a statement for a skipped initialiser or class body.
INIT, BODY = ('init', '{}'), ('body', '{}')


def lex(text, lines=None):
    """The code's tokens as (kind, text), kind 'id', 'str', 'num' or 'op',
    and the macros the file leaves defined; the line of each token is
    appended to lines when given. What is no code (cppcode.code) gives none."""
    found, macros = [], set()
    line, counted = 1, 0
    text = cppcode.code(text)
    for match in TOKEN.finditer(text):
        kind = match.lastgroup
        if kind == 'comment':
            continue
        if kind == 'pp':
            defined, undefined = DEFINE.match(match.group()), UNDEF.match(match.group())
            if defined:
                macros.add(defined.group(1))
            elif undefined:
                macros.discard(undefined.group(1))
            continue
        found.append(('str' if kind in ('raw', 'delim', 'str', 'chr') else kind, match.group()))
        if lines is not None:
            line += text.count('\n', counted, match.start())
            counted = match.start()
            lines.append(line)
    return found, macros


def is_op(token, *values):
    return token[0] == 'op' and token[1] in values


def past_closing(toks, start):
    """The index just past the bracket that closes the one at toks[start]."""
    opening = toks[start][1]
    close = {'(': ')', '{': '}', '[': ']', '<': '>'}[opening]
    depth = 0
    for index in range(start, len(toks)):
        if is_op(toks[index], opening):
            depth += 1
        elif is_op(toks[index], close):
            depth -= 1
            if depth == 0:
                return index + 1
    return len(toks)


def top_level(stmt):
    """The indices of stmt outside any (), [] or template <> brackets, the
    opening brackets of the outermost ones included."""
    depth = angle = 0
    for index, token in enumerate(stmt):
        if is_op(token, '(', '['):
            if depth == 0 and angle == 0:
                yield index
            depth += 1
        elif is_op(token, ')', ']'):
            depth -= 1
        elif is_op(token, '<') and index and stmt[index - 1][0] == 'id' and stmt[index - 1][1] != 'operator':
            angle += 1
        elif is_op(token, '>') and angle:
            angle -= 1
        elif depth == 0 and angle == 0:
            yield index


def first_top(stmt, *values):
    """The index of the first of values outside brackets (an operator's own
    symbol aside), or None."""
    for index in top_level(stmt):
        if is_op(stmt[index], *values) and not (index and stmt[index - 1] == ('id', 'operator')):
            return index
    return None


def stripped(stmt):
    """stmt without attributes, template headers and alignas()."""
    out, index = [], 0
    while index < len(stmt):
        token, following = stmt[index], stmt[index + 1] if index + 1 < len(stmt) else ('', '')
        if is_op(token, '[') and is_op(following, '['):
            index = past_closing(stmt, index)
        elif token == ('id', 'template') and is_op(following, '<'):
            index = past_closing(stmt, index + 1)
        elif token[1] in ('alignas', '__attribute__') and is_op(following, '('):
            index = past_closing(stmt, index + 1)
        else:
            out.append(token)
            index += 1
    return out


def unspecified(stmt):
    return [t for t in stmt if t[0] != 'id' or t[1] not in SPECIFIERS]


def kind_of_brace(stmt):
    """What a brace after stmt opens: 'namespace', 'extern', 'type',
    'function' or 'init' (an initialiser, a lambda, a member's initialiser
    in a constructor's head)."""
    if stmt and stmt[0] == ('id', 'namespace'):
        return 'namespace'
    if len(stmt) == 2 and stmt[0] == ('id', 'extern') and stmt[1][0] == 'str':
        return 'extern'
    head = unspecified(stmt)
    assign, call = first_top(stmt, '='), first_top(stmt, '(')
    if head and head[0][0] == 'id' and head[0][1] in CLASS_KEYS and assign is None and call is None:
        return 'type'
    if call is not None and (assign is None or assign > call):
        initialisers = any(is_op(t, ':') for t in stmt[past_closing(stmt, call):])
        if initialisers and (stmt[-1][0] == 'id' or is_op(stmt[-1], '>')):
            return 'init'  # a member's braced initialiser in a constructor's head
        return 'function'
    return 'init'


def macro_statement_end(toks, index):
    """The index past a macro call that stands as a statement at toks[index]
    (and past its ';', if any), or None when none stands there."""
    token = toks[index]
    if token[0] != 'id' or not MACRO_CALL.match(token[1]) or index + 1 >= len(toks) \
            or not is_op(toks[index + 1], '('):
        return None
    end = past_closing(toks, index + 1)
    return end + (1 if end < len(toks) and is_op(toks[end], ';') else 0)


def declared_name(stmt, stop):
    """The unqualified name just before stmt[stop] (or the end), or None."""
    if stop is None:
        stop = len(stmt)
    while stop and stmt[stop - 1] in (INIT, BODY):
        stop -= 1
    if stop == 0 or stmt[stop - 1][0] != 'id' or stmt[stop - 1][1] in SPECIFIERS:
        return None
    if stop >= 2 and (is_op(stmt[stop - 2], '::') or stmt[stop - 2] == ('id', 'operator')):
        return None
    return stmt[stop - 1][1]


def type_name(stmt):
    """The name a class or enum head defines (None if unnamed), and whether
    it is an unscoped enum, whose enumerators are file-scope names too."""
    head = unspecified(stmt)
    rest = head[1:]
    scoped = head[0][1] == 'enum' and rest and rest[0][1] in ('class', 'struct')
    if scoped:
        rest = rest[1:]
    end = next((i for i, t in enumerate(rest) if is_op(t, ':')), len(rest))
    ids = [t[1] for t in rest[:end] if t[0] == 'id' and t[1] != 'final']
    return (ids[-1] if ids else None), head[0][1] == 'enum' and not scoped


def enumerators(body):
    names, expected, depth = [], True, 0
    for token in body:
        if is_op(token, '(', '{', '['):
            depth += 1
        elif is_op(token, ')', '}', ']'):
            depth -= 1
        elif depth == 0 and is_op(token, ','):
            expected = True
        elif expected and depth == 0 and token[0] == 'id':
            names.append(token[1])
            expected = False
    return names


def declaration_names(stmt, internal):
    """The names a declaration ending in ';' defines; internal(tokens) says
    whether a declaration of those tokens has internal linkage."""
    stmt = stripped(stmt)
    if not stmt or stmt[0][0] != 'id' or stmt[0][1] in SKIPPED_STARTS:
        return []
    first = stmt[0][1]
    if first in ('using', 'namespace'):
        # An alias; neither a using-directive nor a using-declaration
        # defines a name.
        return [stmt[1][1]] if len(stmt) > 2 and stmt[1][0] == 'id' and is_op(stmt[2], '=') else []
    if first == 'typedef':
        for index in range(len(stmt) - 2):
            if is_op(stmt[index], '(') and is_op(stmt[index + 1], '*', '&') and stmt[index + 2][0] == 'id':
                return [stmt[index + 2][1]]
        name = declared_name(stmt, first_top(stmt, '['))
        return [name] if name else []
    if BODY in stmt:
        after = unspecified(stmt[stmt.index(BODY) + 1:])
        return [after[0][1]] if after and after[0][0] == 'id' else []
    head = unspecified(stmt)
    if head and head[0][1] in CLASS_KEYS:
        return []  # a forward declaration
    segments, start = [], 0
    for index in top_level(stmt):
        if is_op(stmt[index], ','):
            segments.append(stmt[start:index])
            start = index + 1
    segments.append(stmt[start:])
    names = []
    for number, segment in enumerate(segments):
        stop = first_top(segment, '=', '[', '(')
        if number == 0 and stop is not None and is_op(segment[stop], '(') and not internal(segment[:stop]):
            return []  # a function the library declares for all its files
        if stop is None and INIT in segment:
            stop = segment.index(INIT)
        name = declared_name(segment, stop)
        if name:
            names.append(name)
    return names


def naming_macro_name(macro, arguments):
    parts, current = [], []
    for token in arguments:
        if is_op(token, ','):
            parts.append(current)
            current = []
        else:
            current.append(token)
    parts.append(current)
    wanted = NAMING_MACROS[macro]
    if wanted < len(parts) and parts[wanted] and parts[wanted][-1][0] == 'id':
        return parts[wanted][-1][1]
    return None


def file_scope_names(text):
    """The names a source defines at namespace scope, qualified by the named
    namespaces around them (an anonymous one adds nothing), and the macros
    it leaves defined as '#define NAME'. Functions count only with internal
    linkage (static or in an anonymous namespace): two definitions of one
    function with external linkage already break the link."""
    toks, macros = lex(text)
    names = {'#define ' + macro for macro in macros}
    scopes, stmt, index = [], [], 0

    def qualified(name):
        return '::'.join([s for frame in scopes for s in frame if s] + [name])

    def internal(tokens):
        return any('' in frame for frame in scopes) or any(t[0] == 'id' and t[1] in INTERNAL for t in tokens)

    while index < len(toks):
        token = toks[index]
        end = None if stmt else macro_statement_end(toks, index)
        if end is not None:
            if token[1] in NAMING_MACROS:
                name = naming_macro_name(token[1], toks[index + 2:past_closing(toks, index + 1) - 1])
                if name:
                    names.add(qualified(name))
            index = end
            continue
        if is_op(token, '{'):
            clean = stripped(stmt)
            kind = kind_of_brace(clean)
            if kind in ('namespace', 'extern'):
                # A frame of the named namespaces it opens: '' for an
                # anonymous one, none for a linkage block.
                parts = [t[1] for t in clean[1:] if t[0] == 'id' and t[1] != 'inline']
                scopes.append([] if kind == 'extern' else parts or [''])
                stmt = []
                index += 1
                continue
            opening, index = index, past_closing(toks, index)
            if kind == 'type':
                name, plain_enum = type_name(clean)
                if name:
                    names.add(qualified(name))
                if plain_enum:
                    names.update(qualified(n) for n in enumerators(toks[opening + 1:index - 1]))
                stmt.append(BODY)
            elif kind == 'function':
                call = first_top(clean, '(')
                name = declared_name(clean, call)
                if name and internal(clean[:call]):
                    names.add(qualified(name))
                stmt = []
            else:
                stmt.append(INIT)
            continue
        if is_op(token, '}'):
            if scopes:
                scopes.pop()
            stmt = []
        elif is_op(token, ';'):
            names.update(qualified(n) for n in declaration_names(stmt, internal))
            stmt = []
        else:
            stmt.append(token)
        index += 1
    return names


# --- Function length -------------------------------------------------------
# A function of the frame, the kit or a page spans fewer lines than this,
# from the first line of its head to its closing brace: a longer one is
# split into named steps.
FUNCTION_LINES = 80
ACCESS = {'public', 'protected', 'private', 'signals', 'slots', 'Q_SIGNALS', 'Q_SLOTS'}


def function_name(stmt, call):
    """The function's name as its definition writes it (Class::Name)."""
    start = call
    if 'operator' in [t[1] for t in stmt[max(0, call - 4):call]]:
        start = max(i for i in range(max(0, call - 4), call) if stmt[i] == ('id', 'operator'))
    elif start and stmt[start - 1][0] == 'id':
        start -= 1
        if start and is_op(stmt[start - 1], '~'):
            start -= 1
    while start >= 2 and is_op(stmt[start - 1], '::') and stmt[start - 2][0] == 'id':
        start -= 2
    return ''.join(t[1] for t in stmt[start:call])


# What a lambda's capture list follows; a '[' after a name, a ')' or a ']'
# indexes or declares an array.
LAMBDA_FOLLOWS = {'=', '(', ',', '{', '?', ':', 'return'}


def lambda_body(toks, index, end):
    """The index of the '{' of the body of the lambda whose capture list
    opens at toks[index], or None when no lambda starts there."""
    previous = toks[index - 1][1] if index else '='
    if previous not in LAMBDA_FOLLOWS or (index + 1 < end and is_op(toks[index + 1], '[')):
        return None
    at = past_closing(toks, index)
    # Parameters, specifiers, a trailing return type, up to the body.
    while at < end and not is_op(toks[at], '{', ';', '}'):
        at = past_closing(toks, at) if is_op(toks[at], '(') else at + 1
    return at if at < end and is_op(toks[at], '{') else None


def lambda_spans(toks, lines, start, end):
    """(name, first line, line count) of each lambda between toks[start] and
    toks[end] outside any function, named by the variable it initialises;
    what it holds counts to it."""
    spans, index = [], start
    while index < end:
        body = lambda_body(toks, index, end) if is_op(toks[index], '[') else None
        if body is None:
            index += 1
            continue
        closing = past_closing(toks, body)
        stmt = stripped(toks[start:index])
        name = declared_name(stmt, first_top(stmt, '=', '[', '(', '{'))
        spans.append(('%s (a lambda)' % (name or 'unnamed'), lines[index], lines[closing - 1] - lines[index] + 1))
        index = closing
    return spans


def function_spans(text):
    """(name, first line, line count) of each function the text defines at
    namespace or class scope, and of each lambda there outside a function;
    what a body holds (lambdas, local classes) counts to the function around
    it."""
    lines = []
    toks, _ = lex(text, lines)
    spans, stmt, first, start, index = [], [], None, 0, 0
    while index < len(toks):
        token = toks[index]
        end = None if stmt else macro_statement_end(toks, index)
        if end is not None:
            index = end
            start = index
            continue
        if is_op(token, '{'):
            clean = stripped(stmt)
            kind = kind_of_brace(clean)
            if kind in ('namespace', 'extern', 'type'):
                # Scopes whose functions are counted one by one.
                stmt, first = [], None
                index += 1
                start = index
                continue
            index = past_closing(toks, index)
            if kind == 'function':
                call = first_top(clean, '(')
                spans.append((function_name(clean, call), first, lines[index - 1] - first + 1))
                stmt, first = [], None
                start = index
            else:
                stmt.append(INIT)
            continue
        if is_op(token, '}', ';') or (is_op(token, ':') and stmt and stmt[-1][1] in ACCESS):
            if INIT in stmt:
                spans.extend(lambda_spans(toks, lines, start, index))
            stmt, first = [], None
            start = index + 1
        else:
            if first is None:
                first = lines[index]
            stmt.append(token)
        index += 1
    return spans


def long_functions(root):
    """(source, line, name, line count) of each function of the GUI folders
    that spans FUNCTION_LINES lines or more."""
    found = []
    for folder in GUI:
        for path in sorted(sources(root, folder)):
            for name, line, count in function_spans(read(os.path.join(root, path))):
                if count >= FUNCTION_LINES:
                    found.append((path, line, name, count))
    return found


def batch_size_settings(root):
    """The CMake files that set a batch size."""
    found = []
    for base, folders, names in os.walk(root):
        folders[:] = sorted(f for f in folders if not f.startswith(('build', '.')))
        for name in sorted(names):
            if name == 'CMakeLists.txt' or name.endswith('.cmake'):
                path = os.path.join(base, name)
                text = '\n'.join(line.split('#')[0] for line in read(path).splitlines())
                if BATCH_SIZE.search(text):
                    found.append(os.path.relpath(path, root))
    return found


def repeated_names(root):
    """Each name defined at file scope by more than one source of a batched
    library: (library, name, sources)."""
    repeats = []
    for library, folders in BATCHED_LIBRARIES.items():
        defined = {}
        if folders == ['core/<concern>']:
            folders = ['core/' + concern for concern in core_folders(root)]
        for folder in folders:
            path = os.path.join(root, folder)
            if not os.path.isdir(path):
                continue
            for name in sorted(os.listdir(path)):
                source = folder + '/' + name
                if name.endswith('.cpp') and source not in UNBATCHED:
                    text = read(os.path.join(path, name))
                    for defined_name in file_scope_names(text):
                        defined.setdefault(defined_name, []).append(source)
        repeats.extend((library, name, sources) for name, sources in sorted(defined.items()) if len(sources) > 1)
    return repeats


# --- Includes and calls ----------------------------------------------------

def sources(root, folder):
    for base, _, names in os.walk(os.path.join(root, folder)):
        for name in names:
            if name.endswith(('.h', '.cpp')):
                yield os.path.relpath(os.path.join(base, name), root)


def core_folders(root):
    """core's concern folders, as core/CMakeLists.txt lists them."""
    path = os.path.join(root, 'core', 'CMakeLists.txt')
    found = CORE_FOLDERS.search(read(path)) if os.path.exists(path) else None
    return found.group(1).split() if found else []


def folder_of(path):
    first = path.split('/')[0]
    return first if first in PROGRAM else None


def resolve(root, including, target):
    beside = os.path.normpath(os.path.join(os.path.dirname(including), target))
    if os.path.exists(os.path.join(root, beside)):
        return beside
    if os.path.exists(os.path.join(root, target)):
        return os.path.normpath(target)
    return None


def core_layer(path, layers):
    """The index of the core folder path lies in, in core's layer order;
    None outside core's concern folders."""
    parts = path.split('/')
    return layers.get(parts[1]) if len(parts) > 2 and parts[0] == 'core' else None


def cycles(graph):
    """The strongly connected parts of more than one node (Tarjan)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in graph.get(node, ()):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            part = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                part.append(member)
                if member == node:
                    break
            if len(part) > 1:
                found.append(sorted(part))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def find_cycle(graph):
    state, stack = {}, []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 1:
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = 2
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def bare_include_allowed(root, path, target):
    """Whether path may include target without its folder: a generated file,
    a file of the device library inside it, a test helper from a test."""
    if GENERATED.match(target) or path.startswith('platform/hidusb/'):
        return True
    return path.startswith('tests/') and os.path.exists(os.path.join(root, 'tests', 'support', target))


def own_includes(root, path, text):
    """The program's files text (of path) includes: quoted, or in angle
    brackets when the name starts with a folder of the program or of the
    tests or names a file of the tree (<core/macros/MacroSync.h> compiles as
    well as the quoted form, so the same rules hold it)."""
    for quoted, angled in INCLUDE.findall(text):
        if quoted:
            yield quoted
        elif angled.split('/')[0] in PROGRAM + ['tests'] or resolve(root, path, angled):
            yield angled


def includes(root, path, text):
    """The files text (of path) includes by name, the custom widgets of the
    designer forms it includes among them."""
    for target in own_includes(root, path, text):
        yield target
        form = FORM.match(target)
        if form and os.path.exists(os.path.join(root, 'forms', form.group(1) + '.ui')):
            yield from FORM_HEADER.findall(read(os.path.join(root, 'forms', form.group(1) + '.ui')))


def is_qtcore_header(target, qtcore):
    """Whether target names a header of the QtCore folder qtcore, bare or
    under its module's name (<QString>, <QtCore/QString>, <QtCore>)."""
    name = target[len('QtCore/'):] if target.startswith('QtCore/') else target
    return '..' not in name.split('/') and os.path.isfile(os.path.join(qtcore, name))


def foreign_qt_includes(root, path, text, qtcore):
    """The Qt headers text (of path) includes that are not QtCore's."""
    for target in (quoted or angled for quoted, angled in INCLUDE.findall(text)):
        if QT_HEADER.match(target) and not resolve(root, path, target) and not is_qtcore_header(target, qtcore):
            yield target


def check(root, qtcore):
    """The folder graph and the broken rules of the tree at root; qtcore is
    the QtCore header folder."""
    problems = []
    files, folders = {}, {}
    core_paths = {'core/' + concern for concern in core_folders(root)}
    layers = {concern: index for index, concern in enumerate(core_folders(root))}
    for folder in PROGRAM + ['tests']:
        for path in sorted(sources(root, folder)):
            # Code only: a comment, a literal or an #if 0 group that names a
            # trace, a call or an include breaks no rule.
            text = cppcode.code(read(os.path.join(root, path)))
            targets = set()
            if path.startswith('core/') and os.path.dirname(path) not in core_paths:
                problems.append('%s lies outside the concern folders of core/CMakeLists.txt' % path)
            if path.startswith('core/'):
                for target in foreign_qt_includes(root, path, text, qtcore):
                    problems.append('%s includes %s, which is no QtCore header (core builds on Qt5::Core only)'
                                    % (path, target))
            for target in own_includes(root, path, text):
                if '/' not in target and not bare_include_allowed(root, path, target):
                    problems.append('%s includes %s without its folder' % (path, target))
                elif target.startswith('.'):
                    problems.append('%s includes %s by a path from its own folder' % (path, target))
                elif os.path.normpath(target) != target:
                    problems.append('%s includes %s by a path that does not name its folder plainly' % (path, target))
            for target in includes(root, path, text):
                if target.endswith('HIDUsbControl.h') and not path.startswith(('tests/', 'platform/hidusb/')):
                    problems.append('%s includes HIDUsbControl.h' % path)
                found = resolve(root, path, target)
                if found:
                    targets.add(found)
            if folder == 'tests':
                continue
            mine_layer = core_layer(path, layers)
            for target in sorted(targets):
                theirs_layer = core_layer(target, layers)
                if None not in (mine_layer, theirs_layer) and theirs_layer > mine_layer:
                    problems.append('%s includes %s: core/%s is a layer above core/%s (core/CMakeLists.txt lists '
                                    'the layers lowest first)' % (path, target, target.split('/')[1],
                                                                  path.split('/')[1]))
            unit = os.path.splitext(path)[0]
            files.setdefault(unit, set()).update(
                os.path.splitext(t)[0] for t in targets if os.path.splitext(t)[0] != unit)
            mine = folder_of(path)
            for target in targets:
                theirs = folder_of(target)
                if theirs and theirs != mine:
                    folders.setdefault(mine, set()).add(theirs)
                    if mine in PAGES and theirs == 'shell':
                        problems.append('page file %s includes frame file %s' % (path, target))
                    elif mine in PAGES and theirs in PAGES:
                        problems.append('page file %s includes page file %s' % (path, target))
            if not path.startswith('platform/hidusb/'):
                for trace in UNCATEGORISED_TRACE.finditer(text):
                    problems.append('%s:%d: traces with an uncategorised qDebug or qInfo'
                                    % (path, cppcode.line_of(text, trace.start())))
            if mine in GUI and path.endswith('.cpp'):
                allowed = ALLOWED_CALLS.get(path, set())
                for call in LIBRARY_CALL.finditer(text):
                    if call.group(1) not in allowed:
                        problems.append('%s:%d: calls the device library: %s'
                                        % (path, cppcode.line_of(text, call.start()), call.group(1)))
    cycle = find_cycle(folders)
    if cycle:
        problems.append('folder include cycle: ' + ' -> '.join(cycle))
    for part in cycles(files):
        problems.append('unit include cycle among: ' + ' '.join(part))
    for path in batch_size_settings(root):
        problems.append('%s sets the batch size: a build with all of a library in one batch must stay possible'
                        % path)
    for library, name, defining in repeated_names(root):
        problems.append('%s: %s is defined at file scope in %s (one batch would hold them both)'
                        % (library, name, ' and '.join(defining)))
    for path, line, name, count in long_functions(root):
        problems.append('%s:%d: %s spans %d lines: split it into steps of fewer than %d'
                        % (path, line, name, count, FUNCTION_LINES))
    return folders, problems


def main():
    parser = argparse.ArgumentParser(description='Checks the include structure of the program.')
    parser.add_argument('--qtcore', required=True, help="the QtCore header folder (Qt5::Core's, CMake passes it)")
    qtcore = parser.parse_args().qtcore
    if not os.path.isfile(os.path.join(qtcore, 'QtCore')):
        print('structure: %s is no QtCore header folder (it holds no QtCore module header)' % qtcore)
        return 1
    folders, problems = check(ROOT, qtcore)
    for folder in sorted(folders):
        print('%-9s -> %s' % (folder, ' '.join(sorted(folders[folder]))))
    for problem in problems:
        print('BROKEN: ' + problem)
    print('structure: %s' % ('broken' if problems else 'no folder or unit include cycle; pages include no frame '
                                                  'or other page; core files in its concern folders, '
                                                  'its layers including downwards and no Qt header '
                                                  'but QtCore\'s; '
                                                  'includes name their folder; '
                                                  'library calls as listed; traces categorised; '
                                                  'file-scope names unique per library; batch size left open; '
                                                  'GUI functions under %d lines' % FUNCTION_LINES))
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
