#!/usr/bin/env bash
# Renders the catalogue, checks that a second run gives the same bytes, then measures the files
# (format, length, tempo, loudness, peaks) with sox and aubio.
#   catalogue_test.sh GENERATOR BUILT_AUDIO_DIR CHECK_SCRIPT
set -euo pipefail
generator=$1
built=$2
check=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$generator" --out "$work/first" >/dev/null
# The build already ran the generator once: its files, when up to date, are the other run.
if [ -d "$built" ] && [ "$(ls "$built"/*.mp3 2>/dev/null | wc -l)" -eq 11 ] && [ ! "$generator" -nt "$built/jazz_cafe.mp3" ]; then
  second=$built
else
  "$generator" --out "$work/second" >/dev/null
  second=$work/second
fi
status=0
for file in "$work"/first/*.mp3; do
  name=$(basename "$file")
  if ! cmp -s "$file" "$second/$name"; then
    echo "FAIL: $name differs between two runs of the generator"
    status=1
  fi
done
[ $status -eq 0 ] && echo "determinism: two runs gave the same bytes for all $(ls "$work"/first/*.mp3 | wc -l) files"
/usr/bin/python3 "$check" check "$work/first" || status=1
exit $status
