# Shared by scripts/run and scripts/test: installs what is missing and builds with CMake.
# Works on a fresh Debian 12 machine that has nothing but git.

SORVANE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Debian packages the build, the tests, the windows and the Debian package need.
SORVANE_PACKAGES=(
  build-essential cmake pkg-config
  googletest libgtest-dev libgmock-dev
  qt6-base-dev qt6-translations-l10n libgl-dev fonts-nanum
  clang libclang-rt-14-dev
  xauth xvfb
  exfat-fuse exfatprogs mount  # the exFAT volume (FUSE on a loop device) of the transfer tests
  libfuse3-dev fuse3           # bench/fuse: the share whose opens wait, for bench_read_ahead
  dpkg-dev file                # the Debian package
  libsqlite3-dev libxxhash-dev # the run history and the cache of library hashes
  xxhash                       # xxhsum, the hashing benchmark's measure
  nlohmann-json3-dev           # Takeout sidecars and the command line's JSON Lines
  libexpat1-dev                # XMP sidecars
  libheif-dev qt6-image-formats-plugins  # the preview's thumbnails
  scdoc                        # the manual pages
  lintian appstream desktop-file-utils   # the package's checks
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the packages of the list above that are not installed yet; runs
# apt-get update first, and only when something is missing.
ensure_packages() {
  local missing=() package
  for package in "${SORVANE_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  as_root apt-get update
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# configure BUILD_DIR [cmake options...]
configure() {
  local build_dir=$1; shift
  cmake -S "$SORVANE_ROOT" -B "$build_dir" "$@" >/dev/null
}

# configure_and_build BUILD_DIR [cmake options...]: configures and builds every target.
configure_and_build() {
  configure "$@"
  cmake --build "$1" --parallel "$(nproc)"
}
