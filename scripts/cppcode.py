"""What of a C++ source is code, as the checks of scripts/ read it.

code(text) gives the source with what the compiler never reads as code put
out of the way, every line break kept so that a line number in it is the
source's:

- comments (// and /* */) become a space;
- string and character literals, raw strings (R"d(...)d") among them, become
  "" and '': what they hold names nothing;
- a group under #if 0 (or #elif 0 after one) becomes blank lines, up to its
  #else, #elif or #endif, groups nested in it included; the branch an #else
  or another #elif opens is code.

An include's target stays as written. Names and numbers are read whole: a
name ending in R or u8 starts no literal, a digit separator (1'000) none
either. It reads our own sources, not any C++.
"""
import re

# A literal (raw string, string, character) or a comment.
LITERAL_OR_COMMENT = r'''
    (?P<raw>(?:u8|[uUL])?R"(?P<delim>[^(\s"\\]{0,16})\(.*?\)(?P=delim)")
  | (?P<str>"(?:\\.|[^"\\\n])*")
  | (?P<chr>'(?:\\.|[^'\\\n])*')
  | (?P<comment>//(?:\\\n|[^\n])*|/\*.*?\*/)
'''
NAME_OR_NUMBER = r'''
  | (?P<id>[A-Za-z_]\w*)
  | (?P<num>\.?\d(?:[\w.]|'(?=\w))*)
'''
_CODE_TEXT = re.compile(r'''
    (?P<include>\#[ \t]*include[ \t]*(?:"[^"\n]*"|<[^>\n]*>))
  | ''' + LITERAL_OR_COMMENT + NAME_OR_NUMBER, re.X | re.S | re.M)

_DIRECTIVE = re.compile(r'^\s*#\s*(\w+)\s*(.*?)\s*$')
_OPENS = {'if', 'ifdef', 'ifndef'}
_ZERO = re.compile(r'\(?\s*0\s*\)?')


def _blank(match):
    kind = match.lastgroup
    if kind in ('include', 'id', 'num'):
        return match.group()
    breaks = '\n' * match.group().count('\n')
    if kind == 'comment':
        return ' ' + breaks
    return ('\'\'' if kind == 'chr' else '""') + breaks


def _without_disabled_groups(text):
    """text with each #if 0 group blanked, lines kept; comments and literals
    are already out of it, so a directive named in them is none."""
    lines = text.split('\n')
    depth = 0  # how deep inside a disabled group, 0 outside one
    for number, line in enumerate(lines):
        directive = _DIRECTIVE.match(line)
        name, condition = directive.groups() if directive else ('', '')
        if depth == 0:
            if name == 'if' and _ZERO.fullmatch(condition):
                depth = 1
                lines[number] = ''
            continue
        if name in _OPENS:
            depth += 1
        elif name == 'endif':
            depth -= 1
        elif name in ('else', 'elif') and depth == 1 and not (name == 'elif' and _ZERO.fullmatch(condition)):
            # The other branch is code: the directive stays, the group ends.
            depth = 0
            continue
        lines[number] = ''
    return '\n'.join(lines)


def code(text):
    """text with its comments blanked, its literals emptied and its #if 0
    groups blanked, its line breaks kept; an include's target stays."""
    return _without_disabled_groups(_CODE_TEXT.sub(_blank, text))


def line_of(text, offset):
    """The line number (from 1) of an offset into text."""
    return text.count('\n', 0, offset) + 1
