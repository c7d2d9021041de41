#!/usr/bin/python3
"""Peers of the benchmark suite that live in Debian's Python packages.

  peers.py mcp <cost.f64> rows cols seed_row seed_col runs <out>
      scikit-image's graph.MCP_Geometric(cost).find_costs from the seed (from 0);
      writes <out>.cost (cumulative costs, double) and <out>.steps (int8 column
      step, then int8 row step, to each pixel's predecessor).
  peers.py edt <volume.u8> d0 d1 d2 runs <out.f64> [s0 s1 s2]
      SciPy's exact Euclidean distance transform: every voxel's distance to the
      nearest voxel that holds 1, with voxels of s0 x s1 x s2 (default 1).
  peers.py fmm <volume.u8> d0 d1 d2 s0 s1 s2 order runs <out.f64>
      scikit-fmm's distance (first or second order) with dx = (s0, s1, s2) from
      the voxels that hold 1: its level set is the union of balls of radius r,
      half the smallest spacing, around them (phi = exact distance - r, so the
      interface is where it truly is), and r is added back to its distances.
      Only skfmm.distance is timed.

Arrays travel as raw column-major files. Prints "seconds <median>"; each timed
run includes the set-up a caller needs (building the MCP object, the mask).
"""
import statistics
import sys
import time

import numpy as np


def median_seconds(runs, work):
    seconds, result = [], None
    for _ in range(runs):
        start = time.perf_counter()
        result = work()
        seconds.append(time.perf_counter() - start)
    return statistics.median(seconds), result


def mcp(path, rows, cols, seed_row, seed_col, runs, out):
    from skimage.graph import MCP_Geometric  # here: it takes a second to load

    cost = np.ascontiguousarray(np.fromfile(path, np.float64).reshape((cols, rows)).T)

    def run():
        graph = MCP_Geometric(cost)
        return graph, graph.find_costs([(seed_row, seed_col)])

    seconds, (graph, (cumulative, traceback)) = median_seconds(runs, run)
    # traceback holds, per pixel, the index of the offset that led into it from
    # its predecessor; -1 at the seed picks the appended zero step.
    offsets = np.vstack([np.asarray(graph.offsets), [0, 0]])
    step = -offsets[traceback]
    cumulative.ravel(order="F").tofile(out + ".cost")
    np.concatenate([step[..., 1].ravel(order="F"), step[..., 0].ravel(order="F")]).astype(
        np.int8).tofile(out + ".steps")
    print("seconds", seconds)


def edt(path, d0, d1, d2, runs, out, spacing=(1.0, 1.0, 1.0)):
    from scipy import ndimage

    volume = np.fromfile(path, np.uint8).reshape((d2, d1, d0))
    sampling = tuple(reversed(spacing))  # the array's axes run (d2, d1, d0)
    seconds, distance = median_seconds(
        runs, lambda: ndimage.distance_transform_edt(volume != 1, sampling=sampling))
    distance.tofile(out)
    print("seconds", seconds)


def fmm(path, d0, d1, d2, spacing, order, runs, out):
    import skfmm
    from scipy import ndimage

    sources = np.fromfile(path, np.uint8).reshape((d2, d1, d0)) == 1
    dx = tuple(reversed(spacing))
    radius = 0.5 * min(spacing)
    phi = ndimage.distance_transform_edt(~sources, sampling=dx) - radius
    seconds, distance = median_seconds(runs, lambda: skfmm.distance(phi, dx=dx, order=order))
    distance = np.where(sources, 0.0, np.asarray(distance) + radius)
    distance.tofile(out)
    print("seconds", seconds)


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    if command == "mcp":
        mcp(args[0], *map(int, args[1:6]), args[6])
    elif command == "edt":
        edt(args[0], *map(int, args[1:5]), args[5], tuple(map(float, args[6:9])) or (1.0, 1.0, 1.0))
    elif command == "fmm":
        fmm(args[0], *map(int, args[1:4]), tuple(map(float, args[4:7])), *map(int, args[7:9]),
            args[9])
    else:
        sys.exit("usage: peers.py mcp|edt|fmm ...")
