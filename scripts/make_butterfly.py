#!/usr/bin/env python3
"""Writes the butterfly table of the ocean's inverse transform of SIZE points as a float texture (.rgbaf).

Usage: scripts/make_butterfly.py SIZE OUT.rgbaf   (SIZE is a power of two)

The sample's tables were made with
    scripts/make_butterfly.py 64 examples/siege/assets/effects/sea/butterfly64.rgbaf
    scripts/make_butterfly.py 128 examples/siege/assets/effects/sea/butterfly128.rgbaf

The table has one column for each stage and one row for each point, from the bottom up. A texel holds the twiddle
factor (red, green) and the two points read (blue, alpha); the first stage reads in bit-reversed order. The
ocean's tests compute the same tables and hold the sample's to them.
"""
import math
import struct
import sys


def reversed_bits(index, bits):
    result = 0
    for bit in range(bits):
        result |= ((index >> bit) & 1) << (bits - 1 - bit)
    return result


def table(size):
    stages = size.bit_length() - 1
    if size < 2 or 1 << stages != size:
        sys.exit(f"a butterfly table needs a power of two, not {size}")
    texels = {}
    for stage in range(stages):
        span = 1 << stage
        for i in range(size):
            place = i % (2 * span)
            lower = place < span
            first = i if lower else i - span
            second = first + span
            angle = 2 * math.pi * (place % span) / (2 * span)
            # The lower half adds the twiddled second point, the upper half takes it away.
            sign = 1 if lower else -1
            if stage == 0:
                first, second = reversed_bits(first, stages), reversed_bits(second, stages)
            texels[stage, i] = (sign * math.cos(angle), sign * math.sin(angle), first, second)
    rows = b"".join(struct.pack("<4f", *texels[stage, i]) for i in range(size) for stage in range(stages))
    return b"QFTX" + struct.pack("<II", stages, size) + rows


def main():
    if len(sys.argv) != 3 or not sys.argv[1].isdigit():
        sys.exit(__doc__.strip().splitlines()[2])
    with open(sys.argv[2], "wb") as out:
        out.write(table(int(sys.argv[1])))


main()
