#!/usr/bin/env bash
# Turns the generators' output (HOST, the native build's Resources) into what the page
# downloads (OUT): the pictures as they are, every WAV as Ogg Vorbis, and the two fonts cut
# to the characters the game can show (printable ASCII and every other character written
# in the game's sources). Runs again only when its input changed.
#
#   scripts/web-assets.sh HOST OUT SOURCE_DIR STAMP
set -euo pipefail
HOST=$1
OUT=$2
SRC=$3
STAMP=$4
SELF="$SRC/scripts/web-assets.sh"
if [ -f "$STAMP" ] && [ "$STAMP" -nt "$SELF" ] &&
   [ -z "$(find "$HOST" -newer "$STAMP" -print -quit)" ]; then
  exit 0
fi
FONTS=${QT_FONT_SOURCE_DIR:-/usr/share/fonts/truetype/dejavu}
PY=/usr/bin/python3 # Debian's, which has fontTools

rm -rf "$OUT.tmp"
mkdir -p "$OUT.tmp"
(cd "$HOST" && find . -type f ! -name '*.wav' -exec cp --parents {} "$OUT.tmp/" \;)

# Voices and effects: Vorbis at about 48 kb/s mono is clean for speech, claps and bounces.
mapfile -t wavs < <(cd "$HOST" && find . -type f -name '*.wav' | sort)
printf '%s\n' "${wavs[@]}" | xargs -P "${QT_WEB_JOBS:-4}" -I{} sh -c '
  mkdir -p "$(dirname "$2/$1")"
  oggenc -Q -q 1 "$3/$1" -o "$2/${1%.wav}.ogg"' _ {} "$OUT.tmp" "$HOST"

# The characters the game can show: its texts are all in its sources.
CHARS="$OUT.tmp/.chars.txt"
"$PY" - "$SRC" >"$CHARS" <<'PYEOF'
import pathlib, sys
chars = set(chr(c) for c in range(0x20, 0x7f))
for folder in ("game", "engine", "app"):
    for path in pathlib.Path(sys.argv[1], folder).rglob("*"):
        if path.suffix in (".cpp", ".h"):
            chars.update(ch for ch in path.read_text(encoding="utf-8", errors="ignore") if ord(ch) > 0x7f)
chars.update("\u00a0\u2019\u201c\u201d\u2026\u2013\u2014\u00b7\u00d7")
print("".join(sorted(chars)), end="")
PYEOF
mkdir -p "$OUT.tmp/Fonts"
for font in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
  "$PY" -m fontTools.subset "$FONTS/$font" --text-file="$CHARS" --layout-features='kern,liga' \
    --no-hinting --desubroutinize --output-file="$OUT.tmp/Fonts/$font" 2>/dev/null
done
rm -f "$CHARS"

rm -rf "$OUT"
mv "$OUT.tmp" "$OUT"
touch "$STAMP"
