#!/usr/bin/env python3
"""Writes src/protocol/byte_maps.h: the byte substitution tables of the message channel.

Run once; the output is committed and the game never runs this script. The tables are ours
to choose, but the data server and the collection server hold the same values, so changing
them breaks every deployed client: do not regenerate with other seeds.

Each table is a shuffle of 0..255 driven by splitmix64 from a fixed seed (no dependency on
Python's own generator, so any language reproduces it). A shuffle is redrawn until no byte
maps to itself, so no byte of a message ever travels as itself.
"""

import pathlib
import sys

MASK = (1 << 64) - 1

SEND_SEED = 0x536B7968756C6C31  # "Skyhull1"
RECV_SEED = 0x536B7968756C6C32  # "Skyhull2"


class SplitMix64:
    def __init__(self, seed):
        self.state = seed & MASK

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & MASK
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        return z ^ (z >> 31)

    def below(self, n):
        # Rejection sampling: no modulo bias.
        limit = (1 << 64) - ((1 << 64) % n)
        while True:
            value = self.next()
            if value < limit:
                return value % n


def derangement(seed):
    rng = SplitMix64(seed)
    while True:
        table = list(range(256))
        for i in range(255, 0, -1):  # Fisher-Yates
            j = rng.below(i + 1)
            table[i], table[j] = table[j], table[i]
        if all(table[b] != b for b in range(256)):
            return table


def inverse(table):
    result = [0] * 256
    for b, mapped in enumerate(table):
        result[mapped] = b
    return result


def cpp_array(name, table, comment):
    rows = []
    for start in range(0, 256, 16):
        rows.append("    " + ", ".join("0x%02X" % v for v in table[start:start + 16]) + ",")
    return "%s\ninline constexpr ByteMap %s = {{\n%s\n}};\n" % (comment, name, "\n".join(rows))


def main():
    send = derangement(SEND_SEED)
    recv = derangement(RECV_SEED)
    parts = [
        "// The message channel's byte substitution tables, written by tools/make_scramble_tables.py",
        "// (which reproduces exactly these values; never edit them by hand: the servers hold the",
        "// same tables). Every byte b of a body travels as table[b]; each table comes with its",
        "// inverse, which is what the other side applies. All four are permutations without fixed",
        "// points, so no byte of a message travels as itself.",
        "#pragma once",
        "",
        "#include <array>",
        "#include <cstdint>",
        "",
        "namespace OrvBasic::Common {",
        "",
        "using ByteMap = std::array<uint8_t, 256>;",
        "",
        cpp_array("kSendByteMap", send,
                  "// Applied by the client to every request body. The collection back-end scrambles its\n"
                  "// messages with the same table."),
        cpp_array("kSendByteMapInverse", inverse(send),
                  "// The servers' side of kSendByteMap: turns a request body back into plain bytes."),
        cpp_array("kRecvByteMap", recv,
                  "// Applied by the client to every reply body, turning it into plain bytes."),
        cpp_array("kRecvByteMapInverse", inverse(recv),
                  "// The data server's side of kRecvByteMap: how it scrambles a reply before sending."),
        "constexpr bool IsInversePair(const ByteMap& forward, const ByteMap& backward) {",
        "  for (int b = 0; b < 256; ++b) {",
        "    if (backward[forward[b]] != b || forward[b] == b) return false;",
        "  }",
        "  return true;",
        "}",
        "static_assert(IsInversePair(kSendByteMap, kSendByteMapInverse));",
        "static_assert(IsInversePair(kRecvByteMap, kRecvByteMapInverse));",
        "",
        "}  // namespace OrvBasic::Common",
        "",
    ]
    target = pathlib.Path(__file__).resolve().parent.parent / "src/protocol/byte_maps.h"
    if len(sys.argv) > 1:
        target = pathlib.Path(sys.argv[1])
    target.write_text("\n".join(parts))
    print("wrote", target)


if __name__ == "__main__":
    main()
