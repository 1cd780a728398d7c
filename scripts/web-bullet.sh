#!/usr/bin/env bash
# Fetches Bullet's source from Debian's own source package, once, into PREFIX (inside the
# build tree): the same release the native build links. PREFIX/include/bullet gets the
# headers, PREFIX/src the three single-file builds of the libraries the game links
# (Bullet's own bt*All.cpp), which web/WebDependencies.cmake compiles as targets of the
# browser build, so that they share its jobs with the game's code.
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
if [ -f "$PREFIX/.source" ]; then exit 0; fi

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

rm -rf "$PREFIX/include" "$PREFIX/src"
mkdir -p "$PREFIX/include/bullet" "$PREFIX/src"
(cd "$SRC/bullet/src" && find . -name '*.h' -exec cp --parents {} "$PREFIX/include/bullet/" \;
 cp -r LinearMath BulletCollision BulletDynamics btLinearMathAll.cpp btBulletCollisionAll.cpp \
   btBulletDynamicsAll.cpp btBulletCollisionCommon.h btBulletDynamicsCommon.h "$PREFIX/src/")
touch "$PREFIX/.source"
