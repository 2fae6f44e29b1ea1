#!/usr/bin/python3
"""The numpy peer of gauss4: the same systems solved the way a short numpy
script would do it. Reads the whole TSV file (argument or standard input) at once,
solves every system with one batched numpy.linalg.solve, and prints for each
system its four unknowns and the determinant with '%.15g', tab-separated; a
system with a cell that is not a number or a singular matrix gets "error".
"""

import re
import sys

import numpy


def main():
    source = open(sys.argv[1], "rb") if len(sys.argv) > 1 else sys.stdin.buffer
    data = source.read()
    # A cell that is not a number becomes NaN; then all cells are converted
    # at once.
    pieces, end = [], 0
    for bad in re.finditer(rb"[^\s0-9.eE+-]", data):
        if bad.start() < end:
            continue
        start = max(data.rfind(b"\t", 0, bad.start()), data.rfind(b"\n", 0, bad.start())) + 1
        stop = min(i for i in (data.find(b"\t", bad.start()), data.find(b"\n", bad.start()),
                               len(data)) if i >= 0)
        pieces += [data[end:start], b"nan"]
        end = stop
    data = b"".join(pieces) + data[end:]
    values = numpy.fromstring(data, sep=" ")
    count = len(values) // 20
    cells = values[: count * 20]
    cells = cells.reshape(count, 4, 5)
    a, b = cells[:, :, :4], cells[:, :, 4]
    determinant = numpy.linalg.det(numpy.nan_to_num(a))
    good = numpy.isfinite(cells).all(axis=(1, 2)) & (determinant != 0)
    solution = numpy.full((count, 4), numpy.nan)
    solution[good] = numpy.linalg.solve(a[good], b[good][:, :, None])[:, :, 0]
    out = []
    for i in range(count):
        if good[i]:
            out.append("%.15g\t%.15g\t%.15g\t%.15g\t%.15g\n"
                       % (solution[i, 0], solution[i, 1], solution[i, 2], solution[i, 3],
                          determinant[i]))
        else:
            out.append("error\n")
    sys.stdout.write("".join(out))


if __name__ == "__main__":
    main()
