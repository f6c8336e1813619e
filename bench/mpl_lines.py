#!/usr/bin/python3
"""matplotlib's filled contours with contour lines and their labels.

    mpl_lines.py DATA.csv LEVELS PLOT.png [WIDTHxHEIGHT]

As mpl_contour.py (the same levels, triangulation, colours and size), then
tricontour draws every level as a thin black line and clabel writes the
level values along the lines (inline, the lines broken under the labels):
what `contourplot render --lines --labels` draws.
"""
import sys

import matplotlib

matplotlib.use("Agg")


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    import numpy as np
    import matplotlib.pyplot as plt
    import matplotlib.tri as mtri

    path, count, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    width, height = (int(s) for s in (sys.argv[4] if len(sys.argv) == 5 else "337x384").split("x"))
    data = np.loadtxt(path, delimiter=",", skiprows=1)
    x, y, v = data[:, 0], data[:, 1], data[:, 2]
    low, high = v.min(), v.max()
    levels = [(high - low) * k / (count + 1) + low for k in range(1, count + 1)]

    dpi = 100
    fig = plt.figure(figsize=(width / dpi, height / dpi), dpi=dpi)
    ax = fig.add_axes([0, 0, 1, 1])
    ax.set_axis_off()
    triangulation = mtri.Triangulation(x, y)
    ax.tricontourf(triangulation, v, levels=levels, cmap="coolwarm", extend="both")
    lines = ax.tricontour(triangulation, v, levels=levels, colors="k", linewidths=0.6)
    ax.clabel(lines, fontsize=8, inline=True)
    fig.savefig(out, dpi=dpi)


if __name__ == "__main__":
    main()
