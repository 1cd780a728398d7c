#!/usr/bin/env bash
# Turns the generators' output (HOST, the native build's Resources) into what the page
# downloads: the pictures as they are, every WAV as Ogg Vorbis, and the two fonts cut to
# the characters the game can show (printable ASCII and every other character written in
# the game's sources). OUT holds what the main menu's first frame needs, loaded before
# it; OUT-more the rest (the other screens, the match, the music), which the page fetches
# once the game runs. Runs again only when its input changed.
#
#   scripts/web-assets.sh HOST OUT SOURCE_DIR STAMP
set -euo pipefail
HOST=$(realpath "$1")
OUT=$(realpath -m "$2")
SRC=$(realpath "$3")
STAMP=$(realpath -m "$4")
SELF="$SRC/scripts/web-assets.sh"
if [ -f "$STAMP" ] && [ "$STAMP" -nt "$SELF" ] &&
   [ -z "$(find "$HOST" -newer "$STAMP" -print -quit)" ]; then
  exit 0
fi
FONTS=${QT_FONT_SOURCE_DIR:-/usr/share/fonts/truetype/dejavu}
PY=/usr/bin/python3 # Debian's, which has fontTools

rm -rf "$OUT.tmp"
mkdir -p "$OUT.tmp"
(cd "$HOST" && find . -type f ! -name '*.wav' -exec cp --parents -t "$OUT.tmp/" {} +)

# Voices and effects: Vorbis at about 48 kb/s mono is clean for speech, claps and bounces.
mapfile -t wavs < <(cd "$HOST" && find . -type f -name '*.wav' | sort)
printf '%s\n' "${wavs[@]}" | xargs -P "${QT_WEB_JOBS:-4}" -I{} sh -c '
  mkdir -p "$(dirname "$2/$1")"
  oggenc -Q -q 1 --serial 1 "$3/$1" -o "$2/${1%.wav}.ogg"' _ {} "$OUT.tmp" "$HOST"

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
pids=()
for font in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
  "$PY" -m fontTools.subset "$FONTS/$font" --text-file="$CHARS" --layout-features='kern,liga' \
    --no-hinting --desubroutinize --output-file="$OUT.tmp/Fonts/$font" 2>/dev/null &
  pids+=($!)
done

# Opaque pictures of some size as 256-colour PNGs (dithered) where that saves a fifth:
# the painted backdrops and the loader; anything with soft edges keeps its alpha.
(cd "$OUT.tmp" && find . -type f -name '*.png' -size +16k -print0) | xargs -0 -P "${QT_WEB_JOBS:-4}" -I{} sh -c '
  case "$(identify -format "%[opaque]" "$1")" in [Tt]rue) ;; *) exit 0 ;; esac
  convert "$1" -dither FloydSteinberg -colors 256 -define png:exclude-chunks=date,time "PNG8:$1.8"
  if [ $(( $(stat -c %s "$1.8") * 5 )) -lt $(( $(stat -c %s "$1") * 4 )) ]; then
    mv "$1.8" "$1"
  else
    rm -f "$1.8"
  fi' _ "$OUT.tmp/{}"
for pid in "${pids[@]}"; do wait "$pid"; done
rm -f "$CHARS"

# Before the first frame, only what the main menu draws in it: the fonts, the menu's own
# pictures (its panels and the pages it opens over itself included), the loading
# picture, the first venue's court with its finger, ball and net behind it, and the
# click. Everything else (the other screens' pictures, the match's characters, sounds
# and voices, the music) follows the first frame. A file the menu needs and this list
# misses shows as a "missing resource" warning on the page's first frame (the browser
# test checks for it).
FIRST=(
  Fonts/DejaVuSans.ttf Fonts/DejaVuSans-Bold.ttf
  GUI/vignette.png GUI/logo.png GUI/button.png GUI/button_green.png GUI/button_blue.png GUI/panel.png
  GUI/boton_sonido_on.png GUI/boton_sonido_off.png GUI/icon_credits.png GUI/icon_achievements.png
  GUI/icon_ranking.png GUI/icon_close.png GUI/achievement_on.png GUI/achievement_off.png GUI/loader.png
  GUI/loader_backdrop.png
  nivel1.png PlayerSkin/textura_dedalez.png Textures/ball.png Textures/net.png
  Audio/click.ogg
)
for f in "${FIRST[@]}"; do
  [ -f "$OUT.tmp/$f" ] || { echo "web-assets: $f is not among the generated resources" >&2; exit 1; }
done
# The first download's few files move out of the whole into a folder of their own.
rm -rf "$OUT-more.tmp"
mv "$OUT.tmp" "$OUT-more.tmp"
mkdir -p "$OUT.tmp"
(cd "$OUT-more.tmp" && cp --parents -t "$OUT.tmp/" "${FIRST[@]}" && rm -f "${FIRST[@]}")
find "$OUT-more.tmp" -mindepth 1 -type d -empty -delete

rm -rf "$OUT" "$OUT-more"
mv "$OUT.tmp" "$OUT"
mv "$OUT-more.tmp" "$OUT-more"
touch "$STAMP"
