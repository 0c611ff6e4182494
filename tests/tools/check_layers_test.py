"""The layer check fails on an upward or sibling include and passes a clean tree."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "tools" / "check_layers.py"


def run_on(files):
    with tempfile.TemporaryDirectory() as top:
        src = pathlib.Path(top) / "src"
        for name, text in files.items():
            path = src / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        done = subprocess.run([sys.executable, str(SCRIPT), str(src)], capture_output=True, text=True)
        return done.returncode, done.stdout


class LayerCheck(unittest.TestCase):
    def test_downward_includes_pass(self):
        status, out = run_on({
            "io/output.h": "#pragma once\n",
            "position/position.h": '#include "io/output.h"\n#include <cstdint>\n',
            "search/root.cpp": '#include "search/root.h"\n#include "position/position.h"\n',
            "search/root.h": "#pragma once\n",
            "main.cpp": '#include "search/root.h"\n',
        })
        self.assertEqual(status, 0, out)
        self.assertIn("5 files, 0 layer violations", out)

    def test_violations_are_named(self):
        cases = [
            ("io/output.cpp", '#include "position/position.h"\n', "from a higher layer"),
            ("position/setup.cpp", '#include "search/ttable.h"\n', "from a higher layer"),
            ("eval/eval.cpp", '#include "notation/notation.h"\n', "from a sibling"),
            ("search/think.cpp", '#include "driver/console.h"\n', "from a higher layer"),
            ("driver/game.cpp", '#include "tools/perft.h"\n', "from a higher layer"),
            ("search/x.cpp", '#include "partner/partner.h"\n', "in no layer"),
            ("gui/window.cpp", "\n", "is in no layer"),
        ]
        for name, text, said in cases:
            with self.subTest(name=name):
                status, out = run_on({name: text})
                self.assertEqual(status, 1, out)
                self.assertIn(said, out)
                self.assertIn(name, out)

    def test_an_empty_tree_fails(self):
        status, out = run_on({})
        self.assertEqual(status, 1, out)


if __name__ == "__main__":
    unittest.main()
