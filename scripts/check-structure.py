#!/usr/bin/env python3
"""Checks the program's include structure and its roads to the device library.

- folders: the graph drawn from the includes between the program's folders
  has no cycle, and no page folder includes a frame (shell/) file;
- units: no include cycle between units (a header and its source file
  together; platform/hidusb included);
- HIDUsbControl.h is included only by tests and by the library itself;
- the GUI folders call the device library only where a dialog must
  (the pairing calls listed below);
- the program traces only through its logging categories (qCDebug with
  core/TraceCategories.h), which are silent unless the logging rules turn
  them on: no uncategorised qDebug or qInfo outside the device library.
Exits 1 and says why when a rule is broken.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROGRAM = ['app', 'shell', 'widgets', 'sensor', 'buttons', 'macro', 'lighting', 'settings', 'advanced',
           'core', 'platform']
PAGES = ['sensor', 'buttons', 'macro', 'lighting', 'settings', 'advanced']
GUI = ['shell', 'widgets'] + PAGES
# The library calls the dialogs make themselves: pairing.
ALLOWED_CALLS = {
    'shell/Match.cpp': {'UsbServerC_Start', 'UsbServer_EnterDonglePairOnlyCid', 'UsbServer_ReadDonglePairStatus',
                        'UsbFinderC_FindHidDevicesByDefaultDeviceId'},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
UNCATEGORISED_TRACE = re.compile(r'\bq(?:Debug|Info)\s*\(')
LIBRARY_CALL = re.compile(r'\b((?:UsbServerC?|UsbFinderC?|UsbUpgradeC?)_\w+|StartUsbChanged|StopUsbChanged|'
                          r'ProtocolData\w+)\s*\(')


def sources(folder):
    for base, _, names in os.walk(os.path.join(ROOT, folder)):
        for name in names:
            if name.endswith(('.h', '.cpp')):
                yield os.path.relpath(os.path.join(base, name), ROOT)


def folder_of(path):
    first = path.split('/')[0]
    return first if first in PROGRAM else None


def resolve(including, target):
    beside = os.path.normpath(os.path.join(os.path.dirname(including), target))
    if os.path.exists(os.path.join(ROOT, beside)):
        return beside
    if os.path.exists(os.path.join(ROOT, target)):
        return target
    return None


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


def main():
    problems = []
    files, folders = {}, {}
    for folder in PROGRAM + ['tests']:
        for path in sources(folder):
            text = open(os.path.join(ROOT, path), encoding='utf-8').read()
            targets = set()
            for target in INCLUDE.findall(text):
                if target.endswith('HIDUsbControl.h') and not path.startswith(('tests/', 'platform/hidusb/')):
                    problems.append('%s includes HIDUsbControl.h' % path)
                found = resolve(path, target)
                if found:
                    targets.add(found)
            if folder == 'tests':
                continue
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
            if not path.startswith('platform/hidusb/') and UNCATEGORISED_TRACE.search(text):
                problems.append('%s traces with an uncategorised qDebug or qInfo' % path)
            if mine in GUI and path.endswith('.cpp'):
                allowed = ALLOWED_CALLS.get(path, set())
                for call in sorted(set(LIBRARY_CALL.findall(text)) - allowed):
                    problems.append('%s calls the device library: %s' % (path, call))
    cycle = find_cycle(folders)
    if cycle:
        problems.append('folder include cycle: ' + ' -> '.join(cycle))
    for part in cycles(files):
        problems.append('unit include cycle among: ' + ' '.join(part))

    for folder in sorted(folders):
        print('%-9s -> %s' % (folder, ' '.join(sorted(folders[folder]))))
    for problem in problems:
        print('BROKEN: ' + problem)
    print('structure: %s' % ('broken' if problems else 'no folder or unit include cycle; library calls as listed; '
                                                  'traces categorised'))
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
