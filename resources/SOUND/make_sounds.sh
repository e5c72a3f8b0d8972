#!/bin/sh
# Makes the message-box sounds: short 16-bit mono tones, one shape per kind of box.
# Needs sox. Run from anywhere; the files land beside this script.
set -eu
cd "$(dirname "$0")"
rate=22050
# A plain notice: one soft mid tone.
sox -n -r $rate -c 1 -b 16 Normal.wav synth 0.15 sine 660 fade q 0.005 0.15 0.06 gain -6
# An error: a low, harsh falling pair.
sox -n -r $rate -c 1 -b 16 CRITICAL.wav synth 0.12 square 440 fade q 0.005 0.12 0.02 : synth 0.18 square 294 fade q 0.005 0.18 0.08 gain -14
# A warning: two quick high beeps.
sox -n -r $rate -c 1 -b 16 EXCLAMATION.wav synth 0.07 triangle 1175 fade q 0.005 0.07 0.02 pad 0 0.04 : synth 0.09 triangle 1175 fade q 0.005 0.09 0.04 gain -6
# Information: a gentle rising chime.
sox -n -r $rate -c 1 -b 16 INFORMATION.wav synth 0.22 sine 784-1047 fade q 0.005 0.22 0.12 gain -6
