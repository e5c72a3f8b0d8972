#!/usr/bin/env python3
"""Writes the about box's background music, "BACKMUSIC": a tune of our own in D major
pentatonic for flute, koto, strings, piano and soft percussion.

The file is a Standard MIDI File, format 1, with a conductor track and one track per
instrument, 192 ticks per quarter note, 32 bars of 4/4 that last about 91 seconds, and
General MIDI programs only, so any General MIDI sound font plays it.

    make_background_music.py [OUT]      writes the tune (default: resources/Resource/BACKMUSIC.mid)
    make_background_music.py --check F  exits 1 unless F holds exactly what this script writes

Only the standard library is used.
"""
import struct
import sys
from pathlib import Path

TICKS_PER_QUARTER = 192
EIGHTH = TICKS_PER_QUARTER // 2
BAR = 4 * TICKS_PER_QUARTER
BARS = 32
# 84.375 quarter notes a minute: 32 bars end at 91.0 seconds.
MICROSECONDS_PER_QUARTER = 711111
END_TICK = BARS * BAR

DRUM_CHANNEL = 9
# General MIDI programs, counted from 0.
FLUTE, KOTO, STRING_ENSEMBLE, GRAND_PIANO = 73, 107, 48, 0
# General MIDI percussion keys.
BASS_DRUM, HIGH_WOOD_BLOCK, LOW_WOOD_BLOCK, OPEN_TRIANGLE = 35, 76, 77, 81

# One chord a bar: root note (octave 2 or 3) and whether it is minor.
CHORDS = {"D": (50, False), "Bm": (47, True), "G": (43, False), "A": (45, False),
          "Em": (52, True), "F#m": (54, True)}
INTRO = ["D", "Bm", "G", "A"]
VERSE = ["D", "Bm", "G", "A", "D", "Bm", "Em", "A"]
BRIDGE = ["G", "A", "F#m", "Bm", "G", "A", "Bm", "A"]
CODA = ["G", "A", "D", "D"]
PROGRESSION = INTRO + VERSE + BRIDGE + VERSE + CODA
assert len(PROGRESSION) == BARS

# The flute's tune, bar by bar: (note, length in eighths); None rests.
A4, B4, D5, E5, FS5, A5, B5, D6 = 69, 71, 74, 76, 78, 81, 83, 86
VERSE_TUNE = [
    [(FS5, 3), (E5, 1), (D5, 2), (E5, 2)],
    [(FS5, 2), (A5, 2), (B5, 3), (A5, 1)],
    [(B5, 2), (A5, 2), (FS5, 2), (E5, 2)],
    [(E5, 6), (None, 2)],
    [(FS5, 3), (A5, 1), (B5, 2), (D6, 2)],
    [(B5, 2), (A5, 2), (FS5, 4)],
    [(E5, 3), (FS5, 1), (E5, 2), (B4, 2)],
]
BRIDGE_TUNE = [
    [(B5, 4), (D6, 2), (B5, 2)],
    [(A5, 3), (B5, 1), (A5, 2), (E5, 2)],
    [(FS5, 4), (A5, 2), (FS5, 2)],
    [(B5, 6), (None, 2)],
    [(D6, 3), (B5, 1), (A5, 2), (B5, 2)],
    [(A5, 2), (FS5, 2), (E5, 4)],
    [(FS5, 2), (D5, 2), (B4, 2), (D5, 2)],
    [(E5, 8)],
]
CODA_TUNE = [
    [(B5, 4), (A5, 4)],
    [(FS5, 2), (E5, 2), (D5, 2), (E5, 2)],
    [(D5, 12), (None, 4)],
]
TUNE = ([[(None, 8)]] * 4 + VERSE_TUNE + [[(D5, 2), (E5, 6)]] + BRIDGE_TUNE
        + VERSE_TUNE + [[(E5, 4), (A5, 4)]] + CODA_TUNE)


def var_len(value):
    """A MIDI variable-length quantity."""
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


class Track:
    def __init__(self, name):
        self.events = []  # (tick, order, bytes): note-offs sort before note-ons at one tick
        self.meta(0, 0x03, name.encode("ascii"))

    def meta(self, tick, kind, data):
        self.events.append((tick, 0, bytes([0xFF, kind]) + var_len(len(data)) + data))

    def control(self, tick, channel, number, value):
        self.events.append((tick, 1, bytes([0xB0 | channel, number, value])))

    def program(self, tick, channel, program):
        self.events.append((tick, 1, bytes([0xC0 | channel, program])))

    def note(self, tick, length, channel, key, velocity):
        assert 0 <= key < 128 and 0 < velocity < 128 and length > 0
        self.events.append((tick, 2, bytes([0x90 | channel, key, velocity])))
        self.events.append((tick + length, 0, bytes([0x80 | channel, key, 0])))

    def chunk(self):
        body = bytearray()
        last = 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            body += var_len(tick - last) + data
            last = tick
        body += var_len(END_TICK - last) + b"\xFF\x2F\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def instrument(name, channel, program, volume, pan, reverb):
    track = Track(name)
    if program is not None:
        track.program(0, channel, program)
    track.control(0, channel, 7, volume)
    track.control(0, channel, 10, pan)
    track.control(0, channel, 91, reverb)
    return track


def triad(chord):
    root, minor = CHORDS[chord]
    return root, root + (3 if minor else 4), root + 7


def conductor():
    track = Track("Lake Mist")
    track.meta(0, 0x58, bytes([4, 2, 24, 8]))  # 4/4
    track.meta(0, 0x59, bytes([2, 0]))  # D major
    track.meta(0, 0x51, MICROSECONDS_PER_QUARTER.to_bytes(3, "big"))
    return track


def flute():
    track = instrument("Flute", 0, FLUTE, 112, 70, 60)
    for bar, phrase in enumerate(TUNE):
        tick = bar * BAR
        for i, (key, eighths) in enumerate(phrase):
            if key is not None:
                # A little weight on the first note of each phrase, softer inside it.
                track.note(tick, eighths * EIGHTH - 8, 0, key, 100 if i == 0 else 88)
            tick += eighths * EIGHTH
        assert tick <= (bar + 1) * BAR + 8 * EIGHTH
    return track


def koto():
    track = instrument("Koto", 1, KOTO, 104, 44, 50)
    for bar, chord in enumerate(PROGRESSION[:-1]):
        root, third, fifth = triad(chord)
        base = root + 12 if root < 48 else root
        shape = [0, fifth - root, 12, third - root + 12, fifth - root + 12, third - root + 12, 12, fifth - root]
        for i, step in enumerate(shape):
            velocity = 86 if i == 0 else (74 if i % 2 == 0 else 66)
            track.note(bar * BAR + i * EIGHTH, 2 * EIGHTH, 1, base + step, velocity)
    # The last bar: one soft strum of the home chord.
    root, third, fifth = triad("D")
    for i, key in enumerate([root, fifth, root + 12, third + 12, fifth + 12]):
        track.note((BARS - 1) * BAR + i * 12, BAR - i * 12, 1, key, 76)
    return track


def strings():
    track = instrument("Strings", 2, STRING_ENSEMBLE, 88, 84, 80)
    for bar, chord in enumerate(PROGRESSION[:-2]):
        root, third, fifth = triad(chord)
        velocity = 60 if bar < 4 else 70
        for key in (root + 12, third + 12, fifth + 12):
            track.note(bar * BAR, BAR, 2, key, velocity)
    root, third, fifth = triad("D")
    for key in (root, root + 12, third + 12, fifth + 12):
        track.note((BARS - 2) * BAR, 2 * BAR, 2, key, 66)
    return track


def piano():
    track = instrument("Piano", 3, GRAND_PIANO, 96, 58, 45)
    start = len(INTRO) + len(VERSE)
    for bar in range(start, BARS - 2):
        root, third, fifth = triad(PROGRESSION[bar])
        low = root - 12 if root >= 48 else root
        tick = bar * BAR
        if bar < start + len(BRIDGE):
            # Through the bridge: a plain bass in half notes.
            track.note(tick, 2 * TICKS_PER_QUARTER - 10, 3, low, 76)
            track.note(tick + 2 * TICKS_PER_QUARTER, 2 * TICKS_PER_QUARTER - 10, 3, low + 7, 70)
        else:
            # The last verse: a walking line in quarter notes.
            for i, key in enumerate((low, low + 7, low + 12, third)):
                track.note(tick + i * TICKS_PER_QUARTER, TICKS_PER_QUARTER - 10, 3, key, 74 if i == 0 else 66)
    root = CHORDS["D"][0]
    track.note((BARS - 2) * BAR, 2 * BAR - 20, 3, root - 12, 78)
    track.note((BARS - 2) * BAR, 2 * BAR - 20, 3, root, 72)
    return track


def percussion():
    track = instrument("Percussion", DRUM_CHANNEL, None, 84, 64, 40)
    first = len(INTRO)
    bridge = range(first + len(VERSE), first + len(VERSE) + len(BRIDGE))
    for bar in range(first, BARS - 2):
        tick = bar * BAR
        track.note(tick, EIGHTH, DRUM_CHANNEL, BASS_DRUM, 46)
        track.note(tick + 3 * EIGHTH, EIGHTH, DRUM_CHANNEL, LOW_WOOD_BLOCK, 30)
        track.note(tick + 4 * EIGHTH, EIGHTH, DRUM_CHANNEL, HIGH_WOOD_BLOCK, 34)
        track.note(tick + 6 * EIGHTH, EIGHTH, DRUM_CHANNEL, LOW_WOOD_BLOCK, 28)
        if bar in bridge and bar % 2 == 0:
            track.note(tick, 4 * EIGHTH, DRUM_CHANNEL, OPEN_TRIANGLE, 32)
    track.note((BARS - 2) * BAR, 8 * EIGHTH, DRUM_CHANNEL, OPEN_TRIANGLE, 36)
    return track


def tune():
    tracks = [conductor(), flute(), koto(), strings(), piano(), percussion()]
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TICKS_PER_QUARTER)
    return header + b"".join(t.chunk() for t in tracks)


def main(argv):
    default = Path(__file__).resolve().parent.parent / "resources" / "Resource" / "BACKMUSIC.mid"
    data = tune()
    if len(argv) >= 2 and argv[0] == "--check":
        same = Path(argv[1]).read_bytes() == data
        if not same:
            print(f"{argv[1]} differs from what {Path(__file__).name} writes", file=sys.stderr)
        return 0 if same else 1
    out = Path(argv[0]) if argv else default
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_bytes(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
