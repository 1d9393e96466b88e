#!/usr/bin/env python3
"""The memory of the Python token list: `tokenize` over long texts, one size
per process, printing the peak resident memory the call added per input
byte, the time, and the time ratio per doubling of the size (2.0 for
linear work).

    PYTHONPATH=build/python python3 bench/tokenize_memory.py

Two texts: `sum`, SELECT a + a + ... (two one-character tokens per four
bytes), and `lines`, statements over a few dozen names and numbers, one a
line.
"""
import math
import os
import subprocess
import sys

SIZES = [1 << 17, 1 << 18, 1 << 19, 1 << 20]

CHILD = r"""
import resource, sys, time
import _tarnwick_sql as tw
kind, n = sys.argv[1], int(sys.argv[2])
if kind == "sum":
    sql = "SELECT a" + " + a" * ((n - 8) // 4)
else:
    parts, size, i = [], 0, 0
    while size < n:
        line = "SELECT col%d, 'v%d' FROM tab%d WHERE x = %d;\n" % (i % 50, i % 7, i % 20, i)
        parts.append(line)
        size += len(line)
        i += 1
    sql = "".join(parts)
before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
start = time.perf_counter()
tokens = tw.tokenize(sql)
seconds = time.perf_counter() - start
grown = (resource.getrusage(resource.RUSAGE_SELF).ru_maxrss - before) * 1024  # ru_maxrss is in KiB
print(len(sql), len(tokens), seconds, grown)
"""


def main():
    for kind in ("sum", "lines"):
        print(kind)
        print(f"  {'bytes':>9} {'tokens':>8} {'time ms':>8} {'B/byte':>7} {'x/doubling':>10}")
        previous = None
        for size in SIZES:
            out = subprocess.run([sys.executable, "-c", CHILD, kind, str(size)], check=True, text=True,
                                 stdout=subprocess.PIPE, env=os.environ).stdout.split()
            nbytes, ntokens, seconds, grown = int(out[0]), int(out[1]), float(out[2]), int(out[3])
            ratio = ""
            if previous and previous[1] > 0:
                ratio = f"{(seconds / previous[1]) ** (1.0 / math.log2(nbytes / previous[0])):.2f}"
            print(f"  {nbytes:>9} {ntokens:>8} {seconds * 1000:>8.1f} {grown / nbytes:>7.0f} {ratio:>10}")
            previous = (nbytes, seconds)


if __name__ == "__main__":
    main()
