#!/usr/bin/python3
"""Writes the seeded benchmark data sets as CSV files (header X,Y,value).

    bench_data.py OUTDIR NAME...

NAME is one of the sets below; each file is OUTDIR/NAME.csv. The same name
always gives the same bytes (fixed seeds), so runs on different days and
machines plot the same points.

  10k, 100k, 500k, 2M, 4M, 10M
                        uniform random points in [0,1000)^2, smooth values
  grid500               a 500 x 500 regular grid with spacing 2, row by row
  noisy20k              20,000 uniform random points with random values

Coordinates have three decimals (grid: whole numbers) and values four.
Points that coincide after rounding are dropped (keeping the first), so
every set is a set of distinct points in random file order.
"""
import os
import sys

import numpy as np

UNIFORM = {"10k": 10_000, "100k": 100_000, "500k": 500_000, "2M": 2_000_000,
           "4M": 4_000_000, "10M": 10_000_000}
ALL = list(UNIFORM) + ["grid500", "noisy20k"]


def smooth(x, y):
    # A few hills and a tilt: many closed contours, no flat areas.
    return (40.0 * np.sin(x / 170.0) * np.cos(y / 130.0)
            + 15.0 * np.sin((x + 2.0 * y) / 400.0) + 0.03 * x)


def distinct(x, y):
    # Indices of the first occurrence of each (x, y), in file order.
    _, first = np.unique(np.stack([x, y], axis=1), axis=0, return_index=True)
    return np.sort(first)


def uniform(n, seed, noisy):
    rng = np.random.default_rng(seed)
    x = np.round(rng.uniform(0.0, 1000.0, n), 3)
    y = np.round(rng.uniform(0.0, 1000.0, n), 3)
    v = rng.uniform(0.0, 100.0, n) if noisy else smooth(x, y)
    keep = distinct(x, y)
    return x[keep], y[keep], np.round(v[keep], 4)


def grid(side, spacing):
    ys, xs = np.meshgrid(np.arange(side) * spacing, np.arange(side) * spacing, indexing="ij")
    x, y = xs.ravel().astype(float), ys.ravel().astype(float)
    return x, y, np.round(smooth(x, y), 4)


def make(name):
    if name in UNIFORM:
        return uniform(UNIFORM[name], seed=1000 + ALL.index(name), noisy=False), "%.3f"
    if name == "grid500":
        return grid(500, 2), "%d"
    if name == "noisy20k":
        return uniform(20_000, seed=2020, noisy=True), "%.3f"
    sys.exit(f"bench_data.py: unknown data set '{name}' (known: {', '.join(ALL)})")


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    for name in sys.argv[2:]:
        (x, y, v), coord = make(name)
        path = os.path.join(outdir, name + ".csv")
        np.savetxt(path, np.stack([x, y, v], axis=1), fmt=[coord, coord, "%.4f"],
                   delimiter=",", header="X,Y,value", comments="")
        print(f"{name} {len(x)}")


if __name__ == "__main__":
    main()
