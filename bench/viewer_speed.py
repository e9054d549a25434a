#!/usr/bin/env python3
"""Viewer speed in a real terminal, against less in the same run.

Measures, in tmux at 80x25 with the page cache warm:
  - start until the first screen of the list shows, and Ctrl+PgDn until the
    last line shows, for a first open (no index) and with a valid index;
  - the same two for `less` (start, then G);
  - "Filelist info" until its totals show, against `wc -l` over the file.

usage: viewer_speed.py --nivra BUILD/nivra --list BIG.TXT
                       [--templates BUILD/bench/viewer_templates] [--runs 3]

Make the list with BUILD/bench/gen_list BIG.TXT 2000000.

The list is the 2,000,000-line list of the filelist generator (any list
works; its first and last lines must start with a few ASCII characters).
Prints one line per figure and the ratios the viewer is held to:
the first screen <= 2 x less whatever the size, with or without an index;
the last line <= 3 x less G with a valid index, <= 10 x for a first open;
Filelist info <= 10 x wc -l.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

COLS, ROWS = 80, 25
TIMEOUT = 120.0
# A tmux server of its own: the user's sessions and other runs are never
# touched, and ending it ends everything the run started.
SOCKET = "nivra-bench-%d" % os.getpid()


def tmux(*args, check=True):
    return subprocess.run(["tmux", "-L", SOCKET, *args], check=check, capture_output=True, text=True)


def screen(session):
    return tmux("capture-pane", "-p", "-t", session, check=False).stdout


def wait_for(session, predicate, start):
    """Seconds from `start` until predicate(screen text) holds."""
    while True:
        text = screen(session)
        if predicate(text):
            return time.perf_counter() - start
        if time.perf_counter() - start > TIMEOUT:
            raise RuntimeError("timed out; screen was:\n" + text)
        time.sleep(0.001)


def start(session, command, cwd):
    tmux("kill-session", "-t", session, check=False)
    t0 = time.perf_counter()
    tmux("new-session", "-d", "-s", session, "-x", str(COLS), "-y", str(ROWS), "-c", cwd,
         "env", "TERM=xterm-256color", "LANG=C.UTF-8",
         # The user's catalog is never written by a run, unless one is named.
         "NIVRA_CATALOG=" + os.environ.get("NIVRA_CATALOG", "NO"), *command)
    return t0


def probe(line):
    """A short ASCII prefix of a list line that shows the same way everywhere."""
    text = line.decode("cp866", "replace").expandtabs(8).strip()
    prefix = ""
    for ch in text:
        if not (32 <= ord(ch) < 127):
            break
        prefix += ch
    prefix = prefix[:20].rstrip()
    if len(prefix) < 4:
        raise SystemExit("list lines must start with some ASCII text: %r" % text[:40])
    return prefix


def first_and_last(path):
    with open(path, "rb") as f:
        first = f.readline()
        while not first.strip():
            first = f.readline()
        f.seek(max(0, os.path.getsize(path) - 4096))
        tail = f.read().splitlines()
    last = next(l for l in reversed(tail) if l.strip())
    return probe(first), probe(last)


def run_less(listfile, first, last, cwd):
    s = "bench-less"
    t0 = start(s, ["less", listfile], cwd)
    t_first = wait_for(s, lambda t: first in t, t0)
    t1 = time.perf_counter()
    tmux("send-keys", "-t", s, "G")
    t_last = wait_for(s, lambda t: last in t, t1)
    tmux("kill-session", "-t", s, check=False)
    return t_first, t_last


def dismiss_startup_dialogs(session):
    # The first idle cycle asks for the board's address (and may warn that
    # no areas were found): confirm until the list is alone on screen.
    deadline = time.perf_counter() + TIMEOUT
    while time.perf_counter() < deadline:
        text = screen(session)
        if "Set address To:" in text or "No fileareas" in text or "Entering DFS mode!" in text:
            tmux("send-keys", "-t", session, "Enter")
            time.sleep(0.05)
            continue
        if "Loading file" not in text:
            return
        time.sleep(0.01)


def run_nivra(nivra, listfile, first, last, cwd, with_info):
    s = "bench-nivra"
    # Relative: an argument that starts with "/" is taken for a switch.
    t0 = start(s, [nivra, os.path.basename(listfile)], cwd)
    # The list's first line on screen is the first screen: a large list
    # shows it while the rest still loads ("Loading file" on the status
    # line or in a window over the list until it is whole).
    t_first = wait_for(s, lambda t: first in t, t0)
    time.sleep(0.2)
    dismiss_startup_dialogs(s)
    t1 = time.perf_counter()
    tmux("send-keys", "-t", s, "C-NPage")
    t_last = wait_for(s, lambda t: last in t, t1)
    t_info = None
    if with_info:
        t2 = time.perf_counter()
        tmux("send-keys", "-t", s, "S-F10")
        t_info = wait_for(s, lambda t: "Total" in t and "files" in t, t2)
        tmux("send-keys", "-t", s, "Escape")
    tmux("send-keys", "-t", s, "M-x")
    # The index is written as the program ends: let it end by itself.
    deadline = time.perf_counter() + TIMEOUT
    while tmux("has-session", "-t", s, check=False).returncode == 0 and time.perf_counter() < deadline:
        time.sleep(0.02)
    tmux("kill-session", "-t", s, check=False)
    return t_first, t_last, t_info


def time_wc(listfile):
    t0 = time.perf_counter()
    subprocess.run(["wc", "-l", listfile], check=True, capture_output=True)
    return time.perf_counter() - t0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--nivra", required=True)
    ap.add_argument("--list", required=True)
    ap.add_argument("--templates", help="viewer_templates tool: areas are recognised")
    ap.add_argument("--runs", type=int, default=3)
    args = ap.parse_args()
    if not shutil.which("tmux"):
        raise SystemExit("tmux is needed")
    nivra = os.path.abspath(args.nivra)
    work = tempfile.mkdtemp(prefix="nivra-bench-")
    listfile = os.path.join(work, os.path.basename(args.list))
    shutil.copyfile(args.list, listfile)
    config = "[FREQ]\nCREATEINDEX YES\n"
    if args.templates:
        subprocess.run([os.path.abspath(args.templates), os.path.join(work, "areas.tpl")], check=True)
        config += "[DIRECTORY]\nAREATPL areas.tpl\n"
    with open(os.path.join(work, "nivra.cfg"), "w") as cfg:
        cfg.write(config)
    index = os.path.splitext(listfile)[0] + ".VDX"
    first, last = first_and_last(listfile)
    subprocess.run(["cat", listfile], stdout=subprocess.DEVNULL, check=True)  # warm the cache

    best = {}
    def keep(name, value):
        if value is not None:
            best[name] = min(best.get(name, value), value)

    for _ in range(args.runs):
        lf, ll = run_less(listfile, first, last, work)
        keep("less first screen", lf)
        keep("less last line", ll)
        for suffix in ("", ".vdx", ".VDX"):
            p = os.path.splitext(listfile)[0] + suffix
            if suffix and os.path.exists(p):
                os.remove(p)
        nf, nl, _ = run_nivra(nivra, listfile, first, last, work, False)
        keep("nivra first open, first screen", nf)
        keep("nivra first open, last line", nl)
        if not os.path.exists(index) and not os.path.exists(os.path.splitext(listfile)[0] + ".vdx"):
            print("note: no index file was written", file=sys.stderr)
        vf, vl, vi = run_nivra(nivra, listfile, first, last, work, True)
        keep("nivra valid index, first screen", vf)
        keep("nivra valid index, last line", vl)
        keep("nivra Filelist info", vi)
        keep("wc -l", time_wc(listfile))

    for name, value in best.items():
        print("%-34s %8.1f ms" % (name, value * 1000))
    def ratio(a, b):
        return best[a] / best[b] if best.get(b) else float("nan")
    print("ratios (limit):")
    print("  first open  first screen / less  %5.1f  (2)" % ratio("nivra first open, first screen", "less first screen"))
    print("  first open  last line / less G   %5.1f  (10)" % ratio("nivra first open, last line", "less last line"))
    print("  valid index first screen / less  %5.1f  (2)" % ratio("nivra valid index, first screen", "less first screen"))
    print("  valid index last line / less G   %5.1f  (3)" % ratio("nivra valid index, last line", "less last line"))
    print("  Filelist info / wc -l            %5.1f  (10)" % ratio("nivra Filelist info", "wc -l"))
    tmux("kill-server", check=False)
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    try:
        main()
    finally:
        # Also when a run times out: nothing the run started may outlive it.
        tmux("kill-server", check=False)
