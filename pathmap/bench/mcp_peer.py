#!/usr/bin/python3
"""scikit-image's least-cost paths, the peer of the path map (bench/peers.py).

  mcp_peer.py <cost.f64> rows cols seed_row seed_col runs <out>
      graph.MCP_Geometric(cost).find_costs from the seed (from 0); writes
      <out>.cost (cumulative costs, double) and <out>.steps (int8 column step,
      then int8 row step, to each pixel's predecessor).
"""
import sys

import numpy as np

from peers import median_seconds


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


if __name__ == "__main__":
    args = sys.argv[1:]
    if len(args) != 7:
        sys.exit(__doc__)
    mcp(args[0], *map(int, args[1:6]), args[6])
