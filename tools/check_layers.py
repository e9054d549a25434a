#!/usr/bin/env python3
"""The layering of src/, checked against what CMakeLists.txt declares.

Every folder src/NAME is the library nivra_NAME, declared by a line
`nivra_add_library(NAME DEPS...)`. The rules:
  - a file of NAME may include headers of NAME itself and of the libraries
    NAME declares, nothing else, however the include is written ("dir/...",
    <dir/...> or a path relative to the file, "../dir/...");
  - a declared library that no file of NAME includes is not needed;
  - a model library (listed in `set(NIVRA_MODEL_LIBRARIES ...)`) declares
    model libraries only, so nothing below it is UI.
Usage: check_layers.py [TOP]   (TOP holds CMakeLists.txt and src/; default:
the checkout this script is in). Prints one line per fault; exit 1 if any.
       check_layers.py --no-ui PROGRAM...   a program made of model libraries
links no code of the UI layer nor curses (read with nm and ldd).
"""

import os
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)', re.M)
ADD_LIBRARY = re.compile(r'^\s*nivra_add_library\(\s*([A-Za-z0-9_]+)([^)]*)\)', re.M)
MODEL_LIST = re.compile(r'^\s*set\(\s*NIVRA_MODEL_LIBRARIES([^)]*)\)', re.M)
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc')


def read_declarations(cmake_text):
    """{library: [declared nivra libraries]} and the set of model libraries."""
    libraries = {}
    for name, rest in ADD_LIBRARY.findall(cmake_text):
        libraries[name] = rest.split()
    model = set()
    for rest in MODEL_LIST.findall(cmake_text):
        model.update(rest.split())
    # Outside libraries (ZLIB::ZLIB, ${CURSES_LIBRARIES}) are not folders.
    for name, deps in libraries.items():
        libraries[name] = [d for d in deps if d in libraries]
    return libraries, model


def library_includes(src, name):
    """{first folder of an include: first file that names it} for src/NAME."""
    seen = {}
    for root, _dirs, files in os.walk(os.path.join(src, name)):
        for f in sorted(files):
            if not f.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(root, f)
            with open(path, encoding='utf-8', errors='replace') as fh:
                for quoted, angled in INCLUDE.findall(fh.read()):
                    header = quoted or angled
                    if header.startswith(('./', '../')):
                        # src/ is the include root, so a path relative to
                        # the file names the same headers as one from src/.
                        header = os.path.relpath(os.path.normpath(os.path.join(root, header)), src)
                        if header.startswith('..'):
                            continue
                    if '/' in header:
                        seen.setdefault(header.split('/', 1)[0], os.path.relpath(path, src))
    return seen


def below(libraries, name):
    """Every library NAME reaches through its declarations."""
    out, todo = set(), list(libraries.get(name, []))
    while todo:
        d = todo.pop()
        if d not in out:
            out.add(d)
            todo.extend(libraries.get(d, []))
    return out


def check(top):
    with open(os.path.join(top, 'CMakeLists.txt'), encoding='utf-8') as fh:
        libraries, model = read_declarations(fh.read())
    src = os.path.join(top, 'src')
    faults = []
    for name in sorted(model - set(libraries)):
        faults.append(f'{name}: listed as a model library but never declared')
    for name in sorted(libraries):
        if not os.path.isdir(os.path.join(src, name)):
            faults.append(f'{name}: declared but src/{name} does not exist')
            continue
        declared = set(libraries[name])
        used = library_includes(src, name)
        for folder, where in sorted(used.items()):
            if folder == name or folder in declared:
                continue
            if folder in libraries:
                faults.append(f'{name}: {where} includes {folder}/, which {name} does not declare')
        for dep in sorted(declared - set(used)):
            faults.append(f'{name}: declares {dep} but includes nothing of it')
        if name in model:
            for dep in sorted(below(libraries, name) - model):
                faults.append(f'{name}: a model library, reaches the UI library {dep}')
    return faults


# Symbols only the UI layer or the terminal library define.
UI_SYMBOL = re.compile(r'nivra::T(View|Group|Program|Application)::|\b(initscr|newterm|wgetch|endwin)\b')


def ui_symbols(program):
    done = subprocess.run(['nm', '-C', program], capture_output=True, text=True)
    if done.returncode != 0:
        return [f'{program}: nm failed: {done.stderr.strip()}']
    found = sorted({m.group(0) for m in map(UI_SYMBOL.search, done.stdout.splitlines()) if m})
    # A UI library on the link line brings curses along as a needed library
    # even when none of its code is pulled in.
    needed = subprocess.run(['ldd', program], capture_output=True, text=True).stdout
    found += sorted({line.split()[0] for line in needed.splitlines() if 'curses' in line})
    return [f'{os.path.basename(program)}: links the UI ({", ".join(found)})'] if found else []


def main(argv):
    if len(argv) > 1 and argv[1] == '--no-ui':
        faults = [f for program in argv[2:] for f in ui_symbols(program)]
        for f in faults:
            print(f)
        if not faults:
            print('no UI in', ' '.join(os.path.basename(p) for p in argv[2:]))
        return 1 if faults else 0
    top = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    faults = check(top)
    for f in faults:
        print(f)
    if faults:
        return 1
    print('layers: every include follows the declared libraries')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
