"""What the suite's Python peers share (bench/edt_peer.py, <folder>/bench/*_peer.py).

Each peer is a program of its own, run with Debian's Python by bench_common.m,
which puts this folder on PYTHONPATH. Arrays travel as raw column-major files; a
peer prints "seconds <median>", and each timed run includes the set-up a caller
needs.
"""
import statistics
import time


def median_seconds(runs, work):
    """The median time of runs calls of work, and the last call's result."""
    seconds, result = [], None
    for _ in range(runs):
        start = time.perf_counter()
        result = work()
        seconds.append(time.perf_counter() - start)
    return statistics.median(seconds), result
