#!/usr/bin/env bash
# Writes the reference scans of tests/fixtures/sane/reference/ with the scanner
# library's own command-line client (sane-utils, scripts/setup --bench) and the test
# device configured in tests/fixtures/sane/. The tests compare our acquisition with them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export SANE_CONFIG_DIR="$root/tests/fixtures/sane"
out="$SANE_CONFIG_DIR/reference"
mkdir -p "$out"
scan() {  # name, options...
  local name="$1"; shift
  scanimage -d test:0 --test-picture "Color pattern" --resolution 50 -l 0 -t 0 -x 20 -y 20 "$@" \
    --format=pnm -o "$out/$name.pnm"
}
scan gray1 --mode Gray --depth 1
scan gray8 --mode Gray --depth 8
scan gray16 --mode Gray --depth 16
scan color8 --mode Color --depth 8
scan color16 --mode Color --depth 16
scan hand8 --mode Gray --depth 8 --hand-scanner=yes --resolution 25
