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

# Opaque pictures of some size as 256-colour PNGs (dithered) where that saves a fifth:
# the painted backdrops and the loader; anything with soft edges keeps its alpha.
mapfile -t pngs < <(cd "$OUT.tmp" && find . -type f -name '*.png' -size +16k | sort)
for f in "${pngs[@]}"; do
  case "$(identify -format "%[opaque]" "$OUT.tmp/$f")" in [Tt]rue) ;; *) continue ;; esac
  convert "$OUT.tmp/$f" -dither FloydSteinberg -colors 256 "PNG8:$OUT.tmp/$f.8"
  if [ $(( $(stat -c %s "$OUT.tmp/$f.8") * 5 )) -lt $(( $(stat -c %s "$OUT.tmp/$f") * 4 )) ]; then
    mv "$OUT.tmp/$f.8" "$OUT.tmp/$f"
  else
    rm -f "$OUT.tmp/$f.8"
  fi
done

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
rm -rf "$OUT-more.tmp"
mkdir -p "$OUT-more.tmp"
(cd "$OUT.tmp" && find . -type f -printf '%P\n') | sort | while read -r f; do
  case " ${FIRST[*]} " in *" $f "*) continue ;; esac
  mkdir -p "$OUT-more.tmp/$(dirname "$f")"
  mv "$OUT.tmp/$f" "$OUT-more.tmp/$f"
done
find "$OUT.tmp" -mindepth 1 -type d -empty -delete

rm -rf "$OUT" "$OUT-more"
mv "$OUT.tmp" "$OUT"
mv "$OUT-more.tmp" "$OUT-more"
touch "$STAMP"
