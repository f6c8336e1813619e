#!/usr/bin/python3
"""Writes a seeded boundary for the blanking benchmarks as a text ring file.

    bench_boundary.py OUT [VERTICES]

A wobbly outline of VERTICES points (default 2000) round the middle of the
[0,1000)^2 data square, with two round holes of 200 points each; the same
arguments always give the same bytes.
"""
import math
import sys

import numpy as np


def ring(cx, cy, radius, wobble, count, rng, clockwise=False):
    angles = np.linspace(0.0, 2.0 * math.pi, count, endpoint=False)
    if clockwise:
        angles = angles[::-1]
    # A few slow waves and a little noise: many boundary edges cross elements.
    r = radius * (1.0 + wobble * (0.5 * np.sin(5 * angles) + 0.3 * np.cos(11 * angles)
                                  + 0.2 * rng.uniform(-1.0, 1.0, count)))
    return [(cx + a * math.cos(t), cy + a * math.sin(t)) for a, t in zip(r, angles)]


def main():
    out = sys.argv[1]
    vertices = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    rng = np.random.default_rng(17)
    rings = [ring(500.0, 500.0, 380.0, 0.12, vertices, rng),
             ring(380.0, 420.0, 70.0, 0.05, 200, rng, True),
             ring(640.0, 600.0, 60.0, 0.05, 200, rng, True)]
    with open(out, "w") as f:
        f.write("# bench boundary: outer ring and two holes\n")
        f.write("\n\n".join("\n".join(f"{x:.4f},{y:.4f}" for x, y in r) for r in rings))
        f.write("\n")


if __name__ == "__main__":
    main()
