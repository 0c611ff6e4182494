#!/usr/bin/env python3
"""The headless xboard runner of tools/enginelib, with a stand-in for xboard that tells
what it was started with: its own display, HOME and directory, the time limit, and a
display that never comes. Needs Xvfb (CI installs xvfb)."""
import os
import stat
import subprocess
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True
TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools')
sys.path.insert(0, TOOLS)
from enginelib import xboard  # noqa: E402

STAND_IN = '''#!/bin/sh
echo "display=$DISPLAY"
echo "home=$HOME"
echo "dir=$(pwd)"
echo "db=${DB_DIRECTORY:-unset}"
echo "args=$*"
[ "$1" = sleep ] && { sleep 60.25 & sleep 60.25; }
exit 7
'''


class Runner(unittest.TestCase):
    def setUp(self):
        if xboard.find_tool('Xvfb') is None:
            raise AssertionError('Xvfb not found (apt-get install xvfb)')
        self.work = tempfile.TemporaryDirectory()
        self.dir = self.work.name
        self.program = os.path.join(self.dir, 'xboard-stand-in')
        with open(self.program, 'w') as f:
            f.write(STAND_IN)
        os.chmod(self.program, stat.S_IRWXU)

    def tearDown(self):
        self.work.cleanup()

    def said(self):
        with open(os.path.join(self.dir, 'xboard.out')) as f:
            return dict(line.rstrip('\n').split('=', 1) for line in f)

    def test_it_runs_on_a_display_of_its_own_in_a_private_home(self):
        os.environ['DB_DIRECTORY'] = '/somewhere'
        try:
            status = xboard.run(self.dir, ['-noGUI', '-matchGames', '2'], 30, xboard=self.program,
                                unset=('DB_DIRECTORY',))
        finally:
            del os.environ['DB_DIRECTORY']
        self.assertEqual(status, 7)
        said = self.said()
        self.assertRegex(said['display'], r'^:\d+$')
        self.assertEqual(said['home'], os.path.join(self.dir, 'home'))
        self.assertEqual(os.path.realpath(said['dir']), os.path.realpath(os.path.join(self.dir, 'xboard')))
        self.assertEqual((said['db'], said['args']), ('unset', '-noGUI -matchGames 2'))

    def test_the_limit_stops_it_and_what_it_started(self):
        t = time.monotonic()
        status = subprocess.run([sys.executable, '-m', 'enginelib.xboard', '--dir', self.dir, '--limit', '1',
                                 '--xboard', self.program, '--', 'sleep'], cwd=TOOLS).returncode
        self.assertEqual(status, xboard.TIMED_OUT)
        self.assertLess(time.monotonic() - t, 15)
        left = subprocess.run(['pgrep', '-f', 'sleep 60.25'], stdout=subprocess.PIPE, text=True).stdout
        self.assertEqual(left, '')

    def test_no_display_is_a_setup_failure(self):
        r = subprocess.run([sys.executable, '-m', 'enginelib.xboard', '--dir', self.dir, '--limit', '5',
                            '--xboard', self.program, '--xvfb', '/bin/false', '--', '-noGUI'], cwd=TOOLS,
                           stderr=subprocess.PIPE, text=True)
        self.assertEqual(r.returncode, xboard.NO_DISPLAY)
        self.assertIn('Xvfb gave no display', r.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.dir, 'xboard.out')))


if __name__ == '__main__':
    unittest.main()
