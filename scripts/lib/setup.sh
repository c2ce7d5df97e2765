# Shared by the scripts: installs the Debian packages the build and tests need,
# when any is missing. apt-get runs as root, or through sudo otherwise.

pqv_packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev
  libcurl4-openssl-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev
  libcpp-httplib-dev pkgconf libncurses-dev tmux valgrind
)

pqv_missing_packages() {
  local package
  for package in "${pqv_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
      || echo "$package"
  done
}

pqv_install_packages() {
  local missing
  missing=$(pqv_missing_packages)
  [ -z "$missing" ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: $(echo $missing)" >&2
  "${sudo[@]}" apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq $missing
}

pqv_jobs() { nproc 2>/dev/null || echo 2; }
