#!/bin/sh
# Makes the game's six sound effects (WAV) and three music loops (Ogg Vorbis)
# from sox's synthesiser, into the folder given as the only argument.
#   make-sounds.sh OUTDIR        (SOX may name the sox to use)
# Every sound is a recipe below: notes are plucked strings and soft sine pads,
# mixed, softened, given a little room and levelled. sox runs in its repeatable mode
# (-R), so the same recipe makes the same sounds on every build. Functions
# keep their variables `local` (dash and bash both have it).
set -eu

out=${1:?usage: make-sounds.sh OUTDIR}
sox=${SOX:-sox}
rate=44100
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/mondrake-sounds.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

s() { "$sox" -R -q -V1 "$@"; }

# note FILE SECONDS PITCH [VOLUME]: one plucked note, faded out at its end.
note() {
    s -n -r $rate -c 1 "$1" synth "$2" pluck "$3" fade 0 "$2" 0.04 vol "${4:-0.7}"
}

# rest FILE SECONDS: silence of that length.
rest() {
    s -n -r $rate -c 1 "$1" trim 0 "$2"
}

# pad FILE SECONDS PITCH...: a soft chord of sine tones that swells in and out.
pad() {
    local file=$1 seconds=$2 parts="" i=0 pitch
    shift 2
    for pitch in "$@"; do
        i=$((i + 1))
        s -n -r $rate -c 1 "$work/pad$i.wav" synth "$seconds" sine "$pitch" vol 0.25
        parts="$parts $work/pad$i.wav"
    done
    # shellcheck disable=SC2086
    s -m $parts "$file" fade h 0.4 "$seconds" 0.6
}

# arpeggio FILE STEP PITCH...: the pitches one after another, STEP seconds apart.
arpeggio() {
    local file=$1 step=$2 parts="" i=0 pitch
    shift 2
    for pitch in "$@"; do
        i=$((i + 1))
        if [ "$pitch" = "-" ]; then rest "$work/arp$i.wav" "$step"; else note "$work/arp$i.wav" "$step" "$pitch" 0.55; fi
        parts="$parts $work/arp$i.wav"
    done
    # shellcheck disable=SC2086
    s $parts "$file"
}

# effect NAME FILE: levels an effect and writes it as 16-bit mono WAV.
effect() {
    s "$2" -b 16 -c 1 "$out/$1.wav" gain -n -3
}

# ---- effects ----------------------------------------------------------------

# click: a short, soft wooden tick.
s -n -r $rate -c 1 "$work/click.wav" synth 0.045 sine 2400-900 fade q 0.002 0.045 0.035 lowpass 5000
effect click "$work/click.wav"

# paint: a light drop-like pop for each painted cell.
s -n -r $rate -c 1 "$work/paint.wav" synth 0.09 sine 700-1500 fade q 0.004 0.09 0.07 vol 0.8
effect paint "$work/paint.wav"

# bomb: a round, muffled burst that spreads colour over an area.
s -n -r $rate -c 1 "$work/boom.wav" synth 0.7 brownnoise fade q 0.003 0.7 0.62 lowpass 700 vol 0.9
s -n -r $rate -c 1 "$work/thump.wav" synth 0.7 sine 160-45 fade q 0.003 0.7 0.6
s -m "$work/boom.wav" "$work/thump.wav" "$work/bomb.wav" reverb 30 50 60
effect bomb "$work/bomb.wav"

# wand: a quick rising sparkle, for the lasso fill.
arpeggio "$work/sparkle.wav" 0.06 C6 E6 G6 C7 E7 G7
s "$work/sparkle.wav" "$work/wand-long.wav" pad 0 0.5 lowpass 8000 reverb 50 50 90
s "$work/wand-long.wav" "$work/wand.wav" trim 0 0.85 fade 0 0.85 0.3
effect wand "$work/wand.wav"

# complete_color: a bright two-note chime when a number is finished.
note "$work/chime1.wav" 0.12 G5 0.8
note "$work/chime2.wav" 0.5 C6 0.8
s "$work/chime1.wav" "$work/chime2.wav" "$work/chime.wav" lowpass 6000 reverb 40 50 70
effect complete_color "$work/chime.wav"

# victory: a short fanfare arpeggio that lands on a full chord.
arpeggio "$work/fanfare.wav" 0.11 C5 E5 G5 C6 E6
pad "$work/final-pad.wav" 1.2 523.25 659.25 783.99 1046.5
note "$work/final1.wav" 1.2 C6 0.6
note "$work/final2.wav" 1.2 G5 0.5
s -m "$work/final-pad.wav" "$work/final1.wav" "$work/final2.wav" "$work/final.wav"
s "$work/fanfare.wav" "$work/final.wav" "$work/victory-dry.wav"
s "$work/victory-dry.wav" "$work/victory.wav" lowpass 6000 reverb 50 50 80 trim 0 1.9 fade 0 1.9 0.5
effect victory "$work/victory.wav"

# ---- music loops ------------------------------------------------------------

# bar FILE STEP PADSECONDS "PAD PITCHES" ARPEGGIO...: one chord of a loop.
bar() {
    local file=$1 step=$2 seconds=$3 chord=$4
    shift 4
    arpeggio "$work/bar-arp.wav" "$step" "$@"
    # shellcheck disable=SC2086
    pad "$work/bar-pad.wav" "$seconds" $chord
    s -m "$work/bar-arp.wav" "$work/bar-pad.wav" "$file"
}

# music NAME BAR...: the bars in order, stereo room, levelled quietly, as Ogg Vorbis.
music() {
    local name=$1
    shift
    s "$@" "$work/$name-dry.wav"
    s "$work/$name-dry.wav" -c 2 "$work/$name-wide.wav" remix 1 1 lowpass 3500 reverb 35 50 70
    s "$work/$name-wide.wav" -C 3 "$out/$name.ogg" gain -n -8
}

# menu: calm, C - Am - F - G, twice, eight notes to a chord.
bar "$work/m1.wav" 0.25 2 "130.81 164.81 196.00" C4 E4 G4 C5 G4 E4 C4 -
bar "$work/m2.wav" 0.25 2 "110.00 130.81 164.81" A3 C4 E4 A4 E4 C4 A3 -
bar "$work/m3.wav" 0.25 2 "87.31 110.00 130.81" F3 A3 C4 F4 C4 A3 F3 -
bar "$work/m4.wav" 0.25 2 "98.00 123.47 146.83" G3 B3 D4 G4 D4 B3 G3 -
music music_menu "$work/m1.wav" "$work/m2.wav" "$work/m3.wav" "$work/m4.wav" \
    "$work/m1.wav" "$work/m2.wav" "$work/m3.wav" "$work/m4.wav"

# game 1: light and moving, F - G - Em - Am, quicker notes.
bar "$work/a1.wav" 0.2 1.6 "174.61 220.00 261.63" F4 A4 C5 A4 F4 A4 C5 F5
bar "$work/a2.wav" 0.2 1.6 "196.00 246.94 293.66" G4 B4 D5 B4 G4 B4 D5 G5
bar "$work/a3.wav" 0.2 1.6 "164.81 196.00 246.94" E4 G4 B4 G4 E4 G4 B4 E5
bar "$work/a4.wav" 0.2 1.6 "220.00 261.63 329.63" A4 C5 E5 C5 A4 C5 E5 A5
music music_game1 "$work/a1.wav" "$work/a2.wav" "$work/a3.wav" "$work/a4.wav" \
    "$work/a1.wav" "$work/a2.wav" "$work/a3.wav" "$work/a4.wav"

# game 2: warm and steady, D - Bm - G - A.
bar "$work/b1.wav" 0.3 2.4 "146.83 185.00 220.00" D4 - F#4 A4 D5 A4 F#4 -
bar "$work/b2.wav" 0.3 2.4 "123.47 146.83 185.00" B3 - D4 F#4 B4 F#4 D4 -
bar "$work/b3.wav" 0.3 2.4 "98.00 123.47 146.83" G3 - B3 D4 G4 D4 B3 -
bar "$work/b4.wav" 0.3 2.4 "110.00 138.59 164.81" A3 - C#4 E4 A4 E4 C#4 -
music music_game2 "$work/b1.wav" "$work/b2.wav" "$work/b3.wav" "$work/b4.wav" \
    "$work/b1.wav" "$work/b2.wav" "$work/b3.wav" "$work/b4.wav"
