#!/usr/bin/env bash
# One-time (and idempotent) set-up of a Debian 12 machine for building, running and testing Calmeria.
# Installs only what is missing; safe to run before every build.
set -euo pipefail
cd "$(dirname "$0")/.."

DEBIAN_PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config git clang-format clang-tidy
  # host libraries
  libgtk-3-dev libwebkit2gtk-4.1-dev libayatana-appindicator3-dev libbrotli-dev libsodium-dev
  nlohmann-json3-dev libcurl4-openssl-dev libgtest-dev libgmock-dev
  # catalogue audio
  libmp3lame-dev
  # decoding composed tracks for their quality checks
  libmpg123-dev
  # catalogue covers (drawn with Cairo and Pango, written as WebP) and the colour emoji they and the page show
  libcairo2-dev libpango1.0-dev libwebp-dev fonts-noto-color-emoji
  # media playback inside the web view
  gstreamer1.0-plugins-good gstreamer1.0-plugins-base gstreamer1.0-pulseaudio pulseaudio
  # testing: headless display, session bus, browsers and drivers, signatures, audio analysis
  xvfb xauth dbus-x11 webkit2gtk-driver chromium minisign aubio-tools python3-numpy sox libsox-fmt-mp3 imagemagick
  # the Debian package: building (CPack, dpkg-shlibdeps), checking and the scratch install
  dpkg-dev fakeroot file binutils lintian desktop-file-utils appstream
)
# Node.js and npm come from the machine when present; Debian's own are added only when there is none.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  DEBIAN_PACKAGES+=(nodejs npm)
fi

missing=()
for pkg in "${DEBIAN_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Node.js: Debian 12 ships 18, the web build needs 20.19 or later. Use what the machine has when it is
# recent enough; otherwise say so clearly instead of failing later inside the build.
node_major=$(node -p 'process.versions.node.split(".")[0]' 2>/dev/null || echo 0)
if [ "$node_major" -lt 20 ]; then
  echo "setup: Node.js 20.19 or later is required (found $(node --version 2>/dev/null || echo none))" >&2
  exit 1
fi

# npm packages, reinstalled only when the lock file changed since the last install.
if [ -f web/package-lock.json ]; then
  stamp=web/node_modules/.calmeria-lock-stamp
  if [ ! -f "$stamp" ] || ! cmp -s web/package-lock.json "$stamp"; then
    echo "setup: npm ci in web/"
    # The page tests drive Debian's Chromium: Playwright must not fetch browsers of its own.
    (cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
    cp web/package-lock.json "$stamp"
  fi
fi
