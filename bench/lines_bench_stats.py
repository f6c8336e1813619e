#!/usr/bin/python3
"""Helpers of bench/lines_bench.sh.

    lines_bench_stats.py time FILE          wall seconds, peak MiB and CPU seconds of a /usr/bin/time -v report
    lines_bench_stats.py header             the table's header
    lines_bench_stats.py row SET P L M      a table row from the runs' "seconds MiB CPU" lines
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
    cpu = sum(float(re.search(rf"{kind} time \(seconds\): (.*)", text).group(1))
              for kind in ("User", "System"))
    print(f"{seconds:.2f} {peak:.0f} {cpu:.2f}")


def runs(path):
    """Median wall and CPU seconds and the largest peak memory of a command's runs."""
    rows = [tuple(map(float, line.split())) for line in open(path) if line.strip()]
    return (statistics.median(r[0] for r in rows), statistics.median(r[2] for r in rows),
            max(r[1] for r in rows))


def cell(run):
    wall, cpu, memory = run
    return f"{wall:.2f} s ({cpu:.2f} s CPU), {memory:.0f} MiB"


def added(plain, lines):
    return f"+{100 * (lines - plain) / plain:.0f} %" if plain > 0 else "?"


def row(name, plain_path, lines_path, mpl_path):
    plain, lines, mpl = map(runs, (plain_path, lines_path, mpl_path))
    print(f"| {name} | {cell(plain)} | {cell(lines)} | {added(plain[0], lines[0])} wall, "
          f"{added(plain[1], lines[1])} CPU | {cell(mpl)} |")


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
