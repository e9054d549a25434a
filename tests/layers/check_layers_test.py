#!/usr/bin/env python3
"""The layering checker on small trees, each breaking one rule."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'check_layers.py')

# A model library (store) below a UI library (screen) and a view above both.
CMAKE = '''
set(NIVRA_MODEL_LIBRARIES base store)
nivra_add_library(base ZLIB::ZLIB)
nivra_add_library(store base)
nivra_add_library(screen base ${CURSES_LIBRARIES})
nivra_add_library(view store
  screen)
'''
SOURCES = {
    'base/Base.h': '#pragma once\n#include <string>\n',
    'store/Store.cpp': '#include "store/Store.h"\n#include "base/Base.h"\n',
    'store/Store.h': '#pragma once\n',
    'screen/sub/Screen.h': '#pragma once\n#include "base/Base.h"\n',
    'view/View.cpp': '#include "store/Store.h"\n  #  include "screen/sub/Screen.h"\n#include "Local.h"\n',
}


def run(cmake=CMAKE, sources=SOURCES):
    with tempfile.TemporaryDirectory() as top:
        with open(os.path.join(top, 'CMakeLists.txt'), 'w') as fh:
            fh.write(cmake)
        for rel, text in sources.items():
            path = os.path.join(top, 'src', rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w') as fh:
                fh.write(text)
        done = subprocess.run([sys.executable, CHECKER, top], capture_output=True, text=True)
        return done.returncode, done.stdout.splitlines()


def changed(**files):
    out = dict(SOURCES)
    out.update(files)
    return out


class CheckLayersTest(unittest.TestCase):
    def test_a_tree_that_follows_its_declarations_passes(self):
        code, lines = run()
        self.assertEqual(code, 0, lines)

    def test_each_broken_rule_is_named(self):
        cases = [
            # A model library including a UI header it does not declare.
            ('model includes UI', CMAKE, changed(**{'store/Store.cpp': '#include "screen/sub/Screen.h"\n#include "base/Base.h"\n'}),
             ['store: store/Store.cpp includes screen/, which store does not declare']),
            # The include root is src/, so these name the same header.
            ('model includes UI in angle brackets', CMAKE, changed(**{'store/Store.cpp': '#include <screen/sub/Screen.h>\n#include "base/Base.h"\n'}),
             ['store: store/Store.cpp includes screen/, which store does not declare']),
            ('model includes UI by a relative path', CMAKE, changed(**{'store/Store.cpp': '#include "../screen/sub/Screen.h"\n#include "base/Base.h"\n'}),
             ['store: store/Store.cpp includes screen/, which store does not declare']),
            # Declaring the UI makes the include legal but the model impure.
            ('model declares UI', CMAKE.replace('nivra_add_library(store base)', 'nivra_add_library(store base screen)'),
             changed(**{'store/Store.h': '#pragma once\n#include "screen/sub/Screen.h"\n'}),
             ['store: a model library, reaches the UI library screen']),
            # Through another library, too.
            ('model reaches UI below', CMAKE.replace('nivra_add_library(base ZLIB::ZLIB)', 'nivra_add_library(base ZLIB::ZLIB screen)')
             .replace('nivra_add_library(screen base ${CURSES_LIBRARIES})', 'nivra_add_library(screen ${CURSES_LIBRARIES})'),
             changed(**{'base/Base.h': '#include "screen/sub/Screen.h"\n', 'screen/sub/Screen.h': '#pragma once\n'}),
             ['base: a model library, reaches the UI library screen',
              'store: a model library, reaches the UI library screen']),
            ('undeclared view include', CMAKE, changed(**{'view/View.cpp': '#include "store/Store.h"\n#include "screen/sub/Screen.h"\n#include "base/Base.h"\n'}),
             ['view: view/View.cpp includes base/, which view does not declare']),
            ('unused declaration', CMAKE, changed(**{'view/View.cpp': '#include "store/Store.h"\n'}),
             ['view: declares screen but includes nothing of it']),
            ('model list names no library', CMAKE.replace('base store)', 'base store gone)'), SOURCES,
             ['gone: listed as a model library but never declared']),
        ]
        for name, cmake, sources, expected in cases:
            with self.subTest(name):
                code, lines = run(cmake, sources)
                self.assertEqual(code, 1)
                self.assertEqual(lines, expected)


if __name__ == '__main__':
    unittest.main()
