#!/usr/bin/env bash
# Installs every Debian package the build and the test rig need, and the Japanese
# locale Wine runs under. Returns at once when everything is already present.
# libcrypto (libssl-dev) gives the native build the save seal's primitives; the data pack's
# music is rendered from our scores by FluidSynth with Debian's General MIDI sound font
# (fluid-soundfont-gm) and encoded to WMA by ffmpeg, its voices spoken by espeak-ng; Wine's DirectShow plays WAV and WMA through the GStreamer
# plug-ins (the ASF demuxer is in -ugly, the WMA decoder in -libav). The data pack's font is
# drawn from VL Gothic (fonts-vlgothic) by FreeType (libfreetype-dev). ccache keeps compiled
# objects between builds and clean clones (cmake/compiler_cache.cmake). perl turns the
# trace in Wine's debug output back into the game's text (tools/wine-trace.pl).
set -euo pipefail

packages=(
  cmake ninja-build ccache g++ clang
  mingw-w64 g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64 xvfb xauth xdotool x11-apps imagemagick
  gcab googletest libgtest-dev libbenchmark-dev locales
  libgl1-mesa-dri libglx-mesa0
  libssl-dev ffmpeg perl fluidsynth fluid-soundfont-gm espeak-ng
  libfreetype-dev fonts-vlgothic
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-ugly gstreamer1.0-libav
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

# The deb-src twin of every enabled deb entry of the package sources under $1 (normally
# /etc/apt), so that source packages come from wherever this machine already gets its
# binary ones: one-line entries go to $2.list, deb822 stanzas to $2.sources. An entry whose
# twin is there already is skipped, the two output files are never read as input, and a
# file that would be empty is not written. Fails when there is nothing to write.
write_deb_src_entries() {
  local etc=$1 out=$2 f
  local one_line=() deb822=()
  [ -f "$etc/sources.list" ] && one_line+=("$etc/sources.list")
  for f in "$etc"/sources.list.d/*.list; do
    [ -f "$f" ] && [ "$f" != "$out.list" ] && one_line+=("$f")
  done
  for f in "$etc"/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$out.sources" ] && deb822+=("$f")
  done
  local lines="" stanzas=""
  if ((${#one_line[@]})); then
    lines=$(awk '
      { entry = $0; sub(/^[ \t]+/, "", entry); sub(/[ \t]+$/, "", entry); gsub(/[ \t]+/, " ", entry) }
      entry ~ /^deb-src / { present[entry] = 1 }
      entry ~ /^deb / { twins[++count] = "deb-src" substr(entry, 4) }
      END { for (i = 1; i <= count; i++) if (!(twins[i] in present) && !(twins[i] in done)) { print twins[i]; done[twins[i]] = 1 } }
    ' "${one_line[@]}")
  fi
  if ((${#deb822[@]})); then
    stanzas=$(awk '
      BEGIN { RS = "" }
      {
        n = split($0, line, "\n"); types = 0; binary = 0; source = 0; enabled = 1
        for (i = 1; i <= n; i++) {
          field = tolower(line[i])
          if (field ~ /^types:/) {
            types = i
            value = " " substr(field, 7) " "
            gsub(/[ \t]+/, " ", value)
            if (value ~ / deb /) binary = 1
            if (value ~ / deb-src /) source = 1
          } else if (field ~ /^enabled:[ \t]*no/) {
            enabled = 0
          }
        }
        if (!binary || source || !enabled) next
        line[types] = "Types: deb-src"
        if (written++) print ""
        for (i = 1; i <= n; i++) print line[i]
      }
    ' "${deb822[@]}")
  fi
  [ -z "$lines" ] || printf '%s\n' "$lines" > "$out.list"
  [ -z "$stanzas" ] || printf '%s\n' "$stanzas" > "$out.sources"
  [ -n "$lines$stanzas" ]
}

# Google Benchmark for the Windows benchmark programs: Debian ships it built for Linux
# only, so its Debian source package is unpacked here and built with mingw-w64.
benchmark_src=/usr/local/src/google-benchmark
if [ ! -f "$benchmark_src/CMakeLists.txt" ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: run as root to fetch the Google Benchmark source package" >&2
    exit 1
  fi
  if ! apt-get source --print-uris benchmark >/dev/null 2>&1; then
    if ! write_deb_src_entries /etc/apt /etc/apt/sources.list.d/wq-deb-src; then
      echo "setup: no package source to take the Google Benchmark source package from" >&2
      exit 1
    fi
    # A source that offers no source packages makes the update complain; the check below
    # says whether the one needed is there.
    apt-get update -q || true
    if ! apt-get source --print-uris benchmark >/dev/null 2>&1; then
      echo "setup: the package sources offer no Google Benchmark source package" >&2
      exit 1
    fi
  fi
  work=$(mktemp -d)
  (cd "$work" && apt-get source --download-only -q benchmark >/dev/null 2>&1)
  mkdir -p "$benchmark_src"
  tar -xzf "$work"/benchmark_*.orig.tar.gz -C "$benchmark_src" --strip-components=1
  rm -rf "$work"
fi
