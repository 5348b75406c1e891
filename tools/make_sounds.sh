#!/bin/sh
# Synthesises the game's seven sound effects into content/sounds with sox (repeatable output).
# Effect numbers: 0 click, 1 pick-up, 2 ground opened, 3 hit, 4 coin, 5 world opened, 6 bonus.
set -eu
out="$(cd "$(dirname "$0")/.." && pwd)/content/sounds"
mkdir -p "$out"
S="sox -R -n -r 22050 -c 1 -b 16"

# 0: a short soft tick.
$S "$out/click.wav" synth 0.045 sine 1500 fade q 0.002 0.045 0.035 vol 0.5
# 1: a quick rising pluck.
$S "$out/pickup.wav" synth 0.13 sine 520-1180 fade q 0.004 0.13 0.09 vol 0.6
# 2: a bright three-note chime (C6 E6 G6).
$S "$out/ground.wav" synth 0.12 pluck 1046.5 : synth 0.12 pluck 1318.5 : synth 0.32 pluck 1568 fade q 0 0.32 0.25 vol 0.8
# 3: a dull thump with a little noise.
$S "$out/hit.wav" synth 0.12 brownnoise synth 0.12 sine mix 140-60 fade q 0.002 0.12 0.09 lowpass 900 vol 0.9
# 4: the coin: two quick high notes (E6, A6).
$S "$out/coin.wav" synth 0.055 square 1318.5 vol 0.25 : synth 0.16 square 1760 fade q 0 0.16 0.14 vol 0.25
# 5: a rising fanfare, the major chord swept upwards.
$S "$out/world.wav" synth 0.9 sine 392-523.3 sine 493.9-659.3 sine 587.3-784 fade q 0.02 0.9 0.4 vol 0.45
# 6: a sparkling run up the scale.
$S "$out/bonus.wav" synth 0.07 sine 1046.5 : synth 0.07 sine 1174.7 : synth 0.07 sine 1318.5 : \
    synth 0.07 sine 1568 : synth 0.07 sine 1760 : synth 0.3 sine 2093 fade q 0 0.3 0.25 vol 0.55
