# Shared by the project's scripts: installs what is missing, runs steps with clear errors, and
# runs Windows programs under Wine.

# The Debian packages each kind of work needs.
RENT_BUILD_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-win32 wine64 python3 gnuplot-nox
  nlohmann-json3-dev)
RENT_TEST_PACKAGES=(g++ clang libclang-rt-14-dev libgtest-dev clang-format unicode-data
  unicode-cldr-core python3-confusable-homoglyphs locales)
# Locales whose Windows code pages are not 1252: the settings check's code page test runs Wine
# in them. The planner page's tests run WebKitGTK in these and two more, since WebKitGTK takes
# the page's language from its process's locale, which must exist.
RENT_TEST_LOCALES=(ru_RU.UTF-8 ja_JP.UTF-8 pl_PL.UTF-8 de_DE.UTF-8)
# The WebAssembly build and its tests in Node, and the three browser engines the page's tests
# drive (WebKitGTK through WebKitWebDriver, under Xvfb).
RENT_WASM_PACKAGES=(emscripten nodejs)
RENT_BROWSER_PACKAGES=(chromium firefox-esr webkit2gtk-driver xvfb xauth)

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

# The rent planner's npm packages (tools/planner/package-lock.json: the chart library and the
# browser tests' driver). Installs them only when the lock file changed since the last install,
# so a machine that has them works offline. npm itself comes with some Node packages; Debian's
# is the package npm.
ensure_planner_packages() {
  local planner
  planner=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/tools/planner
  command -v npm >/dev/null || ensure_packages npm
  if ! cmp -s "$planner/package-lock.json" "$planner/node_modules/.installed-lock.json"; then
    step "install the planner's npm packages" npm ci --prefix "$planner" --no-audit --no-fund
    cp "$planner/package-lock.json" "$planner/node_modules/.installed-lock.json"
  fi
}

# Generates the given locales (Debian's locales package) that are missing.
ensure_locales() {
  local missing=() sudo=()
  for name in "$@"; do
    locale -a 2>/dev/null | grep -qix "${name/UTF-8/utf8}" || missing+=("$name")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "==> generating the locales ${missing[*]}"
  for name in "${missing[@]}"; do
    "${sudo[@]}" sed -i "s/^# *\($name UTF-8\)/\1/" /etc/locale.gen || die "cannot edit /etc/locale.gen"
  done
  "${sudo[@]}" locale-gen >/dev/null || die "locale-gen failed"
}

# Configures and builds one CMake preset.
build_preset() {
  step "configure $1" cmake --preset "$1" >/dev/null
  step "build $1" cmake --build --preset "$1" -j 2
}

RENT_WINE_RUN=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/wine-run
RENT_BUILD_TREES=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/tools/build_trees.py

# Prints the build tree of a CMake preset, as CMakePresets.json places it.
#   build_tree PRESET
build_tree() {
  python3 -P "$RENT_BUILD_TREES" "$1" || die "no build tree for the preset $1"
}

# Runs a Windows program under Wine (scripts/wine-run) with its standard output written to FILE,
# CR LF line ends made LF; standard error stays the caller's. Returns the program's exit status,
# or 1 when FILE cannot be written. A file, not a pipe or a terminal: Wine writes to those
# through its server, very slowly for long output.
#   wine_run_to FILE PROGRAM [ARGUMENT...]
wine_run_to() {
  local file=$1 status
  shift
  "$RENT_WINE_RUN" "$@" >"$file.crlf"
  status=$?
  tr -d '\r' <"$file.crlf" >"$file" || return 1
  rm -f "$file.crlf"
  return "$status"
}
