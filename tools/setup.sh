#!/usr/bin/env bash
# Installs every Debian package the build and the test rig need, and the Japanese
# locale Wine runs under. Returns at once when everything is already present.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang
  mingw-w64 g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64 xvfb xauth xdotool x11-apps imagemagick
  gcab googletest libgtest-dev libbenchmark-dev locales
  libgl1-mesa-dri libglx-mesa0
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: run as root to install: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: run as root to generate the ja_JP.UTF-8 locale" >&2
    exit 1
  fi
  sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen >/dev/null
fi

# Google Benchmark for the Windows benchmark programs: Debian ships it built for Linux
# only, so its Debian source package is unpacked here and built with mingw-w64.
benchmark_src=/usr/local/src/google-benchmark
if [ ! -f "$benchmark_src/CMakeLists.txt" ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: run as root to fetch the Google Benchmark source package" >&2
    exit 1
  fi
  if ! apt-get source --print-uris benchmark >/dev/null 2>&1; then
    cat > /etc/apt/sources.list.d/wq-deb-src.sources <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    apt-get update -q
  fi
  work=$(mktemp -d)
  (cd "$work" && apt-get source --download-only -q benchmark >/dev/null 2>&1)
  mkdir -p "$benchmark_src"
  tar -xzf "$work"/benchmark_*.orig.tar.gz -C "$benchmark_src" --strip-components=1
  rm -rf "$work"
fi
