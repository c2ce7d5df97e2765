# Shared by the scripts: installs the Debian packages the build and tests need,
# when any is missing. apt-get runs as root, or through sudo otherwise.

pqv_packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev
  libcurl4-openssl-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev
  libcpp-httplib-dev pkgconf libncurses-dev tmux valgrind
)

# The Windows step only (scripts/test-windows): the mingw-w64 cross toolchain and
# its Windows headers, Wine to run the program, a virtual display server for it,
# a Hangul font for the screens, screenshots (imagemagick), the Korean locale, and
# ip for the loopback of the step's own network namespace.
pqv_windows_packages=(
  g++-mingw-w64-x86-64-win32 binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  wine wine64 xvfb xauth fonts-nanum locales imagemagick iproute2
)

# Prints the packages of the named list (default pqv_packages) that are not installed.
pqv_missing_packages() {
  local -n wanted=${1:-pqv_packages}
  local package
  for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
      || echo "$package"
  done
}

pqv_sudo() {
  if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi
}

# Installs what is missing of the named list (default pqv_packages).
pqv_install_packages() {
  local missing
  missing=$(pqv_missing_packages "${1:-pqv_packages}")
  [ -z "$missing" ] && return 0
  echo "Installing: $(echo $missing)" >&2
  pqv_sudo apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive pqv_sudo apt-get install -y -qq $missing
}

# The Windows step's packages and the ko_KR.UTF-8 locale that Wine takes its
# ANSI code page (949) from.
pqv_install_windows_packages() {
  pqv_install_packages pqv_windows_packages || return 1
  locale -a 2>/dev/null | grep -qix 'ko_KR.utf8' && return 0
  if ! grep -q '^ko_KR.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'ko_KR.UTF-8 UTF-8' | pqv_sudo tee -a /etc/locale.gen >/dev/null
  fi
  pqv_sudo locale-gen >/dev/null
}

pqv_jobs() { nproc 2>/dev/null || echo 2; }

# Prints the value of the CMake cache variable NAME of the build tree BUILD, as in
# `pqv_cache_value build BOARD_HOST`; empty when the tree has no such variable.
pqv_cache_value() {
  sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt" 2>/dev/null || true
}
