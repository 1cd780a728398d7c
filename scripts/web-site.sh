#!/usr/bin/env bash
# Completes the page beside the linked game (SITE holds quobble-tennis.js, .wasm, .data):
# copies the page's files, paints the icons, stamps a version (a hash of everything the
# page loads) into the page and the service worker, and writes brotli copies (.br) with a
# size report (sizes.txt) for the server and the download budget.
#
# MORE is the folder of resources the page fetches once the game runs: they are packed
# into quobble-tennis-more.data (a little-endian 32-bit length, a JSON index of
# [path, size] pairs, then the files' bytes in that order).
#
#   scripts/web-site.sh PAGE_DIR SITE_DIR MORE_DIR
set -euo pipefail
PAGE=$1
SITE=$2
MORE=$3

/usr/bin/python3 - "$MORE" "$SITE/quobble-tennis-more.data" <<'PYEOF'
import json, pathlib, struct, sys
root, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
files = sorted(p for p in root.rglob("*") if p.is_file())
index = json.dumps([[p.relative_to(root).as_posix(), p.stat().st_size] for p in files], separators=(",", ":")).encode()
with open(out, "wb") as f:
    f.write(struct.pack("<I", len(index)) + index)
    for p in files:
        f.write(p.read_bytes())
PYEOF

cp "$PAGE"/index.html "$PAGE"/loader.js "$PAGE"/manifest.webmanifest "$SITE/"

# The icon: a ball on a court, drawn rather than stored.
ICON="$SITE/icon-512.png"
if [ ! -f "$ICON" ] || [ "$0" -nt "$ICON" ]; then
  convert -size 512x512 gradient:'#3aa36a'-'#155a36' \
    -fill none -stroke '#e9f5ecb0' -strokewidth 10 -draw "rectangle 96 56 416 456" -draw "line 96 256 416 256" \
    -draw "line 256 140 256 372" -draw "line 96 140 416 140" -draw "line 96 372 416 372" \
    -stroke none -fill '#0000004d' -draw "circle 272 278 272 144" \
    \( -size 512x512 xc:none -fill '#d9ea48' -draw "circle 256 256 256 122" \
       -fill none -stroke '#f8fce8' -strokewidth 12 -draw "circle 40 256 40 108" -draw "circle 472 256 472 108" \
       \( -size 512x512 xc:black -fill white -draw "circle 256 256 256 122" \) -alpha off -compose copy_opacity -composite \) \
    -compose over -composite \
    \( -size 512x512 xc:black -fill white -draw "roundrectangle 0 0 511 511 100 100" \) -alpha off -compose copy_opacity -composite \
    -colors 255 -strip -define png:exclude-chunks=date,time "PNG8:$ICON"
  convert "$ICON" -resize 192x192 -colors 255 -strip -define png:exclude-chunks=date,time "PNG8:$SITE/icon-192.png"
fi

# The packager writes a random id into the code at every link (its IndexedDB cache's, which
# the page does not use); the data's own hash in its place keeps the code, and with it the
# page's version, the same bytes when nothing changed.
DATA_ID=$(sha256sum "$SITE/quobble-tennis.data" | cut -c1-32)
sed -i -E "s/\"package_uuid\":\"[^\"]*\"/\"package_uuid\":\"$DATA_ID\"/" "$SITE/quobble-tennis.js"

# Before the first frame: the page, its loader and icon, the code and the main menu's data.
FIRST=(index.html loader.js icon-192.png quobble-tennis.js quobble-tennis.wasm quobble-tennis.data)
LATER=(quobble-tennis-more.data manifest.webmanifest icon-512.png)
LOADED=("${FIRST[@]}" "${LATER[@]}")
VERSION=$(cd "$SITE" && cat "${LOADED[@]}" "$PAGE/sw.js" | sha256sum | cut -c1-12)
sed -i "s/@VERSION@/$VERSION/g" "$SITE/index.html" "$SITE/loader.js"
sed "s/@VERSION@/$VERSION/g" "$PAGE/sw.js" >"$SITE/sw.js"

# What the page fetches before its first frame, decoded: the loading bar's total.
sizes=""
for f in quobble-tennis.js quobble-tennis.wasm quobble-tennis.data quobble-tennis-more.data; do
  sizes+="\"$f\":$(stat -c %s "$SITE/$f"),"
done
sed -i "s/@SIZES@/{${sizes%,}}/" "$SITE/loader.js"

: >"$SITE/sizes.txt"
# Brotli's best level where the bytes hold up the first frame; after it, level 9: the pack
# of pictures and Vorbis is compressed already, and level 11 takes fourteen seconds to save
# 0.6 % of it.
report() { # TITLE LEVEL FILES...
  local title=$1 level=$2 total=0 f raw br
  shift 2
  echo "$title" >>"$SITE/sizes.txt"
  local pids=() pid
  for f in "$@"; do
    brotli -f -q "$level" -o "$SITE/$f.br" "$SITE/$f" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
  for f in "$@"; do
    raw=$(stat -c %s "$SITE/$f"); br=$(stat -c %s "$SITE/$f.br")
    total=$((total + br))
    printf '  %-26s %9d raw %9d brotli\n' "$f" "$raw" "$br" >>"$SITE/sizes.txt"
  done
  printf '  %-26s %9s     %9d brotli\n' total "" "$total" >>"$SITE/sizes.txt"
}
report "before the first frame (version $VERSION)" 11 "${FIRST[@]}"
report "after it" 9 "${LATER[@]}" sw.js
