#!/usr/bin/env python3
"""Synthesises the game's sound clips into content/audio/<name>.wav.

Every clip is made here from sine waves, envelopes and seeded noise, so the output is the same on
every run and the repository carries no recorded sound. Format: mono, 22050 Hz, 16-bit PCM.
Music loops are a few seconds long and end where they start (whole bars) so they loop cleanly.

Usage: tools/make_sounds.py [output_dir]   (default: content/audio next to this script's repo)
"""

import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def tone(freq, seconds, amp=0.5, shape="sine", freq_end=None):
    """A tone whose frequency glides linearly from freq to freq_end."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    end = freq if freq_end is None else freq_end
    for i in range(n):
        f = freq + (end - freq) * (i / max(1, n - 1))
        phase += 2 * math.pi * f / RATE
        if shape == "sine":
            v = math.sin(phase)
        elif shape == "square":
            v = 1.0 if math.sin(phase) >= 0 else -1.0
        elif shape == "saw":
            v = 2.0 * ((phase / (2 * math.pi)) % 1.0) - 1.0
        else:  # triangle
            v = 2.0 * abs(2.0 * ((phase / (2 * math.pi)) % 1.0) - 1.0) - 1.0
        out.append(v * amp)
    return out


def noise(seconds, amp=0.5, seed=1, smooth=0.0):
    """White noise; smooth in [0, 1) low-passes it (higher is darker)."""
    rng = random.Random(seed)
    out = []
    prev = 0.0
    for _ in range(int(seconds * RATE)):
        v = rng.uniform(-1.0, 1.0)
        prev = prev * smooth + v * (1.0 - smooth)
        out.append(prev * amp)
    if smooth > 0:  # low-passing loses level; bring it back
        peak = max(1e-9, max(abs(x) for x in out))
        out = [x / peak * amp for x in out]
    return out


def envelope(samples, attack=0.005, release=0.05, decay_power=None):
    """Linear attack and release; decay_power makes an exponential-looking fall over the whole."""
    n = len(samples)
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i, v in enumerate(samples):
        g = 1.0
        if i < a:
            g *= i / a
        if i > n - r:
            g *= max(0.0, (n - i) / r)
        if decay_power is not None:
            g *= (1.0 - i / n) ** decay_power
        out.append(v * g)
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    out = [0.0] * n
    for t in tracks:
        for i, v in enumerate(t):
            out[i] += v
    return out


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def at(offset_seconds, samples, total_seconds):
    """Places samples at an offset inside a silent track of the given length."""
    track = silence(total_seconds)
    start = int(offset_seconds * RATE)
    for i, v in enumerate(samples):
        if start + i < len(track):
            track[start + i] += v
    return track


def note_freq(semitones_from_a4):
    return 440.0 * 2 ** (semitones_from_a4 / 12.0)


# --- the clips ---------------------------------------------------------------------------------


def gunshot(seed, body_freq=90.0, length=0.45):
    crack = envelope(noise(length, 0.9, seed), 0.001, 0.02, decay_power=6)
    thump = envelope(tone(body_freq, length, 0.7, freq_end=body_freq * 0.5), 0.001, 0.05,
                     decay_power=4)
    tail = envelope(noise(length, 0.3, seed + 7, smooth=0.9), 0.01, 0.1, decay_power=2)
    return mix(crack, thump, tail)


def click(freq=2200.0, length=0.05):
    return envelope(mix(tone(freq, length, 0.5), noise(length, 0.2, 3)), 0.001, 0.03,
                    decay_power=3)


def blip(freqs, each=0.07, amp=0.45):
    return concat(*[envelope(tone(f, each, amp, "square"), 0.002, 0.02) for f in freqs])


def whoosh(seconds, seed, rise=True):
    base = noise(seconds, 0.6, seed, smooth=0.85)
    n = len(base)
    out = []
    for i, v in enumerate(base):
        t = i / n
        g = math.sin(math.pi * t) ** 2
        g *= (0.4 + 0.6 * t) if rise else (1.0 - 0.6 * t)
        out.append(v * g)
    return out


def voice(seed, syllables, base=180.0):
    """Voice-like beeps: vowel-ish formant buzzes with a wandering pitch."""
    rng = random.Random(seed)
    parts = []
    for _ in range(syllables):
        f = base * rng.uniform(0.85, 1.3)
        dur = rng.uniform(0.09, 0.18)
        buzz = tone(f, dur, 0.35, "saw", freq_end=f * rng.uniform(0.85, 1.1))
        formant = tone(f * rng.choice([3.0, 4.0, 5.0]), dur, 0.12)
        parts.append(envelope(mix(buzz, formant), 0.01, 0.04))
        parts.append(silence(rng.uniform(0.02, 0.06)))
    return concat(*parts)


def music_loop(seed, root, minor, bpm=120, bars=2, bright=1.0):
    """A short arpeggio over a bass line; whole bars so the end meets the start."""
    rng = random.Random(seed)
    beat = 60.0 / bpm
    total = bars * 4 * beat
    scale = [0, 3, 5, 7, 10] if minor else [0, 4, 7, 9, 12]
    tracks = []
    steps = bars * 8
    for s in range(steps):
        degree = rng.choice(scale) + 12
        f = note_freq(root + degree)
        tracks.append(at(s * beat / 2, envelope(tone(f, beat / 2, 0.18 * bright, "triangle"),
                                                0.005, 0.08), total))
    for b in range(bars * 2):
        f = note_freq(root - 12 + (0 if b % 2 == 0 else scale[2]))
        tracks.append(at(b * beat * 2, envelope(tone(f, beat * 2, 0.25, "sine"), 0.01, 0.2),
                         total))
    for b in range(bars * 4):  # soft kick on each beat
        kick = envelope(tone(110, 0.12, 0.35, freq_end=45), 0.001, 0.05, decay_power=3)
        tracks.append(at(b * beat, kick, total))
    return mix(*tracks)[: int(total * RATE)]


def fanfare(win):
    notes = [0, 4, 7, 12] if win else [7, 6, 5, 0]
    parts = [envelope(tone(note_freq(n), 0.16, 0.4, "square"), 0.005, 0.05) for n in notes]
    parts[-1] = envelope(tone(note_freq(notes[-1]), 0.45, 0.4, "square"), 0.005, 0.3)
    return concat(*parts)


def helicopter(seconds=2.0):
    """Rotor thump (a noise burst 12 times a second) over an engine hum; loops on a whole beat."""
    n = int(seconds * RATE)
    rotor_rate = 12.0
    hum = tone(70, seconds, 0.25, "saw")
    nz = noise(seconds, 0.6, 11, smooth=0.7)
    out = []
    for i in range(n):
        phase = (i / RATE * rotor_rate) % 1.0
        g = math.exp(-phase * 9.0)
        out.append(nz[i] * g + hum[i])
    return out


def blast():
    boom = envelope(noise(1.3, 0.95, 21, smooth=0.8), 0.002, 0.3, decay_power=2.5)
    low = envelope(tone(60, 1.3, 0.6, freq_end=28), 0.002, 0.3, decay_power=2)
    return mix(boom, low)


def clips():
    return {
        "gun_fire": gunshot(1),
        # The shop's other guns: a heavier rifle and a suppressed one.
        "gun_fire_heavy": gunshot(4, body_freq=60.0, length=0.6),
        "gun_fire_silenced": envelope(mix(noise(0.25, 0.5, 9, smooth=0.7),
                                          tone(140, 0.25, 0.3, freq_end=70)), 0.001, 0.04,
                                      decay_power=5),
        "scope_zoom": envelope(mix(tone(600, 0.35, 0.15, "saw", freq_end=900),
                                   noise(0.35, 0.08, 2, smooth=0.5)), 0.01, 0.05),
        "head_shot_1": mix(click(3000, 0.08), concat(silence(0.05), blip([880, 1320], 0.09))),
        "head_shot_2": mix(click(2600, 0.08), concat(silence(0.05), blip([990, 1480], 0.09))),
        "enemy_hit_1": envelope(mix(noise(0.25, 0.6, 31, smooth=0.6),
                                    tone(160, 0.25, 0.4, freq_end=90)), 0.002, 0.08, 2),
        "enemy_hit_2": envelope(mix(noise(0.3, 0.6, 32, smooth=0.7),
                                    tone(140, 0.3, 0.4, freq_end=70)), 0.002, 0.08, 2),
        "enemy_firing_1": concat(*[gunshot(40 + k, 130.0, 0.12) for k in range(3)]),
        "enemy_firing_2": concat(*[gunshot(44 + k, 115.0, 0.1) for k in range(4)]),
        "heavy_impact": envelope(mix(noise(0.7, 0.8, 46, smooth=0.85),
                                     tone(55, 0.7, 0.6, freq_end=35)), 0.002, 0.3, 2),
        "helicopter": helicopter(),
        "blast": blast(),
        "coin_in_bank": concat(blip([1318, 1760], 0.08), blip([2093], 0.2)),
        "coin_count": concat(*[blip([1568], 0.04) + silence(0.04) for _ in range(6)]),
        "screen_change": whoosh(0.5, 51),
        "player_move_voice_1": voice(61, 4),
        "player_move_voice_2": voice(62, 5, 165.0),
        "slowmo_bullet_1": whoosh(1.2, 71, rise=True),
        "slowmo_bullet_2": whoosh(0.6, 72, rise=False),
        "slowmo_bullet_3": mix(whoosh(0.8, 73), envelope(tone(300, 0.8, 0.2, freq_end=120),
                                                         0.01, 0.2)),
        "mission_bg_1": music_loop(81, -9, minor=True, bpm=120),
        "mission_bg_2": music_loop(82, -7, minor=True, bpm=128),
        "mission_voice_1": voice(91, 6, 150.0),
        "mission_voice_2": voice(92, 6, 140.0),
        "win_bg": music_loop(101, -5, minor=False, bpm=132),
        "win_sfx": fanfare(True),
        "win_voice_1": voice(111, 3, 200.0),
        "win_voice_2": voice(112, 4, 210.0),
        "lose_bg": music_loop(121, -10, minor=True, bpm=90, bright=0.7),
        "lose_sfx": fanfare(False),
        "lose_voice_1": voice(131, 3, 130.0),
        "lose_voice_2": voice(132, 4, 120.0),
        "menu_music": music_loop(141, -12, minor=False, bpm=110),
        "button_click": click(),
    }


def write_wav(path, samples):
    peak = max(1e-9, max(abs(v) for v in samples))
    gain = min(1.0, 0.9 / peak)  # normalise loud mixes, never boost quiet ones
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v * gain)) * 32767))
                      for v in samples)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    repo = Path(__file__).resolve().parent.parent
    out_dir = Path(sys.argv[1]) if len(sys.argv) > 1 else repo / "content" / "audio"
    out_dir.mkdir(parents=True, exist_ok=True)
    total = 0
    for name, samples in clips().items():
        path = out_dir / f"{name}.wav"
        write_wav(path, samples)
        total += path.stat().st_size
        print(f"{name}.wav  {len(samples) / RATE:.2f} s")
    print(f"total {total / 1024:.0f} KiB")


if __name__ == "__main__":
    main()
