#!/usr/bin/env python3
"""Prints the benchmark table from the JSON the benchmark programs wrote.

usage: table.py BENCH_SOURCE_DIR RESULTS_DIR

Each goal is a comment line in the benchmark's own source, beside it:

    // goal: BM_Fast within 3x of BM_HostLoop        time ratio at most 3
    // goal: BM_Fast at most 200 us                   median time
    // goal: BM_Fast[time/pair] at most 5 ns          a counter, as a time
    // goal: BM_Fast[items/s] at least 1e8            a counter, as a number

A "within" goal measures the translated code against a plain reference
loop in the same program. The reference is honest when it is what a plain
C++ programmer would write for the same job:

- the same work: the same steps on the same data, with the same results
  (the benchmark checks that both sides agree where it can), no step
  left out and none added;
- the same layout: records of the game's sizes and field order where the
  translated code walks records (a search steps over as many bytes), so the
  reference pays the same memory traffic;
- no calls a plain loop would not make: what the translated code runs in
  place, and what a plain loop does inline (a record read, an array index,
  a link that does nothing), the reference does inline, with no noinline
  helper and no forced call into a stand-in. A call stays a call only where
  a plain program makes it too: a callback through a pointer, or an opaque
  step both sides pay alike (the maths library's sine, an allocation).

Its note in the source says what the reference does and the ratio it
measured, met or not; a goal is never met by making the reference slower.

Benchmark sources live under bench/ in folders mirroring game/ and
runtime/ (bench/common/ holds what several programs share); each
*_bench.cpp is one program of that name.

The figures are the medians of the repetitions (CPU time; real time for a
benchmark that measures real time). Benchmarks without a goal are listed
after the others with their time alone.
"""
import json
import os
import re
import sys

GOAL = re.compile(r"//\s*goal:\s*(\S+?)(?:\[([^\]]+)\])?\s+(within|at most|at least)\s+([0-9.eE+-]+)\s*(x|ns|us|ms|s)?"
                  r"(?:\s+of\s+(\S+))?\s*$")
UNIT_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def read_goals(src_dir):
    goals = {}  # program -> list of goals
    sources = []
    for top, dirs, files in os.walk(src_dir):
        dirs.sort()
        sources += [os.path.join(top, f) for f in sorted(files) if f.endswith("_bench.cpp")]
    for path in sources:
        f = os.path.relpath(path, src_dir)
        prog = os.path.basename(path)[:-4]
        with open(path, encoding="utf-8") as fh:
            for n, line in enumerate(fh, 1):
                if not re.match(r"//\s*goal:", line.strip()):
                    continue
                m = GOAL.search(line.strip())
                if not m:
                    print(f"{f}:{n}: goal line not understood: {line.strip()}", file=sys.stderr)
                    continue
                name, counter, kind, value, unit, ref = m.groups()
                if kind == "within" and (unit != "x" or not ref):
                    print(f"{f}:{n}: a 'within' goal names its reference: within Nx of BM_...", file=sys.stderr)
                    continue
                goals.setdefault(prog, []).append(
                    dict(name=name, counter=counter, kind=kind, value=float(value), unit=unit or "", ref=ref))
    return goals


def medians(path):
    out = {}
    with open(path, encoding="utf-8") as fh:
        data = json.load(fh)
    for b in data.get("benchmarks", []):
        if b.get("aggregate_name", "median") != "median" or b.get("error_occurred"):
            continue
        name = b.get("run_name", b["name"])
        real = name.endswith("/real_time")
        if real:
            name = name[: -len("/real_time")]
        scale = UNIT_NS[b.get("time_unit", "ns")]
        out[name] = dict(time=(b["real_time"] if real else b["cpu_time"]) * scale, fields=b)
    return out


def fmt_time(ns):
    if ns is None:
        return "-"
    for unit, k in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= k:
            return f"{ns / k:.3g} {unit}"
    return f"{ns:.3g} ns"


def main():
    src_dir, res_dir = sys.argv[1], sys.argv[2]
    goals = read_goals(src_dir)
    rows, plain_rows = [], []
    met_count = goal_count = 0
    for f in sorted(os.listdir(res_dir)):
        if not f.endswith(".json"):
            continue
        prog = f[:-5]
        try:
            res = medians(os.path.join(res_dir, f))
        except (OSError, ValueError) as e:
            print(f"{f}: unreadable ({e})", file=sys.stderr)
            continue
        used = set()
        for g in goals.get(prog, []):
            r = res.get(g["name"])
            used.add(g["name"])
            t = r["time"] if r else None
            plain = ratio = None
            shown = fmt_time(t)
            if g["kind"] == "within":
                used.add(g["ref"])
                p = res.get(g["ref"])
                plain = p["time"] if p else None
                if t is not None and plain:
                    ratio = t / plain
                figure = ratio
                goal_text = f"within {g['value']:g}x"
            elif g["counter"]:
                v = r["fields"].get(g["counter"]) if r else None
                if v is not None and g["unit"] in UNIT_NS:
                    v *= 1e9 / UNIT_NS[g["unit"]]  # counters in seconds, shown in the goal's unit
                figure = v
                shown = "-" if v is None else f"{v:.4g} {g['unit']}".strip() + f" {g['counter']}"
                goal_text = f"{g['kind']} {g['value']:g} {g['unit']}".strip()
            else:
                figure = t / UNIT_NS[g["unit"] or "ns"] if t is not None else None
                goal_text = f"{g['kind']} {g['value']:g} {g['unit']}".strip()
            if figure is None:
                met = "no figure"
            elif g["kind"] == "at least":
                met = "met" if figure >= g["value"] else "NOT met"
            else:
                met = "met" if figure <= g["value"] else "NOT met"
            goal_count += 1
            met_count += met == "met"
            rows.append([prog, g["name"] + (f"[{g['counter']}]" if g["counter"] else ""), shown,
                         fmt_time(plain) if g["kind"] == "within" else "-",
                         f"{ratio:.2f}x" if ratio is not None else "-", goal_text, met])
        for name, r in res.items():
            if name not in used:
                plain_rows.append([prog, name, fmt_time(r["time"]), "-", "-", "-", "-"])
    head = ["program", "benchmark", "time", "plain", "ratio", "goal", "met"]
    table = [head] + rows + plain_rows
    widths = [max(len(row[i]) for row in table) for i in range(len(head))]
    for k, row in enumerate(table):
        print("  ".join(cell.ljust(widths[i]) for i, cell in enumerate(row)).rstrip())
        if k == 0:
            print("  ".join("-" * w for w in widths))
    print(f"\n{met_count} of {goal_count} goals met (medians of the repetitions)")


if __name__ == "__main__":
    main()
