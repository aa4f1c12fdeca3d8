#!/usr/bin/env python3
"""Writes every music track and sound effect of the game into content/audio/.

Standard library only: each sound is synthesised sample by sample, written as 16-bit mono WAV,
and the music is then encoded to Ogg Vorbis with oggenc (vorbis-tools) or, failing that, sox.
The output is committed, so a build never runs this; rerun it after changing a sound:

    python3 tools/sounds/generate_sounds.py [--out content/audio]

Noise comes from a seeded generator, so a rerun writes the same samples.
"""

import argparse
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

SFX_RATE = 22050
MUSIC_RATE = 44100
TAU = 2 * math.pi


def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12)


# ---------------------------------------------------------------- building blocks


def wavetable(harmonics, size=4096):
    """One cycle of a sum of sine partials [(number, amplitude)], peak-normalised."""
    table = [0.0] * size
    for n, a in harmonics:
        for i in range(size):
            table[i] += a * math.sin(TAU * n * i / size)
    peak = max(abs(x) for x in table) or 1.0
    return [x / peak for x in table]


# Partial counts keep every instrument below the Nyquist limit over the notes it plays.
LEAD = wavetable([(n, 1.0 / n) for n in range(1, 16, 2)] + [(2, 0.08), (4, 0.04)])
PULSE = wavetable([(n, math.sin(math.pi * n * 0.25) / n) for n in range(1, 14)])
BASS = wavetable([(1, 1.0), (2, 0.35), (3, 0.12), (5, 0.04)])
BRASS = wavetable([(n, 1.0 / n ** 1.6) for n in range(1, 13)])
PAD = wavetable([(1, 1.0), (2, 0.28), (3, 0.12), (4, 0.05)])
MUTED = wavetable([(1, 1.0), (2, 0.5), (3, 0.33), (4, 0.2), (5, 0.1), (6, 0.05)])


def envelope(t, length, attack, decay, sustain, release):
    """ADSR level at time t of a note held for length seconds."""
    if t < attack:
        level = t / attack
    elif t < attack + decay:
        level = 1.0 - (1.0 - sustain) * (t - attack) / decay
    else:
        level = sustain
    if t > length:
        level_at_end = envelope(length, length, attack, decay, sustain, release) if length > 0 else 0
        return max(0.0, level_at_end * (1.0 - (t - length) / release)) if release > 0 else 0.0
    return level


class Track:
    """A mono sample buffer. A looping track wraps writes past its end to the start, so the
    tails of the last notes ring into the first bar and the loop has no seam."""

    def __init__(self, seconds, rate, loop=False):
        self.rate = rate
        self.loop = loop
        self.data = [0.0] * int(round(seconds * rate))

    def add(self, start_seconds, samples, gain=1.0):
        n = len(self.data)
        i0 = int(round(start_seconds * self.rate))
        for k, s in enumerate(samples):
            i = i0 + k
            if i >= n:
                if not self.loop:
                    break
                i %= n
            self.data[i] += s * gain

    def mix(self, other, gain=1.0):
        for i, s in enumerate(other.data):
            self.data[i] += s * gain

    def echo(self, delay, feedback, wet):
        """A feedback delay; on a loop it runs round twice so the echoes wrap as well."""
        n = len(self.data)
        d = int(delay * self.rate)
        dry = self.data[:]
        line = [0.0] * n
        for _ in range(2 if self.loop else 1):
            for i in range(n):
                j = i - d
                back = line[j % n] if (self.loop or j >= 0) else 0.0
                line[i] = dry[i] + feedback * back
        self.data = [dry[i] + wet * (line[i] - dry[i]) for i in range(n)]

    def normalise(self, peak):
        top = max(abs(x) for x in self.data) or 1.0
        self.data = [x * peak / top for x in self.data]


def tone(rate, freq, length, table=None, amp=1.0, adsr=(0.01, 0.1, 0.7, 0.1), vibrato=(0.0, 0.0, 0.0),
         glide_to=None, shape=None):
    """One note. freq may glide exponentially to glide_to over its length; vibrato is
    (depth as a frequency ratio, rate in Hz, onset delay in seconds)."""
    attack, decay, sustain, release = adsr
    total = int((length + release) * rate)
    depth, vib_rate, vib_delay = vibrato
    size = len(table) if table else 0
    phase = 0.0
    out = [0.0] * total
    for i in range(total):
        t = i / rate
        f = freq
        if glide_to:
            f = freq * (glide_to / freq) ** min(1.0, t / length)
        if depth and t > vib_delay:
            f *= 1.0 + depth * min(1.0, (t - vib_delay) / 0.2) * math.sin(TAU * vib_rate * t)
        phase += f / rate
        phase -= int(phase)
        if table:
            x = phase * size
            j = int(x)
            frac = x - j
            s = table[j] + (table[(j + 1) % size] - table[j]) * frac
        elif shape:
            s = shape(phase)
        else:
            s = math.sin(TAU * phase)
        out[i] = s * amp * envelope(t, length, attack, decay, sustain, release)
    return out


def soft_square(hardness):
    """A rounded square wave: bright like a chip tune, without harsh aliasing."""
    norm = math.tanh(hardness)
    return lambda phase: math.tanh(hardness * math.sin(TAU * phase)) / norm


def bell(rate, freq, length, amp=1.0):
    """Struck metal: a few inharmonic partials, the higher ones dying first."""
    partials = [(1.0, 1.0, 1.0), (2.76, 0.45, 2.2), (5.4, 0.2, 3.5), (8.9, 0.08, 5.0)]
    total = int(length * rate)
    out = [0.0] * total
    for i in range(total):
        t = i / rate
        s = 0.0
        for ratio, a, speed in partials:
            if freq * ratio < rate / 2:
                s += a * math.exp(-t * speed * 4.0 / length) * math.sin(TAU * freq * ratio * t)
        attack = min(1.0, t / 0.002)
        out[i] = s * amp * attack
    return out


def noise(rng, length, rate, cutoff=None, highpass=None, decay=None, amp=1.0, attack=0.001, poles=1):
    """White noise, optionally low-passed (poles one-pole stages) and high-passed (one pole),
    with an exponential decay."""
    total = int(length * rate)
    out = [0.0] * total
    lp = [0.0] * poles
    hp_prev_in = 0.0
    hp = 0.0
    a_lp = 1.0 - math.exp(-TAU * cutoff / rate) if cutoff else 1.0
    a_hp = math.exp(-TAU * highpass / rate) if highpass else 0.0
    for i in range(total):
        t = i / rate
        x = rng.uniform(-1.0, 1.0)
        for p in range(poles):
            lp[p] += a_lp * (x - lp[p])
            x = lp[p]
        y = x * (1.0 + 0.6 * (poles - 1)) if cutoff else x
        if highpass:
            hp = a_hp * (hp + y - hp_prev_in)
            hp_prev_in = y
            y = hp
        level = math.exp(-t / decay) if decay else 1.0
        out[i] = y * amp * level * min(1.0, t / attack)
    return out


def kick(rate, amp=1.0):
    total = int(0.32 * rate)
    out = [0.0] * total
    phase = 0.0
    for i in range(total):
        t = i / rate
        f = 48 + 110 * math.exp(-t / 0.035)
        phase += f / rate
        out[i] = amp * math.sin(TAU * phase) * math.exp(-t / 0.11) * min(1.0, t / 0.002)
    return out


def snare(rng, rate, amp=1.0):
    body = tone(rate, 185, 0.06, amp=0.5, adsr=(0.001, 0.06, 0.0, 0.02))
    rattle = noise(rng, 0.18, rate, cutoff=7000, highpass=900, decay=0.05, amp=0.9)
    return [amp * (rattle[i] + (body[i] if i < len(body) else 0.0)) for i in range(len(rattle))]


def hat(rng, rate, amp=1.0, length=0.05):
    return noise(rng, length, rate, highpass=6000, decay=length / 3, amp=amp)


def crash(rng, rate, amp=1.0):
    return noise(rng, 1.6, rate, cutoff=12000, highpass=3500, decay=0.45, amp=amp)


# ---------------------------------------------------------------- music


def game_music(rng):
    """Upbeat level music: C major, 140 bpm, 16 bars, a seamless loop."""
    bpm = 140
    beat = 60 / bpm
    bars = 16
    rate = MUSIC_RATE
    length = bars * 4 * beat
    chords_by_name = {
        "C": ([60, 64, 67], 36), "G": ([59, 62, 67], 43), "Am": ([57, 60, 64], 45), "F": ([57, 60, 65], 41),
    }
    progression = ["C", "G", "Am", "F", "C", "G", "F", "G", "Am", "F", "C", "G", "Am", "F", "G", "G"]
    # (beat, beats, note)
    melody = [
        (0, 1, 76), (1, .5, 79), (1.5, .5, 81), (2, 1, 79), (3, 1, 76),
        (4, 1, 74), (5, .5, 67), (5.5, .5, 71), (6, 1.5, 74),
        (8, 1, 72), (9, .5, 76), (9.5, .5, 81), (10, 1, 79), (11, 1, 76),
        (12, 1.5, 77), (13.5, .5, 76), (14, 1, 74), (15, 1, 72),
        (16, .5, 76), (16.5, .5, 76), (17, 1, 79), (18, 1, 84), (19, .5, 83), (19.5, .5, 81),
        (20, 1.5, 79), (21.5, .5, 74), (22, 1, 79), (23, 1, 83),
        (24, 1, 81), (25, .5, 79), (25.5, .5, 77), (26, 1, 76), (27, 1, 74),
        (28, 1, 74), (29, .5, 76), (29.5, .5, 77), (30, 2, 79),
        (32, 1.5, 81), (33.5, .5, 79), (34, 1, 76), (35, 1, 72),
        (36, 1, 77), (37, 1, 81), (38, 1.5, 84), (39.5, .5, 81),
        (40, 1.5, 79), (41.5, .5, 76), (42, 1, 72), (43, 1, 76),
        (44, 1, 74), (45, 1, 71), (46, 1, 67), (47, 1, 71),
        (48, .5, 72), (48.5, .5, 76), (49, 1, 81), (50, .5, 83), (50.5, .5, 84), (51, 1, 81),
        (52, 1.5, 84), (53.5, .5, 81), (54, 1, 77), (55, 1, 81),
        (56, 1, 83), (57, .5, 81), (57.5, .5, 79), (58, 1, 77), (59, 1, 74),
        (60, 1, 79), (61, .5, 77), (61.5, .5, 76), (62, 1, 74), (63, 1, 71),
    ]

    lead = Track(length, rate, loop=True)
    for b, n, note in melody:
        lead.add(b * beat, tone(rate, midi(note), n * beat * 0.9, LEAD, adsr=(0.008, 0.08, 0.65, 0.08),
                                vibrato=(0.006, 5.5, 0.18)))
    lead.echo(beat * 0.75, 0.3, 0.25)

    chords = Track(length, rate, loop=True)
    bass = Track(length, rate, loop=True)
    for bar, name in enumerate(progression):
        notes, root = chords_by_name[name]
        start = bar * 4 * beat
        for off in (0.5, 1.5, 2.5, 3.5):  # off-beat stabs
            for note in notes:
                chords.add(start + off * beat, tone(rate, midi(note), beat * 0.3, PULSE,
                                                    adsr=(0.004, 0.1, 0.35, 0.06)))
        for step, interval in enumerate([0, 12, 0, 12, 0, 12, 7, 12]):
            bass.add(start + step * beat / 2, tone(rate, midi(root + interval), beat * 0.42, BASS,
                                                    adsr=(0.004, 0.12, 0.55, 0.04)))

    drums = Track(length, rate, loop=True)
    k = kick(rate)
    for bar in range(bars):
        start = bar * 4 * beat
        for b in (0, 2, 2.5):
            drums.add(start + b * beat, k, 1.0)
        for b in (1, 3):
            drums.add(start + b * beat, snare(rng, rate), 0.55)
        for e in range(8):
            drums.add(start + e * beat / 2, hat(rng, rate, length=0.09 if e == 7 else 0.045), 0.22 if e % 2 else 0.14)
        if bar in (0, 8):
            drums.add(start, crash(rng, rate), 0.18)

    mix = Track(length, rate, loop=True)
    mix.mix(lead, 0.30)
    mix.mix(chords, 0.07)
    mix.mix(bass, 0.30)
    mix.mix(drums, 0.42)
    mix.normalise(0.85)
    return mix


def menu_music(rng):
    """Calm home-screen music: F major, 84 bpm, soft pads, a bell arpeggio, a seamless loop."""
    bpm = 84
    beat = 60 / bpm
    rate = MUSIC_RATE
    chords = [
        ([53, 57, 60, 64], 41), ([50, 53, 57, 60], 38), ([46, 50, 53, 57], 34), ([48, 52, 55, 58], 36),
        ([53, 57, 60, 64], 41), ([45, 48, 52, 57], 33), ([46, 50, 53, 57], 34), ([48, 53, 55, 60], 36),
    ]
    bar = 4 * beat
    length = len(chords) * bar

    pad = Track(length, rate, loop=True)
    bass = Track(length, rate, loop=True)
    bells = Track(length, rate, loop=True)
    shaker = Track(length, rate, loop=True)
    pattern = [0, 1, 2, 3, 2, 1, 2, 3]
    for i, (notes, root) in enumerate(chords):
        start = i * bar
        for j, note in enumerate(notes):
            pad.add(start, tone(rate, midi(note) * (1 + 0.0015 * (j - 1.5)), bar * 0.95, PAD,
                                adsr=(0.7, 0.5, 0.8, 0.9), vibrato=(0.002, 4.2, 0.0)))
        bass.add(start, tone(rate, midi(root), bar * 0.48, adsr=(0.05, 0.4, 0.7, 0.3)))
        bass.add(start + 2 * beat, tone(rate, midi(root + 7), bar * 0.45, adsr=(0.05, 0.4, 0.7, 0.3)))
        for step, idx in enumerate(pattern):
            note = notes[idx] + 24
            if i % 4 == 3 and step >= 6:
                note = notes[idx] + 12
            bells.add(start + step * beat / 2, bell(rate, midi(note), 1.3), 0.9 if step % 2 == 0 else 0.65)
        for step in range(8):
            shaker.add(start + step * beat / 2, noise(rng, 0.08, rate, highpass=5000, decay=0.025, amp=1.0,
                                                      attack=0.01), 0.5 if step % 2 else 0.25)
    bells.echo(beat * 0.75, 0.35, 0.35)
    pad.echo(beat * 1.5, 0.3, 0.3)

    mix = Track(length, rate, loop=True)
    mix.mix(pad, 0.16)
    mix.mix(bass, 0.35)
    mix.mix(bells, 0.22)
    mix.mix(shaker, 0.05)
    mix.normalise(0.8)
    return mix


def win_music(rng):
    """A short brass fanfare for a completed level, played once."""
    rate = MUSIC_RATE
    out = Track(3.6, rate)
    brass_adsr = (0.02, 0.08, 0.8, 0.12)
    run = [(0.00, 0.13, 72), (0.15, 0.13, 76), (0.30, 0.13, 79), (0.45, 0.36, 84), (0.85, 0.13, 79)]
    for t, n, note in run:
        out.add(t, tone(rate, midi(note), n, BRASS, adsr=brass_adsr), 0.5)
        out.add(t, tone(rate, midi(note - 12), n, BRASS, adsr=brass_adsr), 0.25)
    hold = 1.7
    for note, gain in [(84, 0.45), (79, 0.3), (76, 0.3), (72, 0.3), (60, 0.3), (48, 0.35)]:
        out.add(1.0, tone(rate, midi(note), hold, BRASS, adsr=(0.03, 0.2, 0.75, 0.6),
                          vibrato=(0.005, 5.5, 0.4)), gain)
    out.add(0.45, tone(rate, midi(48), 0.35, BASS, adsr=(0.005, 0.1, 0.7, 0.05)), 0.5)
    for i in range(12):  # snare roll into the last chord
        out.add(0.45 + i * 0.045, snare(rng, rate), 0.12 + 0.025 * i)
    out.add(1.0, kick(rate), 0.9)
    out.add(1.0, crash(rng, rate), 0.45)
    for t in (2.2, 2.45):
        out.add(t, kick(rate), 0.5)
    out.add(2.7, crash(rng, rate), 0.25)
    out.normalise(0.85)
    return out


def lose_music(rng):
    """The failed-level motif: a muted horn sliding down a semitone at a time, played once."""
    rate = MUSIC_RATE
    out = Track(3.6, rate)
    steps = [(0.0, 0.42, 67), (0.5, 0.42, 66), (1.0, 0.42, 65)]
    for t, n, note in steps:
        out.add(t, tone(rate, midi(note), n, MUTED, adsr=(0.05, 0.1, 0.7, 0.12), glide_to=midi(note) * 0.985), 0.6)
    out.add(1.5, tone(rate, midi(64), 1.5, MUTED, adsr=(0.05, 0.3, 0.65, 0.5), vibrato=(0.018, 6.0, 0.25)), 0.6)
    for note in (57, 60, 64):  # a soft A minor underneath the last note
        out.add(1.5, tone(rate, midi(note - 12), 1.5, PAD, adsr=(0.3, 0.4, 0.6, 0.5)), 0.15)
    out.add(1.5, tone(rate, midi(33), 1.4, BASS, adsr=(0.05, 0.5, 0.5, 0.5)), 0.3)
    out.normalise(0.8)
    return out


# ---------------------------------------------------------------- effects


def sfx_jump(rng):
    t = Track(0.24, SFX_RATE)
    t.add(0, tone(SFX_RATE, 260, 0.17, shape=soft_square(3.0), adsr=(0.004, 0.05, 0.6, 0.06), glide_to=760))
    return t


def sfx_coin(rng):
    t = Track(0.36, SFX_RATE)
    sq = soft_square(2.5)
    t.add(0, tone(SFX_RATE, midi(83), 0.07, shape=sq, adsr=(0.002, 0.02, 0.8, 0.01)))
    t.add(0.07, tone(SFX_RATE, midi(88), 0.08, shape=sq, adsr=(0.002, 0.05, 0.6, 0.2)))
    return t


def sfx_death(rng):
    t = Track(0.9, SFX_RATE)
    t.add(0, noise(rng, 0.12, SFX_RATE, cutoff=2500, decay=0.04), 0.7)
    t.add(0.02, tone(SFX_RATE, 620, 0.65, shape=soft_square(2.0), adsr=(0.005, 0.1, 0.8, 0.2),
                     vibrato=(0.05, 11.0, 0.0), glide_to=90))
    return t


def sfx_button_click(rng):
    t = Track(0.07, SFX_RATE)
    t.add(0, tone(SFX_RATE, 1250, 0.004, adsr=(0.0005, 0.01, 0.2, 0.03)))
    t.add(0, tone(SFX_RATE, 2500, 0.002, adsr=(0.0005, 0.005, 0.1, 0.01)), 0.4)
    t.add(0, noise(rng, 0.01, SFX_RATE, highpass=2000, decay=0.002), 0.5)
    return t


def sfx_footstep(rng):
    t = Track(0.11, SFX_RATE)
    t.add(0, noise(rng, 0.1, SFX_RATE, cutoff=700, decay=0.018, attack=0.002, poles=2), 1.0)
    t.add(0, tone(SFX_RATE, 95, 0.02, adsr=(0.002, 0.02, 0.3, 0.04), glide_to=60), 0.6)
    return t


def sfx_ground_hit(rng):
    t = Track(0.28, SFX_RATE)
    t.add(0, tone(SFX_RATE, 150, 0.12, adsr=(0.002, 0.08, 0.4, 0.1), glide_to=48), 1.0)
    t.add(0, noise(rng, 0.2, SFX_RATE, cutoff=900, decay=0.04, attack=0.002, poles=2), 0.7)
    return t


def sfx_coins_drop(rng):
    """The level-complete coin tally: a quick run of coin pings."""
    t = Track(1.15, SFX_RATE)
    notes = [88, 91, 95, 93, 96, 91, 95, 100, 96, 98]
    when = 0.0
    for i, note in enumerate(notes):
        t.add(when, bell(SFX_RATE, midi(note) * (1 + rng.uniform(-0.004, 0.004)), 0.35), 0.6 + 0.04 * (i % 3))
        when += 0.085 - 0.003 * i
    return t


def sfx_switch_trigger(rng):
    t = Track(0.32, SFX_RATE)
    t.add(0, noise(rng, 0.02, SFX_RATE, cutoff=6000, highpass=800, decay=0.004), 0.9)
    t.add(0.05, noise(rng, 0.02, SFX_RATE, cutoff=4000, highpass=500, decay=0.005), 0.8)
    t.add(0.05, tone(SFX_RATE, 320, 0.02, adsr=(0.001, 0.02, 0.2, 0.02)), 0.5)
    sq = soft_square(2.0)
    t.add(0.1, tone(SFX_RATE, midi(76), 0.06, shape=sq, adsr=(0.002, 0.03, 0.7, 0.01)), 0.5)
    t.add(0.16, tone(SFX_RATE, midi(83), 0.08, shape=sq, adsr=(0.002, 0.04, 0.6, 0.08)), 0.5)
    return t


def sfx_rock(rng):
    """Stone platforms grinding into or out of place."""
    length = 0.8
    t = Track(length, SFX_RATE)
    rumble = noise(rng, length, SFX_RATE, cutoff=260, amp=1.0, attack=0.04, poles=3)
    grains = noise(rng, length, SFX_RATE, cutoff=1100, highpass=300, amp=1.0, attack=0.02, poles=2)
    total = len(rumble)
    mod = 1.0
    for i in range(total):
        tt = i / SFX_RATE
        if i % 400 == 0:
            mod = rng.uniform(0.3, 1.0)
        fade = min(1.0, (length - tt) / 0.35)
        rumble[i] = (rumble[i] * 1.6 + grains[i] * 0.35 * mod) * fade
    t.add(0, rumble)
    t.add(0, tone(SFX_RATE, 58, length * 0.6, adsr=(0.04, 0.2, 0.6, 0.3), glide_to=45), 0.5)
    return t


def sfx_checkpoint(rng):
    t = Track(0.85, SFX_RATE)
    for i, note in enumerate([84, 88, 91, 96]):
        t.add(i * 0.075, bell(SFX_RATE, midi(note), 0.55), 0.7)
    return t


def sfx_bounce(rng):
    """The spring pad: a rubbery boing that rises and wobbles."""
    t = Track(0.42, SFX_RATE)
    t.add(0, tone(SFX_RATE, 180, 0.3, shape=soft_square(1.6), adsr=(0.003, 0.06, 0.7, 0.1),
                  vibrato=(0.06, 18.0, 0.03), glide_to=520), 0.9)
    t.add(0, tone(SFX_RATE, 90, 0.05, adsr=(0.002, 0.04, 0.3, 0.04), glide_to=60), 0.6)
    return t


def sfx_explosion(rng):
    """The explosive crate: a crack, a deep boom and rolling debris."""
    length = 1.2
    t = Track(length, SFX_RATE)
    t.add(0, noise(rng, 0.05, SFX_RATE, cutoff=7000, highpass=600, decay=0.012), 1.0)
    t.add(0, noise(rng, length, SFX_RATE, cutoff=420, decay=0.28, attack=0.003, poles=3), 1.6)
    t.add(0.01, tone(SFX_RATE, 85, 0.5, adsr=(0.002, 0.3, 0.3, 0.3), glide_to=32), 1.0)
    t.add(0.08, noise(rng, 0.9, SFX_RATE, cutoff=1500, highpass=250, decay=0.22, attack=0.02, poles=2), 0.35)
    return t


def sfx_arrow_shot(rng):
    """The launcher: a bow-string twang and the swish of the arrow leaving."""
    t = Track(0.34, SFX_RATE)
    t.add(0, tone(SFX_RATE, 210, 0.12, adsr=(0.001, 0.09, 0.2, 0.08), glide_to=160), 0.7)
    t.add(0, noise(rng, 0.008, SFX_RATE, cutoff=5000, decay=0.003), 0.6)
    t.add(0.02, noise(rng, 0.28, SFX_RATE, cutoff=5200, highpass=1800, decay=0.09, attack=0.03, poles=2), 0.9)
    return t


def sfx_sand(rng):
    """The sand tile giving way: a soft slump, then grains pouring."""
    length = 0.9
    t = Track(length, SFX_RATE)
    t.add(0, noise(rng, 0.25, SFX_RATE, cutoff=500, decay=0.08, attack=0.01, poles=2), 1.0)
    pour = noise(rng, length - 0.1, SFX_RATE, cutoff=3500, highpass=900, attack=0.08, poles=1)
    for i in range(len(pour)):
        tt = i / SFX_RATE
        pour[i] *= (0.5 + 0.5 * rng.random()) * min(1.0, (length - 0.1 - tt) / 0.4)
    t.add(0.1, pour, 0.5)
    return t


def sfx_portal(rng):
    """The end portal takes the runner in: a rising shimmer that opens into a bright chord."""
    t = Track(1.6, SFX_RATE)
    t.add(0, tone(SFX_RATE, 220, 0.7, shape=soft_square(1.4), adsr=(0.05, 0.2, 0.6, 0.3),
                  vibrato=(0.0, 7.0, 0.02), glide_to=880), 0.5)
    for i, note in enumerate([79, 83, 86, 91, 95]):
        t.add(0.05 + i * 0.09, bell(SFX_RATE, midi(note), 0.5), 0.45)
    for note in (79, 83, 86):
        t.add(0.55, bell(SFX_RATE, midi(note), 1.0), 0.5)
    t.add(0.5, noise(rng, 0.9, SFX_RATE, highpass=5000, decay=0.3, attack=0.05), 0.15)
    return t


# file name, maker, peak (effects heard often sit lower), kind. New sounds go at the end: each
# one's noise is seeded by its place in this list.
SOUNDS = [
    ("music_game", game_music, None, "music"),
    ("music_menu", menu_music, None, "music"),
    ("music_win", win_music, None, "music"),
    ("music_lose", lose_music, None, "music"),
    ("jump", sfx_jump, 0.75, "sfx"),
    ("coin", sfx_coin, 0.7, "sfx"),
    ("death", sfx_death, 0.8, "sfx"),
    ("button_click", sfx_button_click, 0.7, "sfx"),
    ("footstep", sfx_footstep, 0.55, "sfx"),
    ("ground_hit", sfx_ground_hit, 0.75, "sfx"),
    ("coins_drop", sfx_coins_drop, 0.75, "sfx"),
    ("switch_trigger", sfx_switch_trigger, 0.75, "sfx"),
    ("rock", sfx_rock, 0.8, "sfx"),
    ("checkpoint", sfx_checkpoint, 0.75, "sfx"),
    ("bounce", sfx_bounce, 0.7, "sfx"),
    ("explosion", sfx_explosion, 0.85, "sfx"),
    ("arrow_shot", sfx_arrow_shot, 0.6, "sfx"),
    ("sand", sfx_sand, 0.6, "sfx"),
    ("portal", sfx_portal, 0.7, "sfx"),
]


# ---------------------------------------------------------------- output


def write_wav(path, track):
    frames = bytearray()
    for x in track.data:
        frames += struct.pack("<h", int(max(-1.0, min(1.0, x)) * 32767))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(track.rate)
        w.writeframes(bytes(frames))


def encode_ogg(wav_path, ogg_path):
    if shutil.which("oggenc"):
        # A fixed stream serial keeps reruns byte-identical.
        cmd = ["oggenc", "-Q", "-q", "4", "-s", "1234", "-o", ogg_path, wav_path]
    elif shutil.which("sox"):
        cmd = ["sox", wav_path, "-C", "4", ogg_path]
    else:
        sys.exit("need oggenc (vorbis-tools) or sox to encode the music")
    subprocess.run(cmd, check=True)


def level_report(track):
    peak = max(abs(x) for x in track.data)
    rms = math.sqrt(sum(x * x for x in track.data) / len(track.data))
    return len(track.data) / track.rate, peak, rms


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(root, "content", "audio"))
    parser.add_argument("--only", nargs="*", help="names to regenerate (default: all)")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    print(f"{'file':<22}{'seconds':>8}{'peak':>7}{'rms':>7}{'bytes':>9}")
    for index, (name, make, peak, kind) in enumerate(SOUNDS):
        if args.only and name not in args.only:
            continue
        track = make(random.Random(1000 + index))
        if peak is not None:
            track.normalise(peak)
        seconds, top, rms = level_report(track)
        if kind == "music":
            out = os.path.join(args.out, name + ".ogg")
            with tempfile.TemporaryDirectory() as tmp:
                wav = os.path.join(tmp, name + ".wav")
                write_wav(wav, track)
                encode_ogg(wav, out)
        else:
            out = os.path.join(args.out, name + ".wav")
            write_wav(out, track)
        print(f"{os.path.basename(out):<22}{seconds:8.2f}{top:7.2f}{rms:7.3f}{os.path.getsize(out):9d}")


if __name__ == "__main__":
    main()
