# Shared by the project's scripts: installs what is missing, and runs steps with clear errors.

# The Debian packages each kind of work needs.
RENT_BUILD_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-win32 wine64 python3 gnuplot-nox
  nlohmann-json3-dev)
RENT_TEST_PACKAGES=(g++ clang libclang-rt-14-dev libgtest-dev clang-format)

die() {
  echo "error: $*" >&2
  exit 1
}

# Runs a step; on failure says which step failed and stops.
step() {
  local name=$1
  shift
  echo "==> $name"
  "$@" || die "step failed: $name (command: $*)"
}

# Installs the given Debian packages that are not installed yet; touches apt only if needed.
ensure_packages() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || die "installing ${missing[*]} needs root or sudo"
    sudo=(sudo)
  fi
  echo "==> installing ${missing[*]}"
  "${sudo[@]}" apt-get update -q || die "apt-get update failed"
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q \
    "${missing[@]}" || die "apt-get install ${missing[*]} failed"
}

# Configures and builds one CMake preset.
build_preset() {
  step "configure $1" cmake --preset "$1" >/dev/null
  step "build $1" cmake --build --preset "$1" -j 2
}
