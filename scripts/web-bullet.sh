#!/usr/bin/env bash
# Builds Bullet for the browser from Debian's own source package, once, into PREFIX
# (inside the build tree): the same release the native build links, compiled with
# Emscripten at -O3 (-Oz measured five times slower for a quarter fewer bytes).
#
# The source comes through apt with a private configuration below WORK: its deb-src
# entries are derived from the machine's own apt sources, so no mirror is named here and
# the system's apt state is left alone.
#
#   scripts/web-bullet.sh PREFIX WORK
set -euo pipefail
mkdir -p "$1" "$2"
PREFIX=$(cd "$1" && pwd)
WORK=$(cd "$2" && pwd)
if [ -f "$PREFIX/.built" ]; then exit 0; fi

VERSION=$(dpkg-query -W -f='${Version}' libbullet-dev 2>/dev/null || true)
APT="$WORK/apt"
mkdir -p "$APT/lists/partial" "$APT/cache/archives/partial" "$APT/sources.list.d"
: >"$APT/sources.list"

# One-line sources: "deb URI SUITE COMPONENTS" becomes "deb-src ...".
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  sed -n -E 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' "$f" >>"$APT/sources.list"
done
# deb822 sources: the same stanzas with "Types: deb-src".
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$APT/sources.list.d/$(basename "$f")"
done

APT_OPTS=(-o "Dir::Etc::SourceList=$APT/sources.list" -o "Dir::Etc::SourceParts=$APT/sources.list.d"
          -o "Dir::State::Lists=$APT/lists" -o "Dir::Cache=$APT/cache" -o "Debug::NoLocking=1"
          -o "APT::Sandbox::User=root")
echo "web: fetching Bullet's Debian source${VERSION:+ ($VERSION)}"
# A third-party entry without sources may fail; Debian's own is what counts.
apt-get "${APT_OPTS[@]}" -qq update || true
SRC="$WORK/src"
rm -rf "$SRC"
mkdir -p "$SRC"
(cd "$SRC" && { apt-get "${APT_OPTS[@]}" -qq source --download-only "bullet${VERSION:+=$VERSION}" ||
                apt-get "${APT_OPTS[@]}" -qq source --download-only bullet; })
DSC=$(ls "$SRC"/bullet_*.dsc | head -n1)
dpkg-source --no-check -x "$DSC" "$SRC/bullet" >/dev/null

echo "web: building Bullet for wasm"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcmake cmake -S "$SRC/bullet" -B "$WORK/build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_CXX_FLAGS_RELEASE="-O3 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O3 -DNDEBUG" \
  -DBUILD_SHARED_LIBS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
  -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF \
  -DBUILD_BULLET3=OFF >"$WORK/configure.log" 2>&1 || { cat "$WORK/configure.log" >&2; exit 1; }
cmake --build "$WORK/build" -j"${QT_WEB_JOBS:-$(nproc)}" \
  --target LinearMath BulletCollision BulletDynamics >"$WORK/build.log" 2>&1 || { tail -40 "$WORK/build.log" >&2; exit 1; }
mkdir -p "$PREFIX/lib" "$PREFIX/include/bullet"
find "$WORK/build" -name 'libLinearMath.a' -o -name 'libBulletCollision.a' -o -name 'libBulletDynamics.a' | xargs -I{} cp {} "$PREFIX/lib/"
(cd "$SRC/bullet/src" && find . -name '*.h' -exec cp --parents {} "$PREFIX/include/bullet/" \;)
touch "$PREFIX/.built"
