#!/usr/bin/python3
"""Helpers of bench/lines_bench.sh.

    lines_bench_stats.py time FILE          seconds and peak MiB of a /usr/bin/time -v report
    lines_bench_stats.py header             the table's header
    lines_bench_stats.py row SET P L M      a table row from the runs' "seconds MiB" lines
    lines_bench_stats.py section FILE NEW   NEW replaces the lines section of FILE (or is appended)
"""
import os
import re
import statistics
import sys


def time_report(path):
    text = open(path).read()
    clock = re.search(r"Elapsed \(wall clock\) time.*: (.*)", text).group(1).split(":")
    seconds = sum(float(part) * 60 ** i for i, part in enumerate(reversed(clock)))
    peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", text).group(1)) / 1024
    print(f"{seconds:.2f} {peak:.0f}")


def runs(path):
    rows = [tuple(map(float, line.split())) for line in open(path) if line.strip()]
    return statistics.median(r[0] for r in rows), max(r[1] for r in rows)


def row(name, plain_path, lines_path, mpl_path):
    (plain, plain_mem), (lines, lines_mem), (mpl, mpl_mem) = map(runs, (plain_path, lines_path, mpl_path))
    added = f"+{100 * (lines - plain) / plain:.0f} %" if plain > 0 else "?"
    print(f"| {name} | {plain:.2f} s, {plain_mem:.0f} MiB | {lines:.2f} s, {lines_mem:.0f} MiB | {added} "
          f"| {mpl:.2f} s, {mpl_mem:.0f} MiB |")


def section(path, new_path):
    new = open(new_path).read()
    text = open(path).read() if os.path.exists(path) else ""
    pattern = re.compile(r"<!-- lines-bench:.*?<!-- /lines-bench -->\n", re.S)
    if pattern.search(text):
        text = pattern.sub(lambda m: new, text)
    else:
        text = text.rstrip("\n") + "\n\n" + new
    open(path, "w").write(text)


def main():
    command, args = sys.argv[1], sys.argv[2:]
    if command == "time":
        time_report(*args)
    elif command == "header":
        print("| Data set | render | render --lines --labels | added by lines and labels "
              "| matplotlib tricontourf + tricontour + clabel |")
        print("|---|---|---|---|---|")
    elif command == "row":
        row(*args)
    elif command == "section":
        section(*args)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
