#!/usr/bin/env python3
"""Writes the game's small sound clips into data/audio: short mono 16-bit WAVs at 11025 Hz,
made from sines and noise so the repository carries no recorded audio. Run from anywhere;
the output is the same every time (the noise is seeded)."""

import math
import os
import random
import struct
import wave

RATE = 11025
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "audio")


def write(name, samples):
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))
    print(path, len(samples), "frames")


def envelope(i, n, attack=0.01):
    # A short attack and a linear release, so no clip starts or ends with a click.
    a = int(RATE * attack)
    return min(1.0, i / a if a else 1.0) * (1.0 - i / n)


def tone(freq, seconds, volume=0.5):
    n = int(RATE * seconds)
    return [volume * envelope(i, n) * math.sin(2 * math.pi * freq * i / RATE) for i in range(n)]


def noise(seconds, volume=0.4, seed=7):
    rng = random.Random(seed)
    n = int(RATE * seconds)
    return [volume * envelope(i, n, 0.002) * rng.uniform(-1, 1) for i in range(n)]


def arpeggio(freqs, note_seconds, volume=0.35):
    out = []
    for f in freqs:
        out += tone(f, note_seconds, volume)
    return out


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write("click", tone(880, 0.08))
    write("hit", noise(0.12))
    write("coin", tone(1318.5, 0.05) + tone(1760, 0.1))
    write("back", arpeggio([261.6, 329.6, 392.0, 523.3, 392.0, 329.6, 293.7, 246.9], 0.25))
