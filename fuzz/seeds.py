#!/usr/bin/env python3
"""Seed corpora for the fuzz targets, made fresh at every run.

Each target gets valid inputs of its own format, so that fuzzing starts
past the first check of its parser: archives made by the real archivers
(zip, arj, 7z; RAR 2.x archives by the writer below, as no free tool of
Debian main writes RAR), a help file compiled by nivra-hc from the shipped
help text, an index written by nivra-list, and the lists, templates and
configurations the tests and the sample carry.

    fuzz/seeds.py OUTDIR --top SOURCE_DIR --hc NIVRA_HC --list NIVRA_LIST

writes OUTDIR/TARGET/* for every target; a missing archiver leaves its
inputs out and says so.
"""

import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def have(program):
    return shutil.which(program) is not None


def run(cmd, cwd):
    return subprocess.run(cmd, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0


# Members of the archives: a short list, a longer text that packs, an
# empty file, a long name and one in a directory.
MEMBERS = {
    "FILES.TXT": b"Area: Utils\nPKZ204G.EXE  202K 01-02-98 PKZip 2.04g\n",
    "long-name-of-a-board-list.txt": b"NODELIST.Z65 120K 05-03-98 The weekly nodelist\n" * 40,
    "EMPTY.LST": b"",
    "sub/INNER.TXT": b"world\n",
}


def make_members(work):
    for name, data in MEMBERS.items():
        write(os.path.join(work, name), data)
    return list(MEMBERS)


def tool_archives(work, missing):
    """Archives by the real archivers: {name: bytes}."""
    names = make_members(work)
    made = {}
    recipes = [
        ("zip", "deflated.zip", ["zip", "-q", "-X", "deflated.zip"] + names),
        ("zip", "stored.zip", ["zip", "-q", "-X", "-0", "stored.zip"] + names),
        ("zip", "dirs.zip", ["zip", "-q", "-r", "dirs.zip", "sub", "FILES.TXT"]),
        ("arj", "packed.arj", ["arj", "a", "-y", "packed.arj"] + names),
        ("arj", "stored.arj", ["arj", "a", "-y", "-m0", "stored.arj"] + names),
        ("7z", "several.7z", ["7z", "a", "-bd", "several.7z"] + names),
        ("7z", "by7z.zip", ["7z", "a", "-bd", "-tzip", "by7z.zip"] + names),
    ]
    for program, out, cmd in recipes:
        if not have(program):
            missing.add(program)
            continue
        if run(cmd, work) and os.path.exists(os.path.join(work, out)):
            made[out] = read(os.path.join(work, out))
    return made


def rar_block(kind, flags, body):
    head = struct.pack("<BHH", kind, flags, 7 + len(body)) + body
    return struct.pack("<H", zlib.crc32(head) & 0xFFFF) + head


def rar_file(name, data, attr=0x20, host=0, flags=0x8000, time=0x5A2D3000):
    body = struct.pack("<IIBIIBBHI", len(data), len(data), host, zlib.crc32(data), time, 20, 0x30,
                       len(name), attr) + name
    return rar_block(0x74, flags, body) + data


def make_rar(members, solid=False):
    """RAR 1.5-2.x, stored members, names with "\\" as DOS wrote them."""
    out = b"Rar!\x1a\x07\x00" + rar_block(0x73, 0x08 if solid else 0, b"\x00" * 6)
    for name, data, attr, host in members:
        out += rar_file(name, data, attr, host)
    return out + rar_block(0x7B, 0x4000, b"")


def rar_archives():
    dos = [(n.replace("/", "\\").encode(), d, 0x20, 0) for n, d in MEMBERS.items()]
    unix = [(n.encode(), d, 0o100644, 3) for n, d in MEMBERS.items()]
    return {
        "dos.rar": make_rar(dos + [(b"sub", b"", 0x10, 0)]),
        "unix.rar": make_rar(unix + [(b"sub", b"", 0o40755, 3)], solid=True),
        "one.rar": make_rar(dos[:1]),
    }


def lists(top):
    """Board lists of the tests and the sample, and the real ones of the
    shared corpus where it is beside the clone, each cut to its first
    16 KiB at a line's end: {name: bytes}."""
    found = {}
    sources = [os.path.join(top, "sample", "BBSFILES.TXT")]
    for base in (os.path.join(top, "tests", "data"), os.path.join(top, "..", "shared", "corpus", "real")):
        for dirpath, _, files in os.walk(base):
            sources += [os.path.join(dirpath, f) for f in sorted(files)
                        if f.lower().endswith((".txt", ".lst", ".bbs")) and f != "README.md"]
    for path in sources:
        data = read(path)
        if len(data) > 16384:
            data = data[:data.rfind(b"\n", 0, 16384) + 1]
        if data:
            found[os.path.basename(path)] = data
    return found


TEMPLATES = (b"[TEMPLATE Frame]\n=====~i\n Area: ~A\n Node: ~Q\n=====~i\n[END]\n"
             b"[TEMPLATE Dashes]\n--- ~A:20 ~q\n---~i\n[END]\n"
             b"[TEMPLATE Numbered]\n~d. ~A~i\n[END]\n")


def store_inputs(work, listing, nivra_list):
    """fuzz_store_open: flags, the list's length, the list, then an index
    nivra-list wrote for it with the target's own templates."""
    write(os.path.join(work, "areas.tpl"), TEMPLATES)
    write(os.path.join(work, "index.cfg"),
          b"[DIRECTORY]\nAREATPL areas.tpl\n[FREQ]\nCREATEINDEX YES\n")
    made = {}
    for name, data in listing.items():
        if len(data) >= 0x10000:
            continue
        list_path = os.path.join(work, "LIST.TXT")
        index_path = os.path.join(work, "LIST.VDX")
        write(list_path, data)
        if os.path.exists(index_path):
            os.unlink(index_path)
        subprocess.run([nivra_list, "/Cindex.cfg", "--index", "LIST.TXT"], cwd=work, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        index = read(index_path) if os.path.exists(index_path) else b""
        for flags in (0x06, 0x02, 0x05):
            made["%s.%02x" % (name, flags)] = bytes([flags]) + struct.pack("<H", len(data)) + data + index
    return made


def without_dangling_refs(chunk):
    """The chunk's references to topics it lacks become plain text, so that
    it compiles on its own."""
    names = set(re.findall(rb"^\.topic (\w+)", chunk, re.M))
    return re.sub(rb"(?<!\{)\{([^{}:]+):(\w+)\}",
                  lambda m: m.group(0) if m.group(2) in names else m.group(1), chunk)


def help_inputs(top, work, hc):
    source = read(os.path.join(top, "help", "nivra.hlp.txt"))
    topics = source.split(b"\n.topic ")
    chunks = {"whole.txt": source}
    # A few topics each, so that mutations run fast and every construct
    # (references, blank-led lines, comments) is in some small seed.
    for i in range(1, len(topics), 6):
        chunks["topics%03d.txt" % i] = without_dangling_refs(b".topic " + b"\n.topic ".join(topics[i:i + 3]))
    files = {}
    for name, text in chunks.items():
        src = os.path.join(work, name)
        out = os.path.join(work, name + ".hlp")
        write(src, text)
        if subprocess.run([hc, "-o", out, src], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0 and os.path.exists(out):
            files[name + ".hlp"] = read(out)
    return chunks, files


def configs(top):
    found = {"sample.cfg": read(os.path.join(top, "sample", "nivra.cfg"))}
    for dirpath, _, files in os.walk(os.path.join(top, "tests", "data")):
        for f in sorted(files):
            if f.lower().endswith((".cfg", ".msg", ".tpl")):
                found[f] = read(os.path.join(dirpath, f))
    return found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--top", required=True)
    ap.add_argument("--hc", required=True)
    ap.add_argument("--list", required=True)
    a = ap.parse_args()
    a.hc, a.list, a.top = os.path.abspath(a.hc), os.path.abspath(a.list), os.path.abspath(a.top)
    missing = set()
    corpora = {}
    with tempfile.TemporaryDirectory(prefix="nivra-seeds-") as work:
        archives = tool_archives(os.path.join(work, "arc"), missing)
        archives.update(rar_archives())
        listing = lists(a.top)
        sample_tpl = read(os.path.join(a.top, "sample", "areas.tpl"))
        by_ext = lambda ext: {n: d for n, d in archives.items() if n.endswith(ext)}
        # Every reader also sees the other formats: its first check must
        # turn them away.
        foreign = {n: d for n, d in archives.items() if n.endswith(".7z")}
        corpora["fuzz_zip_reader"] = {**by_ext(".zip"), **foreign}
        corpora["fuzz_arj_reader"] = {**by_ext(".arj"), **foreign}
        corpora["fuzz_rar_reader"] = {**by_ext(".rar"), **foreign}
        corpora["fuzz_store_open"] = store_inputs(os.path.join(work, "store"), listing, a.list)
        corpora["fuzz_entry_parser"] = {
            n + ".%d" % s: bytes([s]) + tpl + b"\0" + d
            for n, d in listing.items() for s, tpl in ((0, sample_tpl), (3, TEMPLATES))}
        corpora["fuzz_address_scan"] = {n + ".%d" % s: bytes([s]) + d for n, d in listing.items() for s in (0, 1)}
        corpora["fuzz_config"] = configs(a.top)
        chunks, files = help_inputs(a.top, os.path.join(work, "help"), a.hc)
        corpora["fuzz_help_compile"] = chunks
        corpora["fuzz_help_file"] = files
    status = 0
    for target, seeds in sorted(corpora.items()):
        if not seeds:
            print("seeds: none for %s" % target, file=sys.stderr)
            status = 1
        for name, data in seeds.items():
            write(os.path.join(a.out, target, name), data)
    if missing:
        print("seeds: not installed, their archives left out: %s" % " ".join(sorted(missing)), file=sys.stderr)
    return status


if __name__ == "__main__":
    sys.exit(main())
