#!/usr/bin/env python3
"""Writes the game's sound clips into data/audio as Ogg Vorbis, synthesised from the parameters
in tools/sounds.json: effects as layers of oscillators and filtered noise, the two music loops
from a chord list and step patterns. The repository carries no recorded audio; the output is the
same every time (the noise is seeded and the Ogg stream serial is fixed).

A developer tool, never run by the build: it needs oggenc (Debian's vorbis-tools).

    tools/make_sounds.py            # every clip
    tools/make_sounds.py coin tick  # only these
"""

import json
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
PARAMS = os.path.join(HERE, "sounds.json")
OUT = os.path.join(HERE, "..", "data", "audio")

CHORDS = {
    "maj": [0, 4, 7, 12],
    "m": [0, 3, 7, 12],
    "maj7": [0, 4, 7, 11],
    "m7": [0, 3, 7, 10],
    "dom7": [0, 4, 7, 10],
    "sus4": [0, 5, 7, 12],
}


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def poly_blep(t, dt):
    # Smooths the jump of a saw or square so the high partials do not fold back as noise.
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def oscillator(wave_name, phase, dt):
    if wave_name == "sine":
        return math.sin(2.0 * math.pi * phase)
    if wave_name == "triangle":
        return 1.0 - 4.0 * abs(phase - 0.5)
    if wave_name == "saw":
        return 2.0 * phase - 1.0 - poly_blep(phase, dt)
    if wave_name == "square":
        s = 1.0 if phase < 0.5 else -1.0
        return s + poly_blep(phase, dt) - poly_blep((phase + 0.5) % 1.0, dt)
    raise ValueError("unknown wave " + wave_name)


def envelope(t, attack, decay, gate=None, release=0.04):
    a = t / attack if attack > 0 and t < attack else 1.0
    d = math.exp(-max(0.0, t - attack) / decay) if decay > 0 else 1.0
    r = math.exp(-(t - gate) / release) if gate is not None and t > gate else 1.0
    return a * d * r


def lowpass_coefficient(rate, cutoff):
    return 1.0 - math.exp(-2.0 * math.pi * min(cutoff, rate * 0.45) / rate)


def render_tone(out, rate, p, start=None, freq=None, gate=None):
    """Adds one oscillator note to `out`: a pitch glide from f0 to f1 (exponential), optional
    harmonics, vibrato [rate Hz, depth as a frequency share] and a low-pass sweep [from, to]."""
    start = p.get("start", 0.0) if start is None else start
    f0 = p["f0"] if freq is None else freq
    f1 = p.get("f1", f0) if freq is None else freq
    dur = p["dur"]
    harmonics = p.get("harmonics", [1.0])
    vib_rate, vib_depth = p.get("vibrato", [0.0, 0.0])
    lp = p.get("lowpass")
    detune = p.get("detune", 0.0)
    first = int(start * rate)
    n = int(dur * rate)
    fade = max(1, int(0.004 * rate))
    spreads = [1.0 - detune, 1.0 + detune] if detune else [1.0]
    for spread in spreads:
        phases = [0.0] * len(harmonics)
        y = 0.0
        for i in range(n):
            k = first + i
            if k >= len(out):
                break
            t = i / rate
            env = envelope(t, p["attack"], p["decay"], gate)
            if env < 1e-4 and t > p["attack"]:
                break
            u = t / dur
            f = f0 * (f1 / f0) ** u
            if vib_depth:
                f *= 1.0 + vib_depth * math.sin(2.0 * math.pi * vib_rate * t)
            f *= spread
            s = 0.0
            for h, amp in enumerate(harmonics):
                fh = f * (h + 1)
                if amp == 0 or fh >= rate * 0.45:
                    continue
                dt = fh / rate
                phases[h] = (phases[h] + dt) % 1.0
                s += amp * oscillator(p["wave"], phases[h], dt)
            if lp:
                cut = lp[0] * (lp[1] / lp[0]) ** u if isinstance(lp, list) else lp
                y += lowpass_coefficient(rate, cut) * (s - y)
                s = y
            tail = min(1.0, (n - i) / fade)
            out[k] += p["volume"] * env * tail * s / len(spreads)


def render_noise(out, rate, p, rng, start=None, highpass=False):
    start = p.get("start", 0.0) if start is None else start
    dur = p["dur"]
    lp = p.get("lowpass", [rate, rate])
    first = int(start * rate)
    n = int(dur * rate)
    fade = max(1, int(0.004 * rate))
    y = 0.0
    for i in range(n):
        k = first + i
        if k >= len(out):
            break
        t = i / rate
        env = envelope(t, p["attack"], p["decay"])
        u = t / dur
        x = rng.uniform(-1.0, 1.0)
        cut = lp[0] * (lp[1] / lp[0]) ** u
        y += lowpass_coefficient(rate, cut) * (x - y)
        s = x - y if highpass else y
        tail = min(1.0, (n - i) / fade)
        out[k] += p["volume"] * env * tail * s


def render_drum(out, rate, kind, at, volume, decay, rng):
    if kind == "kick":
        render_tone(out, rate, {"wave": "sine", "f0": 150, "f1": 42, "dur": decay * 3, "attack": 0.001,
                                "decay": decay, "volume": volume}, start=at)
        render_noise(out, rate, {"dur": 0.01, "attack": 0.0005, "decay": 0.003, "lowpass": [3000, 1000],
                                 "volume": volume * 0.3}, rng, start=at)
    elif kind == "snare":
        render_noise(out, rate, {"dur": decay * 3, "attack": 0.001, "decay": decay, "lowpass": [7000, 3000],
                                 "volume": volume}, rng, start=at)
        render_tone(out, rate, {"wave": "triangle", "f0": 220, "f1": 160, "dur": decay * 2, "attack": 0.001,
                                "decay": decay * 0.5, "volume": volume * 0.8}, start=at)
    elif kind == "hat":
        render_noise(out, rate, {"dur": decay * 3, "attack": 0.0005, "decay": decay, "lowpass": [7000, 7000],
                                 "volume": volume}, rng, start=at, highpass=True)
    else:
        raise ValueError("unknown drum " + kind)


def render_effect(rate, params, seed):
    rng = random.Random(seed)
    length = max(layer.get("start", 0.0) + layer["dur"] for layer in params["layers"])
    out = [0.0] * int(length * rate + 1)
    for layer in params["layers"]:
        if layer["type"] == "tone":
            render_tone(out, rate, layer)
        elif layer["type"] == "noise":
            render_noise(out, rate, layer, rng)
        else:
            raise ValueError("unknown layer " + layer["type"])
    return out


def render_music(rate, params, seed):
    """One loop of the chord list: each bar is sixteen steps, each instrument plays its steps
    with the chord tones named by `voices`. Notes ringing past the end wrap round to the start,
    so the loop joins without a gap or a click."""
    rng = random.Random(seed)
    step = 60.0 / params["bpm"] / 4.0
    bars = params["chords"]
    loop = len(bars) * 16 * step
    n = int(round(loop * rate))
    out = [0.0] * (n + int(4.0 * rate))
    for bar, (root, quality) in enumerate(bars):
        tones = CHORDS[quality]
        bar_start = bar * 16 * step
        for inst in params["instruments"]:
            for i, s in enumerate(inst["steps"]):
                at = bar_start + s * step
                if "drum" in inst:
                    render_drum(out, rate, inst["drum"], at, inst["volume"], inst["decay"], rng)
                    continue
                voices = inst["voices"]
                # One step a bar: the voices sound together; more: step i plays voice i.
                chord_tones = voices if len(inst["steps"]) == 1 else [voices[i % len(voices)]]
                for v in chord_tones:
                    note = root + tones[v % len(tones)] + inst["octave"]
                    gate = inst["length"] * step
                    tone = dict(inst)
                    tone["dur"] = gate + 6.0 * inst["decay"]
                    tone.setdefault("volume", 0.2)
                    render_tone(out, rate, tone, start=at, freq=midi_hz(note), gate=gate)
    for i in range(n, len(out)):
        out[i - n] += out[i]
    return out[:n]


def normalised(samples, peak):
    top = max(1e-9, max(abs(s) for s in samples))
    return [s * peak / top for s in samples]


def encode(name, samples, rate, quality, serial):
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav_path = os.path.join(tmp, name + ".wav")
        with wave.open(wav_path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(rate)
            w.writeframes(b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s)) * 32767))) for s in samples))
        ogg_path = os.path.join(OUT, name + ".ogg")
        subprocess.run(["oggenc", "--quiet", "-q", str(quality), "--serial", str(serial), "-o", ogg_path, wav_path],
                       check=True)
    print(f"{ogg_path}: {len(samples) / rate:.2f} s, {os.path.getsize(ogg_path)} bytes")


def main(names):
    with open(PARAMS) as f:
        params = json.load(f)
    rate = params["rate"]
    quality = params["quality"]
    clips = [(n, "effect", p) for n, p in params["effects"].items()] + \
            [(n, "music", p) for n, p in params["music"].items()]
    unknown = set(names) - {n for n, _, _ in clips}
    if unknown:
        sys.exit("make_sounds: no clip named " + ", ".join(sorted(unknown)))
    for serial, (name, kind, p) in enumerate(clips, start=1):
        if names and name not in names:
            continue
        samples = render_effect(rate, p, serial) if kind == "effect" else render_music(rate, p, serial)
        encode(name, normalised(samples, p["peak"]), rate, p.get("quality", quality), serial)


if __name__ == "__main__":
    main(sys.argv[1:])
