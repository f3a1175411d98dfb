#!/usr/bin/env python3
"""Puts each file's leading block of #include lines in the one order .clang-format gives
(IncludeCategories: this tree's quoted headers, <picpopup/...>, Qt's, the rest; a blank line
between groups), by running clang-format on that block only: the rest of the file is left as it
is written.
  scripts/sort_includes.py [--check] [FILE...]   (default: every C++ file git knows;
                                                   --check: list the files out of order, exit 1)"""
import os, re, subprocess, sys

INC = re.compile(r'^#include\s*[<"]')
root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

def block(lines):
    """1-based first and last line of the leading include block, or None."""
    first = next((i for i, l in enumerate(lines) if INC.match(l)), None)
    if first is None:
        return None
    last = first
    for i in range(first, len(lines)):
        if INC.match(lines[i]):
            last = i
        elif lines[i].strip() != '' and not lines[i].startswith('//'):
            break
    return first + 1, last + 1

def sorted_text(path, text):
    span = block(text.split('\n'))
    if span is None:
        return text
    out = subprocess.run(['clang-format', '--style=file', '--lines=%d:%d' % span,
                          '--assume-filename=' + path],
                         input=text, capture_output=True, text=True, cwd=root, check=True)
    return out.stdout

args = sys.argv[1:]
check = args[:1] == ['--check']
files = args[1:] if check else args
if not files:
    files = subprocess.run(['git', 'ls-files', '*.h', '*.cpp'], capture_output=True, text=True,
                           cwd=root, check=True).stdout.split()
    files = [os.path.join(root, f) for f in files]
bad = []
for path in files:
    text = open(path).read()
    new = sorted_text(path, text)
    if new != text:
        bad.append(os.path.relpath(path, root))
        if not check:
            open(path, 'w').write(new)
if check and bad:
    print('includes out of order (scripts/sort_includes.py puts them in order):\n  ' + '\n  '.join(bad))
    sys.exit(1)
