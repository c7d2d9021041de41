#!/usr/bin/python3
"""scikit-fmm's fast marching, a peer of the distance with a voxel spacing
(bench/peers.py).

  fmm_peer.py <volume.u8> d0 d1 d2 s0 s1 s2 order runs <out.f64>
      skfmm.distance (first or second order) with dx = (s0, s1, s2) from the
      voxels that hold 1: its level set is the union of balls of radius r, half
      the smallest spacing, around them (phi = exact distance - r, so the
      interface is where it truly is), and r is added back to its distances.
      Only skfmm.distance is timed.
"""
import sys

import numpy as np

from peers import median_seconds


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
    args = sys.argv[1:]
    if len(args) != 10:
        sys.exit(__doc__)
    fmm(args[0], *map(int, args[1:4]), tuple(map(float, args[4:7])), *map(int, args[7:9]),
        args[9])
