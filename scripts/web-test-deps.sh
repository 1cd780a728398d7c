#!/usr/bin/env bash
# playwright-core (from npm, pinned) for the browser tests, into DIR inside the build
# tree, once. It drives Debian's /usr/bin/chromium; it never downloads a browser.
#
#   scripts/web-test-deps.sh DIR
set -euo pipefail
DIR=$1
VERSION=1.49.1
if [ -f "$DIR/node_modules/playwright-core/package.json" ] &&
   grep -q "\"version\": \"$VERSION\"" "$DIR/node_modules/playwright-core/package.json"; then
  exit 0
fi
mkdir -p "$DIR"
[ -f "$DIR/package.json" ] || echo '{"private": true}' >"$DIR/package.json"
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --prefix "$DIR" --no-audit --no-fund --silent "playwright-core@$VERSION"
