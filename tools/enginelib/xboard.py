"""xboard run headless: on an Xvfb display of its own (the server picks a free one, so
runs side by side cannot collide), with a private HOME so that nobody's ~/.xboardrc is
read or written, in DIR/xboard, and stopped with its engines after a time limit.

  python3 -m enginelib.xboard --dir DIR --limit SECONDS [--xboard PATH] [--xvfb PATH]
                              [--unset NAME]... -- XBOARD_ARGUMENTS...

Leaves DIR/xboard.out (xboard's output) and DIR/xvfb.log. Exits with xboard's status,
124 when the limit stopped it, 125 when there was no display (the reason on stderr).
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import time

TIMED_OUT, NO_DISPLAY = 124, 125
DISPLAY_WAIT_S = 20.0
KILL_AFTER_S = 10.0


def find_tool(name):
    """Debian puts xboard and the engines in /usr/games, which a plain root PATH lacks."""
    found = shutil.which(name)
    if found:
        return found
    path = os.path.join("/usr/games", name)
    return path if os.access(path, os.X_OK) else None


class NoDisplay(Exception):
    pass


def start_display(directory, xvfb):
    """(the Xvfb process, its display number)."""
    read_end, write_end = os.pipe()
    with open(os.path.join(directory, "xvfb.log"), "wb") as log:
        server = subprocess.Popen([xvfb, "-displayfd", str(write_end), "-nolisten", "tcp",
                                   "-screen", "0", "800x600x24"], stdout=log, stderr=log,
                                  pass_fds=(write_end,))
    os.close(write_end)
    os.set_blocking(read_end, False)
    text, deadline = b"", time.monotonic() + DISPLAY_WAIT_S
    while b"\n" not in text and time.monotonic() < deadline:
        try:
            chunk = os.read(read_end, 64)
            if not chunk:
                break
            text += chunk
        except BlockingIOError:
            if server.poll() is not None:
                break
            time.sleep(0.05)
    os.close(read_end)
    number = text.split(b"\n")[0].strip()
    if not number.isdigit():
        stop(server)
        with open(os.path.join(directory, "xvfb.log"), errors="replace") as f:
            tail = " ".join(f.read().splitlines()[-3:])
        raise NoDisplay("Xvfb gave no display within %g s: %s" % (DISPLAY_WAIT_S, tail))
    return server, number.decode()


def stop(proc, group=False):
    if proc.poll() is None:
        for sig, wait in ((signal.SIGTERM, KILL_AFTER_S), (signal.SIGKILL, None)):
            try:
                os.killpg(proc.pid, sig) if group else proc.send_signal(sig)
            except ProcessLookupError:
                break
            try:
                proc.wait(wait)
                break
            except subprocess.TimeoutExpired:
                continue
    proc.wait()


def run(directory, arguments, limit, xboard=None, xvfb=None, unset=()):
    """Runs xboard with `arguments`; returns its exit status (TIMED_OUT after `limit`)."""
    xboard, xvfb = xboard or find_tool("xboard"), xvfb or find_tool("Xvfb")
    for sub in ("home", "xboard"):
        os.makedirs(os.path.join(directory, sub), exist_ok=True)
    server, display = start_display(directory, xvfb)
    try:
        env = {k: v for k, v in os.environ.items() if k not in unset}
        env.update(HOME=os.path.join(directory, "home"), DISPLAY=":" + display)
        with open(os.path.join(directory, "xboard.out"), "wb") as out:
            proc = subprocess.Popen([xboard] + list(arguments), cwd=os.path.join(directory, "xboard"),
                                    env=env, stdin=subprocess.DEVNULL, stdout=out, stderr=out,
                                    start_new_session=True)
            try:
                return proc.wait(limit)
            except subprocess.TimeoutExpired:
                stop(proc, group=True)
                return TIMED_OUT
            except BaseException:  # stopped from outside: take xboard and its engines along
                stop(proc, group=True)
                raise
    finally:
        stop(server)


def main(argv):
    ap = argparse.ArgumentParser(description="xboard, headless, with a time limit.")
    ap.add_argument("--dir", required=True)
    ap.add_argument("--limit", type=float, required=True)
    ap.add_argument("--xboard")
    ap.add_argument("--xvfb")
    ap.add_argument("--unset", action="append", default=[])
    ap.add_argument("arguments", nargs=argparse.REMAINDER)
    args = ap.parse_args(argv)
    arguments = args.arguments[1:] if args.arguments[:1] == ["--"] else args.arguments

    def interrupted(signum, frame):
        raise SystemExit(128 + signum)

    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, interrupted)
    try:
        return run(os.path.abspath(args.dir), arguments, args.limit, args.xboard, args.xvfb, args.unset)
    except NoDisplay as error:
        print("setup: %s" % error, file=sys.stderr)
        return NO_DISPLAY


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
