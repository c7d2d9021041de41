#!/usr/bin/python3
"""SciPy's exact Euclidean distance transform, a peer of the suite's distance maps.

  edt_peer.py <volume.u8> d0 d1 d2 runs <out.f64> [s0 s1 s2]
      every voxel's distance to the nearest voxel that holds 1, with voxels of
      s0 x s1 x s2 (default 1).
"""
import sys

import numpy as np
from scipy import ndimage

from peers import median_seconds


def edt(path, d0, d1, d2, runs, out, spacing=(1.0, 1.0, 1.0)):
    volume = np.fromfile(path, np.uint8).reshape((d2, d1, d0))
    sampling = tuple(reversed(spacing))  # the array's axes run (d2, d1, d0)
    seconds, distance = median_seconds(
        runs, lambda: ndimage.distance_transform_edt(volume != 1, sampling=sampling))
    distance.tofile(out)
    print("seconds", seconds)


if __name__ == "__main__":
    args = sys.argv[1:]
    if len(args) not in (6, 9):
        sys.exit(__doc__)
    edt(args[0], *map(int, args[1:5]), args[5], tuple(map(float, args[6:9])) or (1.0, 1.0, 1.0))
