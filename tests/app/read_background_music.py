#!/usr/bin/env python3
"""Reads the background-music tune with an independent MIDI library and checks its form:
format 1, a conductor track and five instrument tracks, 192 ticks per quarter note,
about 91 seconds, General MIDI programs, percussion on channel 10, no hanging note."""
import sys

import mido


def main(path):
    tune = mido.MidiFile(path)
    problems = []

    def expect(ok, what):
        if not ok:
            problems.append(what)

    expect(tune.type == 1, f"format {tune.type}, not 1")
    expect(len(tune.tracks) == 6, f"{len(tune.tracks)} tracks, not 6")
    expect(tune.ticks_per_beat == 192, f"{tune.ticks_per_beat} ticks per quarter, not 192")
    expect(89.0 <= tune.length <= 92.5, f"lasts {tune.length:.2f} s, not about 91 s")

    conductor = tune.tracks[0]
    expect(any(m.type == "set_tempo" for m in conductor), "the conductor track sets no tempo")
    expect(any(m.type == "time_signature" for m in conductor), "the conductor track has no time signature")
    expect(not any(hasattr(m, "channel") for m in conductor), "the conductor track holds channel messages")

    channels = set()
    for number, track in enumerate(tune.tracks[1:], start=1):
        used = {m.channel for m in track if hasattr(m, "channel")}
        expect(len(used) == 1, f"track {number} plays on channels {sorted(used)}")
        if len(used) != 1:
            continue
        channel = used.pop()
        channels.add(channel)
        programs = [m.program for m in track if m.type == "program_change"]
        if channel == 9:
            expect(not programs, f"the percussion track {number} changes program")
        else:
            expect(len(programs) == 1 and 0 <= programs[0] <= 127, f"track {number} has programs {programs}")
            first_note = next(i for i, m in enumerate(track) if m.type == "note_on")
            first_program = next(i for i, m in enumerate(track) if m.type == "program_change")
            expect(first_program < first_note, f"track {number} plays before it chooses its program")
        sounding = {}
        notes = 0
        for m in track:
            if m.type == "note_on" and m.velocity > 0:
                sounding[m.note] = sounding.get(m.note, 0) + 1
                notes += 1
            elif m.type in ("note_off", "note_on"):
                expect(sounding.get(m.note, 0) > 0, f"track {number} releases note {m.note} that does not sound")
                sounding[m.note] = sounding.get(m.note, 0) - 1
        expect(notes > 0, f"track {number} plays no note")
        expect(not any(sounding.values()), f"track {number} leaves notes sounding")
    expect(len(channels) == 5, f"the instruments share channels: {sorted(channels)}")
    expect(9 in channels, "no percussion on channel 10")

    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
