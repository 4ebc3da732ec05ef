#!/usr/bin/env python3
"""Turns Google Benchmark JSON into a table: megapixels per second and the
ratio to memcpy of the same bytes at the same size (the memory limit), for
each run given (bench-<table>.json: one run per table of row loops)."""
import json
import os
import sys


def rows(path):
    runs = json.load(open(path))["benchmarks"]
    rates = {}
    for r in runs:
        if r.get("run_type") == "aggregate":
            continue
        rates[r["name"]] = r.get("Mpx/s", 0.0)
    return rates


def main(paths):
    print(f"{'table':6} {'benchmark':46} {'Mpx/s':>9} {'x memcpy':>9}")
    for path in paths:
        table = os.path.basename(path)[len("bench-"):-len(".json")]
        rates = rows(path)
        for name, rate in rates.items():
            parts = name.split("/")
            size = "/".join(parts[1:3])  # width/height come first; a path may follow
            limit = rates.get(f"BM_Memcpy24/{size}")
            ratio = f"{rate / limit:9.2f}" if limit else f"{'-':>9}"
            print(f"{table:6} {name:46} {rate:9.1f} {ratio}")


if __name__ == "__main__":
    main(sys.argv[1:])
