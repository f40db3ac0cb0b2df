#!/usr/bin/env python3
"""One copy of the runtime and the game in each program.

    runtime_copies.py --nm NM --readelf READELF --lib LIB --programs LIST
                      [--static STATIC_LIST] [--expect FILE]

LIB is the tests' shared library of the runtime and the game; LIST a file
with one program path a line (every executable of the build). A program
that loads LIB (LIB's name among its NEEDED entries) must not define any
function LIB exports: such a program holds a second copy of the code, and
with it a second copy of every global, of which the two copies' code each
reads its own while both copies' destructors run at exit. Only functions
count: a data symbol the program defines beside LIB may be the linker's copy
relocation of LIB's one object, and the weak definitions of inline functions
and templates are folded into one at load time.

A program that does not load LIB is not looked further at (a second
static copy does not link). The programs of STATIC_LIST (the program and
the benchmarks, which run the code as it was compiled for the program)
must not load LIB at all. At least one program must load LIB, so that a
listing the check cannot read fails instead of passing.

With --expect the programs found are compared with the file's lines
instead, "twice: NAME" for a second copy and "shared: NAME" for a static
program that loads LIB (the check's own test, over a small library and two
programs of which one links a second copy).
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys


def run(cmd):
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if r.returncode != 0:
        sys.exit(f"{' '.join(cmd)} failed: {r.stderr.strip()}")
    return r.stdout


def strong_functions(nm, path, dynamic):
    """The global (non-weak) text symbols `path` defines."""
    cmd = [nm, "--defined-only", "--format=posix"] + (["-D"] if dynamic else []) + [path]
    out = set()
    for line in run(cmd).splitlines():
        # "name class value size"
        parts = line.split()
        if len(parts) >= 2 and parts[1] == "T":
            out.add(parts[0])
    return out


def dynamic_entries(readelf, path, tag):
    """The names of `path`'s dynamic-section entries of `tag` (NEEDED, SONAME)."""
    out = []
    for line in run([readelf, "-d", "--wide", path]).splitlines():
        if f"({tag})" in line and "[" in line:
            out.append(line[line.index("[") + 1:line.rindex("]")])
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--nm", required=True)
    ap.add_argument("--readelf", required=True)
    ap.add_argument("--lib", required=True)
    ap.add_argument("--programs", required=True)
    ap.add_argument("--static")
    ap.add_argument("--expect")
    a = ap.parse_args()

    def read_list(path):
        with open(path) as f:
            return sorted({line.strip() for line in f if line.strip()})

    programs = read_list(a.programs)
    static = set(read_list(a.static)) if a.static else set()
    programs = sorted(set(programs) | static)
    missing = [p for p in programs if not os.path.exists(p)]
    if missing:
        sys.exit("not built: " + ", ".join(missing))
    lib_name = (dynamic_entries(a.readelf, a.lib, "SONAME") or [os.path.basename(a.lib)])[0]
    lib_functions = strong_functions(a.nm, a.lib, True)
    if not lib_functions:
        sys.exit(f"{a.nm} listed no function of {a.lib}")

    def look(path):
        if lib_name not in dynamic_entries(a.readelf, path, "NEEDED"):
            return path, None
        return path, sorted(strong_functions(a.nm, path, False) & lib_functions)

    loaders = 0
    found = {}
    shared = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        for path, twice in pool.map(look, programs):
            if twice is None:
                continue
            loaders += 1
            if twice:
                found[os.path.basename(path)] = twice
            if path in static:
                shared.append(os.path.basename(path))
    if loaders == 0:
        sys.exit(f"no program of {a.programs} loads {lib_name}: the check looked at nothing")

    if a.expect:
        got = sorted([f"twice: {n}" for n in found] + [f"shared: {n}" for n in shared])
        want = read_list(a.expect)
        if got != want:
            sys.exit(f"found: {got}\nexpected: {want}")
        print("the check finds what it should")
        return
    lines = [f"  {name}: {len(fns)} functions, among them {', '.join(fns[:5])}"
             for name, fns in sorted(found.items())]
    if found:
        lines.insert(0, f"programs that load {lib_name} and hold a second copy of its code "
                        "(link each program with either the shared library or the static ones):")
    if shared:
        lines.append(f"programs that should link the static libraries and load {lib_name}: "
                     + ", ".join(sorted(shared)))
    if lines:
        sys.exit("\n".join(lines))
    print(f"{loaders} programs load {lib_name}; none holds a second copy of its code")


if __name__ == "__main__":
    main()
