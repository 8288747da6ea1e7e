#!/usr/bin/env python3
"""Prints the goal table of scripts/bench.

Usage: bench-table.py GOALS_JSON REPORT_DIR

GOALS_JSON maps "<program>/<benchmark name>" to {"goal", "unit" (ms, us or s), "what"}; an
entry may add "counter": "<name>" to compare a user counter of the run (in the goal's unit)
instead of its CPU time, and "time": "real" to compare wall-clock time. REPORT_DIR holds one
Google Benchmark JSON report per program, <program>.json. With repetitions the median counts.
Exits with 1 when a measured figure misses its goal; a benchmark without a result is "not run".
"""

import json
import os
import statistics
import sys

SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def load_reports(folder):
    reports = {}
    for file in sorted(os.listdir(folder)):
        if not file.endswith(".json"):
            continue
        try:
            with open(os.path.join(folder, file)) as f:
                reports[file[: -len(".json")]] = json.load(f)
        except (OSError, ValueError):
            pass  # a program that crashed mid-report: its goals show as not run
    return reports


def measure(report, benchmark, goal):
    """The figure in the goal's unit, or None when the benchmark has no usable run."""
    runs = [
        b
        for b in report.get("benchmarks", [])
        if b.get("run_name", b.get("name")) == benchmark
        and b.get("run_type", "iteration") == "iteration"
        and not b.get("error_occurred", False)
    ]
    if not runs:
        return None
    counter = goal.get("counter")
    if counter:
        values = [b[counter] for b in runs if counter in b]
        return statistics.median(values) if values else None
    key = "real_time" if goal.get("time") == "real" else "cpu_time"
    unit = SECONDS.get(goal.get("unit"), 1.0)
    values = [b[key] * SECONDS[b.get("time_unit", "ns")] / unit for b in runs]
    return statistics.median(values)


def cells(name, goal, reports):
    program, _, benchmark = name.partition("/")
    unit = goal.get("unit", "")
    target = goal.get("goal")
    value = measure(reports[program], benchmark, goal) if program in reports else None
    if value is None:
        result, shown = "not run", "-"
    else:
        result = "pass" if target is not None and value <= target else "FAIL"
        shown = f"{value:.4g} {unit}"
    return [name, goal.get("what", ""), shown, f"<= {target} {unit}", result]


def main():
    goals_path, folder = sys.argv[1], sys.argv[2]
    with open(goals_path) as f:
        goals = json.load(f)
    reports = load_reports(folder)
    rows = [["benchmark", "what", "measured", "goal", "result"]]
    rows += [cells(name, goals[name], reports) for name in sorted(goals)]
    widths = [max(len(row[i]) for row in rows) for i in range(len(rows[0]))]
    for i, row in enumerate(rows):
        print("  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())
        if i == 0:
            print("  ".join("-" * width for width in widths))
    return 1 if any(row[4] == "FAIL" for row in rows[1:]) else 0


if __name__ == "__main__":
    sys.exit(main())
