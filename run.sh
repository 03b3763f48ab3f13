#!/usr/bin/env bash
# Installs what is missing, builds, writes the demo simulator installation and
# opens the editor on it. Without a display it runs under Xvfb and saves a
# screenshot of the window to build/screenshot.png.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)
./scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTARSEL_BUILD_TESTS=OFF >/dev/null
# What the README's "cmake --install build" and "cpack -G DEB" install, and
# the demo generator.
cmake --build build -j"$(nproc)" --target TarselInstallable tarsel-makedemo

DEMO="$ROOT/build/demo"
RUNDIR="$DEMO/Editor/bin"          # two levels below the simulator directory
rm -rf "$DEMO"
./build/tools/tarsel-makedemo "$DEMO" >/dev/null
mkdir -p "$RUNDIR" "$DEMO/Exchange"
cp build/source/tarseleditor_en.qm "$RUNDIR/"
printf '[dir]\ndirWork=%s\n' "$DEMO/Exchange" > "$RUNDIR/editor.ini"
cd "$RUNDIR"

if [ -n "${DISPLAY:-}" ]; then
  exec "$ROOT/build/source/TarselEditor"
fi

echo "No display: running the editor under Xvfb and saving build/screenshot.png."
xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
  "$0" & pid=$!
  sleep 4
  import -window root "$1"
  kill $pid; wait $pid 2>/dev/null || true
' "$ROOT/build/source/TarselEditor" "$ROOT/build/screenshot.png"
