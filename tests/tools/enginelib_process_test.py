#!/usr/bin/env python3
"""Engine processes of tools/enginelib: bounded reads, hanging, crashing and deaf engines,
the CECP and UCI handshakes."""
import os
import shlex
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True
TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools')
sys.path.insert(0, TOOLS)
from enginelib.cecp import CecpEngine  # noqa: E402
from enginelib.process import EngineError, EngineProcess  # noqa: E402
from enginelib.uci import UciEngine  # noqa: E402

FSF = '/usr/games/fairy-stockfish'
FAKE = '%s %s' % (shlex.quote(sys.executable), shlex.quote(os.path.join(TOOLS, 'enginelib', 'fake_engine.py')))


def wrapped(fault):
    return '%s --wrap %s %s' % (FAKE, FSF, fault)


def sh(script):
    return ['sh', '-c', script]


def group_alive(pid, wait=3.0):
    """Whether the process group is still there after `wait` seconds (killed members
    may stay a moment until they are reaped)."""
    deadline = time.monotonic() + wait
    while True:
        try:
            os.killpg(pid, 0)
        except ProcessLookupError:
            return False
        if time.monotonic() > deadline:
            return True
        time.sleep(0.05)


class Case(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix='enginelib-')
        self.started = []

    def tearDown(self):
        for e in self.started:
            if e.proc is not None and e.proc.poll() is None:
                e.stop(0.5)

    def engine(self, cls, command, name='e'):
        e = cls(name, command, os.path.join(self.work, name))
        self.started.append(e)
        return e.start()


class ReadsAreBounded(Case):
    def test_a_hanging_engine_is_a_hang_after_the_time_given(self):
        e = self.engine(UciEngine, wrapped('hang@1')).handshake('crazyhouse')
        e.send('position startpos')
        e.send('go movetime 50')
        t = time.monotonic()
        with self.assertRaises(EngineError) as caught:
            e.read_until('bestmove', 1.0)
        took = time.monotonic() - t
        self.assertEqual(caught.exception.kind, 'hang')
        self.assertGreaterEqual(took, 0.9)
        self.assertLess(took, 5.0)
        # still alive and answering: a hang is not a crash
        e.isready(5)

    def test_a_crashing_engine_is_a_crash_with_its_exit_status(self):
        e = self.engine(UciEngine, wrapped('crash@1')).handshake('crazyhouse')
        e.send('go movetime 50')
        with self.assertRaises(EngineError) as caught:
            e.read_until('bestmove', 10)
        self.assertEqual(caught.exception.kind, 'crash')
        self.assertIn('exit status 3', caught.exception.detail)
        # every later read says so at once, and sending does not raise
        t = time.monotonic()
        with self.assertRaises(EngineError):
            e.read(time.monotonic() + 10)
        self.assertLess(time.monotonic() - t, 2)
        e.send('isready')

    def test_a_program_that_cannot_start(self):
        e = UciEngine('nothing', os.path.join(self.work, 'no-such-program'), self.work)
        with self.assertRaises(EngineError) as caught:
            e.start()
        self.assertEqual(caught.exception.kind, 'start')

    def test_lines_and_the_io_log(self):
        e = self.engine(EngineProcess, sh('read a; echo "got $a"; printf "partial"'))
        e.send('hello')
        self.assertEqual(e.read_until('got', 5)[1], 'got hello')
        self.assertEqual(e.read(time.monotonic() + 5)[1], 'partial')  # the unfinished last line
        with self.assertRaises(EngineError) as caught:
            e.read(time.monotonic() + 5)
        self.assertEqual(caught.exception.kind, 'crash')
        e.stop(1)
        with open(e.io_log_path) as f:
            log = [line.split(None, 1)[1].rstrip('\n') for line in f]
        self.assertEqual(log, ['> hello', '< got hello', '< partial'])


class Stopping(Case):
    def test_an_engine_that_ignores_quit_is_killed_with_its_children(self):
        e = self.engine(EngineProcess, sh('trap "" TERM; sleep 60 & sleep 60'))
        t = time.monotonic()
        self.assertTrue(e.stop(0.5))
        self.assertLess(time.monotonic() - t, 5)
        self.assertFalse(group_alive(e.proc.pid))

    def test_an_engine_that_quits_is_not_killed(self):
        e = self.engine(UciEngine, FSF).handshake()
        self.assertFalse(e.stop(5))
        self.assertEqual(e.proc.returncode, 0)

    def test_restart_gives_a_fresh_process(self):
        e = self.engine(UciEngine, FSF).handshake('crazyhouse')
        first = e.proc.pid
        self.assertIn('UCI_Variant', e.declared)
        self.assertTrue(e.id_name.startswith('Fairy-Stockfish'))
        e.restart(5)
        self.assertNotEqual(e.proc.pid, first)
        e.handshake('crazyhouse')
        e.isready(5)

    def test_an_engine_that_stops_reading_does_not_block_the_sender(self):
        e = self.engine(EngineProcess, sh('sleep 30'))
        t = time.monotonic()
        for _ in range(400):  # far more than a pipe holds
            e.send('x' * 1000)
        self.assertLess(time.monotonic() - t, 2)
        time.sleep(0.3)
        self.assertGreater(e.backlog_age(), 0.2)
        quiet = self.engine(EngineProcess, sh('cat >/dev/null'), 'quiet')
        quiet.send('line')
        time.sleep(0.3)
        self.assertEqual(quiet.backlog_age(), 0.0)


class CecpHandshake(Case):
    def sent(self, e):
        with open(e.io_log_path) as f:
            return [line.split(' > ', 1)[1].rstrip('\n') for line in f if ' > ' in line]

    def test_features_are_answered_and_ping_is_awaited(self):
        e = self.engine(CecpEngine, FAKE + ' san,usermove').handshake(feature_s=5, ping_s=5)
        self.assertEqual(e.myname, 'fake')
        self.assertEqual(e.features['variants'], 'bughouse')
        sent = self.sent(e)
        self.assertEqual(sent[:2], ['xboard', 'protover 2'])
        for line in ('rejected san', 'accepted usermove', 'accepted ping', 'accepted done', 'ping 1'):
            self.assertIn(line, sent)

    def test_the_engines_that_do_not_finish_it(self):
        # (engine, what the handshake ends in, seconds it may take at most)
        cases = [
            (FAKE + ' nofeatures', None, 3),  # protocol 1: done after the wait
            (FAKE + ' noping', 'hang', 4),
            (sh('read a; read b; echo "feature done=0"; sleep 30'), 'stall', 4),
            (sh('read a; exit 5'), 'crash', 3),
        ]
        for command, kind, most in cases:
            with self.subTest(command=command):
                e = self.engine(CecpEngine, command, 'c%d' % len(self.started))
                t = time.monotonic()
                try:
                    e.handshake(feature_s=0.5, done0_s=1.0, ping_s=1.0)
                    got = None
                except EngineError as error:
                    got = error.kind
                self.assertEqual(got, kind)
                self.assertLess(time.monotonic() - t, most)


if __name__ == '__main__':
    unittest.main()
