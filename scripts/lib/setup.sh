# Shared by the scripts: installs the Debian packages the build and tests need,
# when any is missing. apt-get runs as root, or through sudo otherwise. Every
# name here is in Debian 12 and 13 alike; the one that differs (the clang
# runtime) is chosen at run time.

# The demo (scripts/demo): the build tools, and the libraries the reader
# (libcurl, ncursesw) and the sample board host (cpp-httplib, zlib) link.
pqv_demo_packages=(
  cmake ninja-build g++ pkgconf
  libcurl4-openssl-dev libncurses-dev zlib1g-dev libcpp-httplib-dev
)

# The tests, the benchmarks and the fuzzing (scripts/test, scripts/fuzz), on top
# of the demo's: clang for the sanitizer and fuzz builds, GoogleTest, Google
# Benchmark, tmux for the terminal tests, valgrind for the memcheck run, and the
# Debian package step's tools: dpkg-dev (dpkg-shlibdeps, which cpack runs for the
# dependencies), lintian to check the package, file (which cpack runs to find the
# programs it gives dpkg-shlibdeps); nftables, with which the tests drop a
# connection's packets in a network namespace of their own; locales, for the
# ko_KR.EUC-KR locale a terminal test runs the reader under; openssl, with which
# the TLS tests make their own certificate authority. clang's runtime
# (sanitizers, libFuzzer) is named for clang's version: pqv_clang_runtime_package.
pqv_test_packages=(
  clang libgtest-dev libgmock-dev libbenchmark-dev tmux valgrind
  dpkg-dev lintian file nftables locales openssl
)

# The Windows step only (scripts/test-windows): the mingw-w64 cross toolchain and
# its Windows headers, Wine to run the program, a virtual display server for it,
# a Hangul font for the screens, screenshots (imagemagick), the Korean locale, and
# ip for the loopback of the step's own network namespace.
pqv_windows_packages=(
  g++-mingw-w64-x86-64-win32 binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  wine wine64 xvfb xauth fonts-nanum locales imagemagick iproute2
)

# The figures only (bench/figures.sh), on top of the tests': the tools they are
# measured beside (curl and iconv in a pipe, w3m), hyperfine to time them and
# GNU time for their peak memory.
pqv_figures_packages=(hyperfine curl w3m time)

# The slow link's figures only (bench/link.sh), on top of the tests': the link
# (vde_switch, wirefilter), the network namespaces (ip), the network change
# (nft, already the tests') and the two tools it is measured beside.
pqv_link_packages=(vde2 iproute2 nftables curl w3m tmux)

# Prints the packages of the named list that are not installed.
pqv_missing_packages() {
  local -n wanted=$1
  local package
  for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
      || echo "$package"
  done
}

pqv_sudo() {
  if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi
}

# Installs what is missing of the named list (the name of one of the arrays above).
pqv_install_packages() {
  if [ $# -ne 1 ]; then
    echo "pqv_install_packages: name one package list, as in pqv_install_packages pqv_demo_packages" >&2
    return 2
  fi
  local missing
  missing=$(pqv_missing_packages "$1")
  [ -z "$missing" ] && return 0
  echo "Installing: $(echo $missing)" >&2
  pqv_sudo apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive pqv_sudo apt-get install -y -qq $missing
}

# The runtime of the installed clang: libclang-rt-14-dev with Debian 12's
# clang 14, libclang-rt-19-dev with Debian 13's clang 19.
pqv_clang_runtime_package() {
  local version
  version=$(clang -dumpversion) || return 1
  echo "libclang-rt-${version%%.*}-dev"
}

# What the demo needs.
pqv_install_demo_packages() { pqv_install_packages pqv_demo_packages; }

# Makes the locale NAME in CHARSET (as in pqv_add_locale ko_KR.UTF-8 UTF-8) when
# the system has not got it, through /etc/locale.gen and locale-gen.
pqv_add_locale() {
  # locale -a names a locale's encoding in lower case without its dashes.
  local listed
  listed=${1%%.*}.$(echo "${1#*.}" | tr -d '-' | tr '[:upper:]' '[:lower:]')
  locale -a 2>/dev/null | grep -qix "$listed" && return 0
  if ! grep -q "^$1 $2\$" /etc/locale.gen 2>/dev/null; then
    echo "$1 $2" | pqv_sudo tee -a /etc/locale.gen >/dev/null
  fi
  pqv_sudo locale-gen >/dev/null
}

# What the tests, the benchmarks and the fuzzing need: the demo's, the tests',
# the runtime of the clang installed, and the ko_KR.EUC-KR locale.
pqv_install_test_packages() {
  pqv_install_packages pqv_demo_packages || return 1
  pqv_install_packages pqv_test_packages || return 1
  local runtime
  runtime=$(pqv_clang_runtime_package) || return 1
  # shellcheck disable=SC2034
  local pqv_runtime_packages=("$runtime")
  pqv_install_packages pqv_runtime_packages || return 1
  pqv_add_locale ko_KR.EUC-KR EUC-KR
}

# The Windows step's packages and the ko_KR.UTF-8 locale that Wine takes its
# ANSI code page (949) from.
pqv_install_windows_packages() {
  pqv_install_packages pqv_windows_packages || return 1
  pqv_add_locale ko_KR.UTF-8 UTF-8
}

pqv_jobs() { nproc 2>/dev/null || echo 2; }

# The sanitizers' settings for a run of the build-sanitize suite: leaks reported,
# and the first finding ends the test.
pqv_sanitizer_environment() {
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
}

# Prints the value of the CMake cache variable NAME of the build tree BUILD, as in
# `pqv_cache_value build BOARD_HOST`; empty when the tree has no such variable.
pqv_cache_value() {
  sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt" 2>/dev/null || true
}
