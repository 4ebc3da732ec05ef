#!/bin/sh
# make_fixtures.sh OUT: the sound files of the audio tests, made with sox.
# Sources are 16-bit PCM tones; each compressed file sits beside sox's own
# decode of it to 16-bit PCM (raw, little-endian), which the ACM decodes of
# the library are compared with. No step dithers (-D), so every build makes
# the same files.
set -eu
out=$1
mkdir -p "$out"
cd "$out"
sox -D -n -r 22050 -c 1 -b 16 tone_mono.wav synth 0.5 sine 440 vol 0.6
sox -D -n -r 22050 -c 2 -b 16 tone_stereo.wav synth 0.5 sine 440 sine 660 vol 0.6
sox -D tone_mono.wav -e ima-adpcm ima_mono.wav
sox -D tone_stereo.wav -e ima-adpcm ima_stereo.wav
sox -D tone_mono.wav -e ms-adpcm msadpcm_mono.wav
sox -D tone_mono.wav -e a-law alaw_mono.wav
sox -D tone_mono.wav -e u-law mulaw_mono.wav
for f in ima_mono ima_stereo msadpcm_mono alaw_mono mulaw_mono; do
  sox -D "$f.wav" -t raw -e signed-integer -b 16 -L "$f.sox.raw"
done
touch fixtures.stamp
