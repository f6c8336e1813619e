#!/usr/bin/python3
"""Turns the timed runs of compare_matplotlib.sh into a Markdown table.

    results_table.py WORKDIR TIMEOUT

WORKDIR holds points.txt (set, points), runs.tsv (set, tool, repeat, exit
status) and runs/SET.TOOL.N.{time,err,png}, where .time is the report of
/usr/bin/time -v. A run that timed out counts as slower than any finished
one, so a median can be "> T s"; a failed run is shown with its message.
"""
import os
import statistics
import struct
import sys

TIMED_OUT = (124, 137)  # timeout's status for a stopped command (TERM, then KILL)
NAMES = {"ours": "contourplot", "mpl": "matplotlib"}


def time_report(path):
    fields = {}
    with open(path) as f:
        for line in f:
            key, _, value = line.strip().rpartition(": ")
            fields[key] = value
    clock = [float(p) for p in fields["Elapsed (wall clock) time (h:mm:ss or m:ss)"].split(":")]
    elapsed = sum(p * 60 ** i for i, p in enumerate(reversed(clock)))
    cpu = float(fields["User time (seconds)"]) + float(fields["System time (seconds)"])
    return elapsed, cpu, int(fields["Maximum resident set size (kbytes)"]) / 1024.0


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def first_error(path):
    with open(path, errors="replace") as f:
        lines = [l.strip() for l in f if l.strip()]
    return lines[-1][:80] if lines else "no message"


def summarise(work, limit, set_name, tool):
    runs = [r for r in RUNS if r[0] == set_name and r[1] == tool]
    if not runs:
        return None
    times, cpus, mems, notes = [], [], [], []
    for _, _, n, status in runs:
        base = os.path.join(work, "runs", f"{set_name}.{tool}.{n}")
        if status in TIMED_OUT:
            times.append(float("inf"))
            continue
        if status != 0:
            return {"failed": f"failed (exit {status}: {first_error(base + '.err')})"}
        if not os.path.exists(base + ".png") or png_size(base + ".png") is None:
            return {"failed": "finished without a picture"}
        elapsed, cpu, mem = time_report(base + ".time")
        times.append(elapsed)
        cpus.append(cpu)
        mems.append(mem)
    median = statistics.median(times)
    return {
        "median": median,
        "text": f"> {limit} s" if median == float("inf") else f"{median:.2f} s",
        "cpu": statistics.median(cpus) if cpus and median != float("inf") else None,
        "mem": statistics.median(mems) if mems else None,
        "runs": ", ".join("> %d" % limit if t == float("inf") else "%.2f" % t for t in times),
    }


def ratio(ours, theirs, limit):
    if not ours or not theirs or "failed" in ours or "failed" in theirs:
        return "–"
    if theirs["median"] == float("inf"):
        return "–"
    if ours["median"] == float("inf"):
        return f"> {limit / theirs['median']:.2f}"
    return f"{ours['median'] / theirs['median']:.3f}"


def main():
    global RUNS
    work, limit = sys.argv[1], int(sys.argv[2])
    mpl_limit = int(sys.argv[3]) if len(sys.argv) > 3 else limit
    with open(os.path.join(work, "points.txt")) as f:
        points = dict(line.split() for line in f if line.strip())
    with open(os.path.join(work, "runs.tsv")) as f:
        RUNS = [(s, t, n, int(code)) for s, t, n, code in (l.rstrip("\n").split("\t") for l in f if l.strip())]

    seconds = lambda t: "–" if t is None else f"{t:.2f} s"
    mb = lambda r: "–" if not r or r.get("mem") is None else f"{r['mem']:.0f} MB"
    cell = lambda r: "–" if not r else r.get("failed") or r["text"]
    print("| data set | points | contourplot (median) | matplotlib (median) | time ours/matplotlib "
          "| CPU time ours/matplotlib | peak memory ours | peak memory matplotlib | memory ours/matplotlib |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|")
    detail = []
    for name in points:
        ours, theirs = summarise(work, limit, name, "ours"), summarise(work, mpl_limit, name, "mpl")
        memory = "–"
        if ours and theirs and ours.get("mem") and theirs.get("mem"):
            memory = f"{ours['mem'] / theirs['mem']:.3f}"
        cpu = "–"
        if ours and theirs and ours.get("cpu") and theirs.get("cpu"):
            cpu = f"{ours['cpu'] / theirs['cpu']:.3f}"
        print(f"| {name} | {int(points[name]):,} | {cell(ours)} | {cell(theirs)} | {ratio(ours, theirs, limit)} "
              f"| {cpu} | {mb(ours)} | {mb(theirs)} | {memory} |")
        for tool, r in (("ours", ours), ("mpl", theirs)):
            if r and "runs" in r:
                detail.append(f"| {name} | {NAMES[tool]} | {r['runs']} | {seconds(r['cpu'])} |")
    print()
    print("Median wall-clock time of the whole process and median peak resident memory")
    print("(`/usr/bin/time -v`), with the ratios of those medians from this run. On a")
    print("shared, loaded machine the CPU-time ratio (user + sys) is the steadier of the two.")
    print()
    print("| data set | program | each run, elapsed s (in order) | median CPU time (user + sys) |")
    print("|---|---|---|---:|")
    print("\n".join(detail))


if __name__ == "__main__":
    main()
