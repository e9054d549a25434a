#!/usr/bin/env python3
"""The benchmark table: our programs against the plain tools, in one run.

Run by `tools/dev bench` on a Release build; see the README ("Benchmarks")
for how to read the table. Each row is one piece of work: our time, the
anchor's time measured in the same run (interleaved, page cache warm,
medians), their ratio and the goal the ratio (or the time) is held to.

Rows come from two places:
  - whole processes timed here: nivra-list against rg, grep and wc;
  - the benchmark programs of the build (bench/*), whose result lines are
    picked up: a line "row<TAB>WORK<TAB>OURS_MS<TAB>ANCHOR<TAB>ANCHOR_MS<TAB>GOAL"
    (GOAL "ratio<=X", "ms<=X" or "-") is taken as it stands; the older
    human-readable lines of store_bench, tag_bench, searchall_bench,
    freq_bench and viewer_speed.py are read by the patterns below.

usage: run_table.py --build DIR [--sizes 2000000,8000000] [--runs 5]
                    [--lists 200] [--skip NAME,...] [--keep]
NAME: search, store, viewer, tag, searchall, results, freq, filter.
Exit status 1 when a goal is missed, 0 otherwise.
"""

import argparse
import math
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROWS = []   # (work, ours_ms, anchor_name, anchor_ms, goal)


def row(work, ours, anchor="-", anchor_ms=None, goal="-"):
    ROWS.append((work, ours, anchor, anchor_ms, goal))


def run_timed(cmd, cwd=None):
    # GNU grep stops at the first match when its output is /dev/null (it
    # cannot be read anyway): grep writes to a file, the rest to /dev/null.
    with tempfile.TemporaryFile() as sink:
        out = sink if os.path.basename(cmd[0]) == "grep" else subprocess.DEVNULL
        t0 = time.perf_counter()
        subprocess.run(cmd, cwd=cwd, stdout=out, stderr=subprocess.DEVNULL, check=False)
        return (time.perf_counter() - t0) * 1000.0


def interleaved(commands, runs, cwd=None):
    """Median milliseconds of each command, the commands taking turns."""
    times = {name: [] for name in commands}
    for name, cmd in commands.items():   # one round to warm caches and binaries
        run_timed(cmd, cwd)
    for _ in range(runs):
        for name, cmd in commands.items():
            times[name].append(run_timed(cmd, cwd))
    return {name: statistics.median(t) for name, t in times.items()}


def capture(cmd, cwd=None):
    """The standard output of a benchmark program ('' when it cannot run)."""
    print("  running: " + " ".join(cmd), file=sys.stderr, flush=True)
    try:
        done = subprocess.run(cmd, cwd=cwd, capture_output=True, text=True, errors="replace", check=False)
    except OSError as e:
        print("  cannot run %s: %s" % (cmd[0], e), file=sys.stderr)
        return ""
    if done.returncode not in (0, 1):
        print("  %s ended with %d: %s" % (cmd[0], done.returncode, done.stderr.strip()[-400:]), file=sys.stderr)
    return done.stdout


def pick_rows(text, prefix=""):
    """The generic row lines of a benchmark's output."""
    for line in text.splitlines():
        f = line.split("\t")
        if len(f) == 6 and f[0] == "row":
            anchor_ms = float(f[4]) if f[4] not in ("", "-") else None
            row(prefix + f[1], float(f[2]), f[3], anchor_ms, f[5])


def size_name(lines):
    return "%gM lines" % (lines / 1e6) if lines >= 1000000 else "%dk lines" % (lines // 1000)


def number(pattern, text):
    m = re.search(pattern, text, re.M)
    return float(m.group(1)) if m else None


# ---------------------------------------------------------------- processes

def make_list(build, path, lines, seed=1):
    if not os.path.exists(path):
        subprocess.run([os.path.join(build, "bench", "gen_list"), path, str(lines), str(seed)], check=True)
    subprocess.run(["cat", path], stdout=subprocess.DEVNULL, check=True)


# rg printing every hit line with its file and line number: the nearest
# to what --search prints, as rg -c is to what --count prints.
RG_LINES = ["-i", "-H", "--no-heading", "-n"]


def search_rows(build, work, sizes, runs, lists):
    nl = os.path.join(build, "tools", "nivra-list")
    rg = shutil.which("rg")
    cfg = os.path.join(work, "index.cfg")
    with open(cfg, "w") as f:
        f.write("[FREQ]\nCREATEINDEX YES\n")
    for lines in sizes:
        big = os.path.join(work, "list-%d.lst" % lines)
        make_list(build, big, lines)
        m = size_name(lines)
        for what, text in (("no hit", "no such text anywhere"), ("many hits", "shareware")):
            hits = subprocess.run([nl, "--search", text, big], capture_output=True, check=False).stdout.count(b"\n")
            cmds = {
                "ours": [nl, "--search", text, big],
                "count": [nl, "--search", text, "--count", big],
                "one": [nl, "--search", text, "--threads", "1", big],
                "grep": ["grep", "-c", "-i", text, big],
            }
            if rg:
                cmds["rg"] = [rg, "-c", "-i", text, big]
                cmds["rg lines"] = [rg] + RG_LINES + [text, big]
            t = interleaved(cmds, runs)
            label = "nivra-list --search, %s, %s" % (what, m) + (" (%d hits)" % hits if hits else "")
            count_label = "nivra-list --search --count, %s, %s" % (what, m)
            if rg:
                row(label, t["ours"], "rg -c -i", t["rg"], "ratio<=1")
                row(label, t["ours"], "rg " + " ".join(RG_LINES), t["rg lines"], "ratio<=1")
                row(label + ", --threads 1", t["one"], "rg -c -i", t["rg"], "-")
                row(count_label, t["count"], "rg -c -i", t["rg"], "ratio<=1")
            row(label, t["ours"], "grep -c -i", t["grep"], "ratio<=1")
        # The reopen of a list whose index is valid, as a whole process.
        base = os.path.splitext(big)[0]
        for suffix in (".VDX", ".vdx"):
            if os.path.exists(base + suffix):
                os.remove(base + suffix)
        subprocess.run([nl, "/C" + cfg, big], stdout=subprocess.DEVNULL, check=False)
        t = interleaved({"ours": [nl, "/C" + cfg, big], "wc": ["wc", "-l", big]}, runs)
        row("nivra-list reopen with index, %s" % m, t["ours"], "wc -l", t["wc"], "ratio<=1.5")
    # A directory of many lists of different sizes.
    folder = os.path.join(work, "lists")
    os.makedirs(folder, exist_ok=True)
    for i in range(lists):
        make_list(build, os.path.join(folder, "list%03d.lst" % i), 2000 + (i * 7919) % 38000, i + 1)
    for what, text in (("no hit", "no such text anywhere"), ("many hits", "shareware")):
        cmds = {"ours": [nl, "--search", text, folder], "count": [nl, "--search", text, "--count", folder],
                "one": [nl, "--search", text, "--threads", "1", folder],
                "grep": ["grep", "-r", "-c", "-i", text, folder]}
        if rg:
            cmds["rg"] = [rg, "-c", "-i", text, folder]
            cmds["rg lines"] = [rg] + RG_LINES + [text, folder]
        t = interleaved(cmds, runs)
        label = "nivra-list --search over %d lists, %s" % (lists, what)
        if rg:
            row(label, t["ours"], "rg -c -i", t["rg"], "ratio<=1")
            # Every hit printed, as we print them (66 MB for 1.3M hits):
            # still slower than rg there, so a figure, not a goal.
            row(label, t["ours"], "rg " + " ".join(RG_LINES), t["rg lines"], "ratio<=1" if what == "no hit" else "-")
            row(label + ", --threads 1", t["one"], "rg -c -i", t["rg"], "-")
            row("nivra-list --search --count over %d lists, %s" % (lists, what), t["count"], "rg -c -i", t["rg"],
                "ratio<=1")
        row(label, t["ours"], "grep -r -c -i", t["grep"], "ratio<=1")


def regex_rows(build, work, sizes, runs):
    # Expressions are matched on the lines holding their required literal
    # (found by the skip loop), in the list's page as UTF-8: the anchor is
    # rg matching the same expression. No hit: at most rg's time.
    nl = os.path.join(build, "tools", "nivra-list")
    rg = shutil.which("rg")
    for lines in sizes:
        big = os.path.join(work, "list-%d.lst" % lines)
        make_list(build, big, lines)
        m = size_name(lines)
        for what, pattern in (("no hit", "no such (text|thing) anywhere"), ("many hits", "share\\w+re")):
            hits = subprocess.run([nl, "--search", pattern, "--regex", big], capture_output=True,
                                  check=False).stdout.count(b"\n")
            cmds = {"ours": [nl, "--search", pattern, "--regex", big],
                    "grep": ["grep", "-c", "-i", "-E", pattern.replace("\\w", "[[:alnum:]_]"), big]}
            if rg:
                cmds["rg"] = [rg, "-c", "-i", "-e", pattern, big]
            t = interleaved(cmds, runs)
            label = "nivra-list --search --regex, %s, %s" % (what, m) + (" (%d hits)" % hits if hits else "")
            if rg:
                row(label, t["ours"], "rg -c -i -e", t["rg"], "ratio<=1" if what == "no hit" else "ratio<=3")
            row(label, t["ours"], "grep -c -i -E", t["grep"], "-")


# ------------------------------------------------------- benchmark programs

def store_rows(build, work, sizes, runs):
    for lines in sizes:
        out = capture([os.path.join(build, "bench", "store_bench"), "--lines", str(lines), "--dir", work,
                       "--runs", str(runs)])
        m = " (store, %s)" % size_name(lines)
        pick_rows(out, "")
        wc = number(r"^\s*wc -l\s+([\d.]+) ms", out)
        first = number(r"^\s*first open\s+([\d.]+) ms", out)
        reopen = number(r"^\s*reopen\s+([\d.]+) ms", out)
        if first is not None:
            row("first open, in process" + m, first, "wc -l", wc, "-")
        if reopen is not None:
            row("reopen with valid index, in process" + m, reopen, "first open", first, "ratio<=1")
        for kind in ("first open", "reopen"):
            cpu = number(r"^%s \d+ lines: [\d.]+ ms wall, ([\d.]+) ms cpu" % kind, out)
            one = number(r"^%s \d+ lines, 1 thread: [\d.]+ ms wall, ([\d.]+) ms cpu" % kind, out)
            if cpu is not None and one is not None:
                row("%s CPU, machine's threads" % kind + m, cpu, "CPU on 1 thread", one, "ratio<=1.5")


def tag_rows(build, work, runs, sizes):
    # Up to 4 million lines: beyond, tagging everything is not a user's day.
    for lines in sorted({min(s, 4000000) for s in sizes}):
        out = capture([os.path.join(build, "bench", "tag_bench"), "--lines", str(lines), "--dir", work,
                       "--mask", "*", "--runs", str(max(1, runs // 2))])
        pick_rows(out)
        search = number(r"^\s*whole-list search\s+([\d.]+) ms", out)
        select = number(r"^\s*select by mask\s+([\d.]+) ms", out)
        unselect = number(r"^\s*unselect by mask\s+([\d.]+) ms", out)
        entries = number(r"select by mask .*\((\d+) entries tagged\)", out)
        m = " (%d entries)" % entries if entries else " (%s)" % size_name(lines)
        if select is not None:
            row("tag all by mask" + m, select, "whole-list search", search, "ratio<=3")
        if unselect is not None:
            row("untag all by mask" + m, unselect, "whole-list search", search, "ratio<=3")
            row("untag against tag" + m, unselect, "tag", select, "ratio<=1")
        per = number(r"^\s*memory per pending freq\s+([\d.]+) bytes", out)
        if per is not None:
            row("memory per pending freq, bytes" + m, per, "-", None, "value<=64")


def searchall_rows(build, work, runs, lists):
    out = capture([os.path.join(build, "bench", "searchall_bench"), "--lists", str(lists), "--min-mb", "1",
                   "--max-mb", "4", "--dir", work, "--runs", str(runs)])
    pick_rows(out)
    grep = number(r"^\s*grep -r -c -i \(lists only\)\s+([\d.]+) ms", out)
    for what, pattern in (("no index files", r"^\s*search, no index files\s+([\d.]+) ms"),
                          ("valid index files", r"^\s*search, valid index files\s+([\d.]+) ms")):
        t = number(pattern, out)
        if t is not None:
            row("Search all lists, %d lists, %s" % (lists, what), t, "grep -r -c -i", grep, "ratio<=1")


def filter_rows(build, work, runs, sizes):
    # The filter view in a headless viewer against one search over the
    # same list, and rg -c -i -e on the same file.
    for lines in sorted({min(s, 4000000) for s in sizes}):
        pick_rows(capture([os.path.join(build, "bench", "filter_bench"), "--lines", str(lines), "--dir", work,
                           "--runs", str(runs)]), "%s: " % size_name(lines))


def results_rows(build, work, runs):
    pick_rows(capture([os.path.join(build, "bench", "results_bench"), "--dir", work, "--runs", str(runs)]))


def freq_rows(build, work, runs):
    prog = os.path.join(build, "bench", "freq_bench")
    if os.path.exists(prog):
        out = capture([prog, "--dir", work, "--runs", str(runs)])
        pick_rows(out)
        pat = re.compile(r"^(\S.*?):\s+([\d.]+) ms\s+shell loop\s+([\d.]+) ms\s+[\d.]+ x\s+goal < ([\d.]+) ms", re.M)
        for m in pat.finditer(out):
            row(m.group(1), float(m.group(2)), "shell loop", float(m.group(3)), "ms<=" + m.group(4))
    else:
        print("  no freq_bench in this build: its BINK rows are left out", file=sys.stderr)
    prog = os.path.join(build, "bench", "msg_exec_bench")
    if os.path.exists(prog):
        out = capture([prog, "--dir", work, "--runs", str(runs)])
        pick_rows(out)
        pat = re.compile(r"^create (\d+) (\S+) freqs: ([\d.]+) ms; shell loop ([\d.]+) ms", re.M)
        for m in pat.finditer(out):
            row("create %s %s freqs" % (m.group(1), m.group(2)), float(m.group(3)), "shell loop",
                float(m.group(4)), "-")


def viewer_rows(build, work, runs, lines):
    nivra = os.path.join(build, "nivra")
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "viewer_speed.py")
    if not shutil.which("tmux") or not os.path.exists(nivra):
        print("  no tmux or no nivra: the viewer's rows are left out", file=sys.stderr)
        return
    big = os.path.join(work, "list-%d.lst" % lines)
    make_list(build, big, lines)
    out = capture([sys.executable, script, "--nivra", nivra, "--list", big, "--templates",
                   os.path.join(build, "bench", "viewer_templates"), "--runs", str(runs)])
    pick_rows(out)
    m = " (%s)" % size_name(lines)
    less = number(r"^less first screen\s+([\d.]+) ms", out)
    less_g = number(r"^less last line\s+([\d.]+) ms", out)
    for name, label in (("nivra first open, first screen", "viewer first screen, no index"),
                        ("nivra valid index, first screen", "viewer first screen, valid index")):
        t = number(r"^%s\s+([\d.]+) ms" % re.escape(name), out)
        if t is not None:
            row(label + m, t, "less", less, "ratio<=2")
    for name, label in (("nivra first open, last line", "viewer last line, no index"),
                        ("nivra valid index, last line", "viewer last line, valid index")):
        t = number(r"^%s\s+([\d.]+) ms" % re.escape(name), out)
        if t is not None:
            row(label + m, t, "less G", less_g, "-")


# -------------------------------------------------------------------- table

def verdict(ours, anchor_ms, goal):
    if goal == "-" or ours is None:
        return ""
    kind, _, limit = goal.partition("<=")
    limit = float(limit)
    if kind == "ratio":
        if not anchor_ms:
            return "?"
        return "ok" if ours / anchor_ms <= limit else "MISSED"
    return "ok" if ours <= limit else "MISSED"


def print_table():
    head = ("work", "ours ms", "anchor", "anchor ms", "ratio", "goal", "")
    lines = []
    for work, ours, anchor, anchor_ms, goal in ROWS:
        ratio = "%.2f" % (ours / anchor_ms) if anchor_ms else "-"
        goal_text = {"-": "-"}.get(goal, goal.replace("ratio<=", "<= ").replace("ms<=", "< ").replace("value<=", "<= "))
        if goal.startswith("ms<="):
            goal_text += " ms"
        lines.append((work, "%.1f" % ours, anchor, "%.1f" % anchor_ms if anchor_ms else "-", ratio, goal_text,
                      verdict(ours, anchor_ms, goal)))
    widths = [max(len(str(r[i])) for r in [head] + lines) for i in range(len(head))]
    def show(r):
        cells = [str(r[0]).ljust(widths[0])] + [str(c).rjust(widths[i + 1]) if i in (0, 2, 3) else
                                                str(c).ljust(widths[i + 1]) for i, c in enumerate(r[1:])]
        print(" | ".join(cells).rstrip())
    show(head)
    print("-+-".join("-" * w for w in widths))
    for r in lines:
        show(r)
    return sum(1 for r in lines if r[6] == "MISSED")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--sizes", default="2000000,8000000")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--lists", type=int, default=200)
    ap.add_argument("--skip", default="")
    ap.add_argument("--keep", action="store_true", help="keep the generated lists")
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    sizes = [int(s) for s in args.sizes.split(",") if s]
    skip = set(s for s in args.skip.split(",") if s)
    if not shutil.which("rg"):
        print("note: rg (ripgrep) is not installed: its rows are left out", file=sys.stderr)
    work = tempfile.mkdtemp(prefix="nivra-bench-")
    try:
        steps = [
            ("search", lambda: search_rows(build, work, sizes, args.runs, args.lists)),
            ("regex", lambda: regex_rows(build, work, sizes, args.runs)),
            ("store", lambda: store_rows(build, work, sizes, args.runs)),
            ("viewer", lambda: viewer_rows(build, work, args.runs, sizes[0])),
            ("tag", lambda: tag_rows(build, work, args.runs, sizes)),
            ("searchall", lambda: searchall_rows(build, work, args.runs, args.lists)),
            ("results", lambda: results_rows(build, work, max(1, args.runs // 2))),
            ("filter", lambda: filter_rows(build, work, args.runs, sizes)),
            ("freq", lambda: freq_rows(build, work, args.runs)),
        ]
        for name, step in steps:
            if name in skip:
                continue
            print("== %s" % name, file=sys.stderr, flush=True)
            step()
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
    print()
    missed = print_table()
    print("\n%d rows, %d goals missed (ratio = ours / anchor; medians of %d interleaved runs)" %
          (len(ROWS), missed, args.runs))
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
