#!/usr/bin/env python3
"""Turns Google Benchmark JSON into a table: for each row, the median
megapixels per second of its repetitions, their spread (slowest to fastest
over the median), and the ratio of that median to the median of memcpy of
the same bytes at the same size (BM_Memcpy24, repeated in the same
interleaved run, so its rounds pair with no row's), for
each run given (bench-<table>.json: one run per table of row loops)."""
import json
import os
import statistics
import sys


def rows(path):
    """Rates of every repetition, by benchmark name, in the order first met,
    and the table of row loops the run made current."""
    run = json.load(open(path))
    runs = run["benchmarks"]
    rates = {}
    for r in runs:
        if r.get("run_type") == "aggregate":
            continue
        rate = r.get("Mpx/s")
        if rate is None:
            rate = r.get("items_per_second", 0.0) * 1e-6
        rates.setdefault(r["run_name"] if "run_name" in r else r["name"], []).append(rate)
    return rates, run.get("context", {}).get("row_table", "?")


def main(paths):
    print("medians of the repetitions; spread: (slowest to fastest) / median")
    print(f"{'table':6} {'benchmark':46} {'Mpx/s':>9} {'spread':>7} {'x memcpy':>9}")
    for path in paths:
        asked = os.path.basename(path)[len("bench-"):-len(".json")]
        rates, table = rows(path)
        if table != asked:
            print(f"({asked} was asked for; the {table} table ran)")
        for name, values in rates.items():
            rate = statistics.median(values)
            spread = 100 * (max(values) - min(values)) / rate if rate else 0
            parts = name.split("/")
            size = "/".join(parts[1:3])  # width/height come first; a path may follow
            limit = rates.get(f"BM_Memcpy24/{size}")
            ratio = f"{rate / statistics.median(limit):9.2f}" if limit else f"{'-':>9}"
            print(f"{table:6} {name:46} {rate:9.1f} {spread:6.0f}% {ratio}")


if __name__ == "__main__":
    main(sys.argv[1:])
