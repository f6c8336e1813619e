#!/usr/bin/python3
"""What a user would run instead of contourplot: matplotlib's filled contours.

    mpl_contour.py DATA.csv LEVELS PLOT.png [WIDTHxHEIGHT]
    mpl_contour.py --info

Reads the CSV (header line, then X,Y,value) with numpy, triangulates it with
matplotlib.tri.Triangulation (Delaunay by Qhull), fills it with tricontourf
at LEVELS evenly spaced levels strictly inside the value range (the levels
contourplot computes: min + (max - min) * k / (LEVELS + 1), k = 1..LEVELS;
extend="both" fills below the first and above the last level too, as
contourplot does), and saves the map alone at the given size (default
337x384 pixels) with the Agg backend. --info prints the versions and the
BLAS in use, for the results file.
"""
import os
import sys

import matplotlib

matplotlib.use("Agg")


def info():
    import numpy
    numpy.dot(numpy.ones((64, 64)), numpy.ones((64, 64)))  # loads the BLAS
    with open("/proc/self/maps") as maps:
        libraries = {os.path.realpath(line.split()[-1]) for line in maps if "blas" in line.lower()}
    blas = ", ".join(sorted(libraries)) or "none loaded"
    try:
        import threadpoolctl
        pools = [p for p in threadpoolctl.threadpool_info() if p.get("user_api") == "blas"]
        blas += "".join(f"; {p.get('internal_api')} {p.get('version')}, kernel {p.get('architecture')}"
                        for p in pools)
    except ImportError:
        pass
    print(f"matplotlib {matplotlib.__version__}, numpy {numpy.__version__}, "
          f"Python {sys.version.split()[0]}, BLAS: {blas}")


def main():
    if sys.argv[1:] == ["--info"]:
        return info()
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
    ax.tricontourf(mtri.Triangulation(x, y), v, levels=levels, cmap="coolwarm", extend="both")
    fig.savefig(out, dpi=dpi)


if __name__ == "__main__":
    main()
