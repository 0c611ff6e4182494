"""One engine program on pipes.

Output is read by a thread into a queue of (engine, arrival time, line), with None for
the end of output; input goes out through a thread of its own, so that an engine that
stops reading can stall neither the caller nor the other engines. Every read is bounded
by a deadline. The queue may be shared by several engines, for a caller that waits on
all of them at once.
"""
import os
import queue
import shlex
import signal
import subprocess
import threading
import time

SANITIZER_MARKS = ("Sanitizer", "runtime error")


def now():
    return time.monotonic()


class EngineError(Exception):
    """Something an engine did wrong: kind is "start", "crash", "hang" or the caller's own."""

    def __init__(self, engine, kind, detail):
        super().__init__("%s: %s: %s" % (engine, kind, detail))
        self.engine, self.kind, self.detail = engine, kind, detail


class EngineProcess:
    """name: for messages; command: a shell-like word string or a list, run without a
    shell in its own process group; workdir: its current directory (made if missing);
    io_log and stderr_log: file paths (default in workdir); inbox: a queue to share."""

    def __init__(self, name, command, workdir=".", io_log=None, stderr_log=None, inbox=None,
                 t0=None, env=None):
        self.name, self.command, self.workdir = name, command, workdir
        self.io_log_path = io_log or os.path.join(workdir, "io.log")
        self.stderr_path = stderr_log or os.path.join(workdir, "stderr.txt")
        self.shared_inbox = inbox
        self.t0 = t0
        self.env = env
        self.proc = None
        self._log_lock = threading.Lock()

    # ---- life
    def start(self):
        os.makedirs(self.workdir, exist_ok=True)
        self.started = now()
        if self.t0 is None:
            self.t0 = self.started
        self.log = open(self.io_log_path, "w", encoding="utf-8")
        self.errors = open(self.stderr_path, "wb")
        self.eof = False
        self.input_closed = False
        self.lines = self.shared_inbox if self.shared_inbox is not None else queue.Queue()
        self._out = queue.Queue()
        self._pending, self._pending_since = 0, None
        self._pending_lock = threading.Lock()
        words = shlex.split(self.command) if isinstance(self.command, str) else list(self.command)
        try:
            self.proc = subprocess.Popen(words, cwd=self.workdir, stdin=subprocess.PIPE,
                                         stdout=subprocess.PIPE, stderr=self.errors,
                                         start_new_session=True, env=self.env)
        except (OSError, ValueError) as error:
            self.proc = None
            self._close_files()
            raise EngineError(self.name, "start", str(error))
        self._reader = threading.Thread(target=self._read_output, daemon=True)
        self._writer = threading.Thread(target=self._write_input, daemon=True)
        self._reader.start()
        self._writer.start()
        return self

    def running(self):
        return self.proc is not None and self.proc.poll() is None

    def exit_status(self, wait=1.0):
        """The exit status, waiting a little for a process whose output just ended."""
        try:
            return self.proc.wait(wait)
        except subprocess.TimeoutExpired:
            return None

    def stop(self, grace=3.0, quit_line="quit"):
        """Sends quit_line (if any), waits `grace` seconds for the process to leave, then
        kills its process group. True when it had to be killed."""
        if self.proc is None:
            return False
        if quit_line and self.running():
            self.send(quit_line)
        deadline = now() + grace
        while self.proc.poll() is None and now() < deadline:
            time.sleep(0.02)
        killed = self.proc.poll() is None
        if killed:
            self.kill()
        self.proc.wait()
        self._out.put(None)
        self._reader.join(1.0)
        for f in (self.proc.stdin, self.proc.stdout):
            try:
                f.close()
            except OSError:
                pass
        self._close_files()
        return killed

    def kill(self):
        try:
            os.killpg(self.proc.pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass

    def restart(self, grace=3.0, quit_line="quit"):
        """A fresh process; for an engine with its own inbox (a shared one would still
        get the old process's end of output)."""
        self.stop(grace, quit_line)
        return self.start()

    def _close_files(self):
        for f in (getattr(self, "log", None), getattr(self, "errors", None)):
            if f and not f.closed:
                with self._log_lock:
                    f.close()

    # ---- the pipes
    def stamp(self):
        return "%9.3f" % (now() - self.t0)

    def note(self, direction, text):
        with self._log_lock:
            if not self.log.closed:
                self.log.write("%s %s %s\n" % (self.stamp(), direction, text))
                self.log.flush()

    def send(self, line):
        """Queues a line for the engine; False when its input is known to be closed."""
        if self.proc is None or self.input_closed:
            return False
        self.note(">", line)
        with self._pending_lock:
            if self._pending == 0:
                self._pending_since = now()
            self._pending += 1
        self._out.put((line + "\n").encode())
        return True

    def backlog_age(self):
        """Seconds for which sent lines have waited unread by the engine (0 when none)."""
        with self._pending_lock:
            return now() - self._pending_since if self._pending else 0.0

    def _write_input(self):
        fd = self.proc.stdin.fileno()
        while True:
            data = self._out.get()
            if data is None:
                return
            try:
                while data:
                    data = data[os.write(fd, data):]
            except OSError:
                self.input_closed = True
            with self._pending_lock:
                self._pending -= 1
                self._pending_since = now() if self._pending else None

    def _read_output(self):
        for raw in iter(self.proc.stdout.readline, b""):
            line = raw.decode("utf-8", "replace").rstrip("\r\n")
            self.note("<", line)
            self.lines.put((self, now(), line))
        self.lines.put((self, now(), None))

    def read(self, deadline):
        """(arrival time, line) by the monotonic deadline. Raises EngineError "hang" when
        nothing came, "crash" at the end of output. Not for a shared inbox."""
        left = max(deadline - now(), 0.0)
        try:
            _, at, line = self.lines.get(timeout=left)
        except queue.Empty:
            raise EngineError(self.name, "hang", "no answer within %.1f s" % left)
        if line is None:
            self.lines.put((self, at, None))
            self.eof = True
            raise EngineError(self.name, "crash", "output ended (exit status %s)" % self.exit_status())
        return at, line

    def read_until(self, word, seconds, collect=None):
        """Reads until a line whose first word is `word`, within `seconds`; lines on the
        way go to `collect` (a list) when given. Returns (arrival time, line)."""
        deadline = now() + seconds
        while True:
            at, line = self.read(deadline)
            if collect is not None:
                collect.append(line)
            if line.split()[:1] == [word]:
                return at, line

    def drain(self):
        """Lines that have already arrived, without waiting (private inbox only)."""
        out = []
        while True:
            try:
                _, at, line = self.lines.get_nowait()
            except queue.Empty:
                return out
            if line is None:
                self.lines.put((self, at, None))
                self.eof = True
                return out
            out.append((at, line))

    # ---- after the fact
    def stderr_text(self):
        try:
            with open(self.stderr_path, "rb") as f:
                return f.read().decode("utf-8", "replace")
        except OSError:
            return ""

    def sanitizer_lines(self):
        return [ln for ln in self.stderr_text().splitlines()
                if any(m in ln for m in SANITIZER_MARKS)]

