# Run by scripts/test-windows inside its own network namespace (only loopback) and
# under xvfb-run, with one Wine server kept for the whole run. Under LOCALE (whose
# ANSI code page must be CODE_PAGE): the program's main path through the
# Windows test driver against the sample board host on 127.0.0.1, at each DPI of
# DPIS (Wine keeps it as HKCU\Control Panel\Desktop LogPixels), with a screenshot
# of each screen in SHOTS_DIR named SCREEN-DPI.png when --shots is given; then,
# with --cases, every scripted case (tests/cases) and every row of the
# fault matrix (tests/faults) on the desktop build through the driver's script
# mode, run by the Linux build's test program (only those PQV_CASE_FILTER
# names, a test filter, when it is set). The
# program run is the one of the Windows zip (WINDOWS_BUILD/pocket-quenvale-*-win64.zip),
# unpacked into the prefix's drive C. DRIVER_OPTIONS go to each main path's driver
# (--board-on-command-line: the board given on the program's command line).
# Arguments: --linux-build DIR --windows-build DIR --board BOARD --locale LOCALE
# --code-page CODE_PAGE [--dpis DPIS] [--shots SHOTS_DIR] [--cases] [-- DRIVER_OPTIONS...].
# Exits non-zero on any failure.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
source "$(dirname "$0")/sample_host.sh"
linux_build= windows_build= board= locale= code_page= dpis= shots= cases=
driver_options=()
while [ $# -gt 0 ]; do
  case $1 in
    --linux-build) linux_build=$2; shift 2 ;;
    --windows-build) windows_build=$2; shift 2 ;;
    --board) board=$2; shift 2 ;;
    --locale) locale=$2; shift 2 ;;
    --code-page) code_page=$2; shift 2 ;;
    --dpis) dpis=$2; shift 2 ;;
    --shots) shots=$2; shift 2 ;;
    --cases) cases=cases; shift ;;
    --) shift; driver_options=("$@"); break ;;
    *) echo "wine_session.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
for required in linux_build windows_build board locale code_page; do
  [ -n "${!required}" ] || { echo "wine_session.sh: --${required//_/-} is missing" >&2; exit 2; }
done
work=$windows_build/wine
mkdir -p "$work"
[ -z "$shots" ] || mkdir -p "$shots"

# Wine quiet, in a prefix of the build tree; Mono and Gecko are never asked for,
# and no browser is ever started (Wine's winebrowser turned off: the shell then
# fails to open an address, as on a machine without a browser).
# Wine's programs run under the locale given (the ANSI code page follows it).
export HOME=${HOME:-$PWD}
export WINEPREFIX=$(cd "$work" && pwd)/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=d;winebrowser.exe=d"
export LC_ALL=$locale

# In a namespace of our own the loopback interface starts down.
if ! ip -brief address show lo 2>/dev/null | grep -q 'UP\|UNKNOWN'; then
  ip link set lo up
fi

host_pid=
stop_host() {
  pqv_stop_sample_host "$host_pid"
  host_pid=
}
cleanup() {
  timeout 20 wineserver -k >/dev/null 2>&1 || true
  stop_host
}
trap cleanup EXIT

# The prefix is made once.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "-- making the Wine prefix"
  timeout 180 wine wineboot -i >"$work/wineboot.log" 2>&1
  timeout 60 wineserver -w
fi
wineserver -p  # one server for the settings and every run, until the end

# The display has no window manager: Wine manages its windows itself, rather
# than waiting for a manager to confirm each hidden window (two seconds each),
# and draws their captions, frames and close boxes itself, as the screenshots show.
timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null
timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null
# The screens' font, 굴림, is drawn with a Hangul font the system has.
timeout 60 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v '굴림' /t REG_SZ /d NanumGothic /f >/dev/null

# The host answers for the host names the Windows build was given.
board_host=$(pqv_cache_value "$windows_build" BOARD_HOST)
static_host=$(pqv_cache_value "$windows_build" STATIC_HOST)
[ -n "$board_host" ] && [ -n "$static_host" ] || { echo "no host names in $windows_build/CMakeCache.txt" >&2; exit 1; }
"$linux_build/quenvale-sample-expect" "$board" 1 2 >"$work/expected.txt"
expected=$(winepath -w "$work/expected.txt")

# The program as a Windows user gets it: the zip's folder, unpacked on drive C.
zips=("$windows_build"/pocket-quenvale-*-win64.zip)
[ "${#zips[@]}" -eq 1 ] && [ -f "${zips[0]}" ] || { echo "not one Windows zip in $windows_build" >&2; exit 1; }
folder=$(basename "${zips[0]}" .zip)
zip=$(cd "$(dirname "${zips[0]}")" && pwd)/$folder.zip
rm -rf "$WINEPREFIX/drive_c/$folder"
(cd "$WINEPREFIX/drive_c" && cmake -E tar xf "$zip")
[ -f "$WINEPREFIX/drive_c/$folder/pocket-quenvale.exe" ] || { echo "no pocket-quenvale.exe in ${zips[0]}" >&2; exit 1; }
program="C:\\$folder\\pocket-quenvale.exe"

# Starts the sample host afresh, gzipping for a client that asks, its log in
# $work/host.out.log; port in $port.
start_host() {
  pqv_start_sample_host "$work/host.out" "$linux_build/quenvale-sample-host" --listen 127.0.0.1:0 --log --gzip \
    --board-host "$board_host" --static-host "$static_host" || exit 1
  host_pid=$pqv_host_pid
  port=$pqv_host_port
}

# The DPI for the programs started after: the Wine server is started anew (and
# kept, as before), since one kept from before goes on scaling the windows'
# coordinates by the DPI it started with while a new program lays itself out
# at the new one. Wine's own processes (the desktop, the services) start again
# with the first program, and keep its output open: here, with none, rather
# than with a case's, whose reader would wait for them to end.
set_dpi() {
  timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
  timeout 60 wineserver -k 2>/dev/null || true
  timeout 60 wineserver -w 2>/dev/null || true
  wineserver -p
  timeout 60 wine reg query 'HKCU\Control Panel\Desktop' /v LogPixels >/dev/null 2>&1 </dev/null
}

# Runs the driver against the sample host on $port with the options given,
# answering its screenshot requests (named NAME-$dpi.png); its lines are shown
# and kept in driver.log. Sets status to its exit status and said to the number
# of lines it printed.
drive() {
  local line name
  said=0
  status=0
  # The driver points WinINet's configured proxy (the user's Internet settings in
  # the prefix) at http_proxy before it starts the program: every request goes to
  # the sample host on loopback.
  coproc DRIVER {
    http_proxy=http://127.0.0.1:$port timeout 150 wine "$windows_build/pqv-windows-driver.exe" "$program" \
      "$expected" "$board" "$@" 2>&1
  }
  local driver_pid=$DRIVER_PID
  # The coprocess's descriptors go when it ends; these stay for the reading.
  exec {from_driver}<&"${DRIVER[0]}" {to_driver}>&"${DRIVER[1]}"
  # The driver says something at least every half minute while it runs (its longest
  # wait); a silence of 90 s ends the reading, whoever holds the pipe. A last line
  # without its line feed is shown too.
  while IFS= read -r -t 90 line <&"$from_driver" || [ -n "$line" ]; do
    said=$((said + 1))
    line=${line%$'\r'}
    case $line in
      "shot "*)
        name=${line#shot }-$dpi
        timeout 20 import -window root "$shots/$name.png" || echo "no screenshot of $name"
        echo "$name" >&"$to_driver" || true
        echo "screenshot: $shots/$name.png"
        ;;
      *) echo "$line" | tee -a "$work/driver.log" ;;
    esac
    line=
  done
  exec {from_driver}<&- {to_driver}>&-
  wait "$driver_pid" || status=$?
}

# The main path at DPI $1: the driver against the sample host, the screenshots
# named SCREEN-$1.png, then the requests the host saw.
main_path() {
  local dpi=$1 options=("--ansi-code-page=$code_page" "${driver_options[@]}")
  [ -z "$shots" ] || options+=(--shots)
  start_host
  set_dpi "$dpi"
  echo "-- the main path of $program ${driver_options[*]} under $locale at $dpi DPI"
  local started elapsed
  started=$(date +%s%N)
  drive "${options[@]}"
  if [ "$status" -ne 0 ] && [ "$said" -eq 0 ]; then
    # Wine ended the driver before its first word, with its own messages off:
    # once more, with Wine's error messages, so that the log says why.
    echo "-- the driver ended with status $status before its first line; again, with Wine's error messages:"
    local said_by_cmd cgroup_pids
    said_by_cmd=$(WINEDEBUG=-all,err+all timeout 60 wine cmd.exe /c echo here 2>&1 | tr -d '\r' | tail -3)
    echo "   display $DISPLAY; $(wine --version 2>&1); cmd.exe says: $said_by_cmd"
    cgroup_pids=$(cat "/sys/fs/cgroup$(sed -n 's/^0:://p' /proc/self/cgroup)/pids.max" 2>/dev/null || echo '?')
    echo "   processes: $(ulimit -u) allowed, $cgroup_pids in the cgroup, $(ps -e --no-headers | wc -l) running"
    echo "   the prefix's making ended with: $(tail -n 3 "$work/wineboot.log" 2>/dev/null | tr '\n' ' ')"
    stop_host
    start_host
    WINEDEBUG=-all,err+all drive "${options[@]}"
  fi
  elapsed=$((($(date +%s%N) - started) / 1000000))
  echo "driver run: $((elapsed / 1000)).$((elapsed % 1000 / 100)) s, exit status $status"
  [ "$status" -eq 0 ] || exit "$status"
  stop_host

  # What the host saw: page 1, the post twice (load and refresh), page 2, each
  # asked for gzipped and so sent; nothing else. Each line without the
  # connection it came on, which the host names at its end.
  local seen target answer list_one list_two post
  mapfile -t seen < <(sed 's/, connection [^ ]*$//' "$work/host.out.log")
  target="GET http://${board_host//./\\.}(:80)?/list\.php\?"
  answer=' -> 200, [0-9]+ bytes gzip, agent "HTTPTEST'
  list_one="^${target}page=1&id=${board}${answer}\"\$"
  list_two="^${target}page=2&id=${board}${answer}\"\$"
  post="^${target}id=${board}&no=[0-9]+${answer}2\"\$"
  if [ "${#seen[@]}" -ne 4 ] || ! [[ ${seen[0]} =~ $list_one ]] || ! [[ ${seen[1]} =~ $post ]] \
     || [ "${seen[1]}" != "${seen[2]}" ] || ! [[ ${seen[3]} =~ $list_two ]]; then
    echo "FAIL: the sample host saw other requests than page 1, the post twice and page 2:" >&2
    cat "$work/host.out.log" >&2
    exit 1
  fi
  echo "ok: the host saw page 1, the post twice and page 2, with the agents HTTPTEST and HTTPTEST2, gzipped" \
    "(page 1's body $(sed -n '1s/.* -> 200, \([0-9]*\) bytes gzip.*/\1/p' "$work/host.out.log") bytes on the wire)" \
    | tee -a "$work/driver.log"
}

# A console user's --help and --dump: the program, one of the window system,
# prints into the handles it is given (a pipe here; in a console window it
# attaches to its parent's console), the dump's text the same bytes as the
# Linux build's, both reading the board from the sample host (the desktop
# through the Internet settings' proxy, which the driver set).
console_output() {
  start_host
  timeout 60 wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Internet Settings' /v ProxyServer \
    /t REG_SZ /d "127.0.0.1:$port" /f >/dev/null
  local help dump_status=0
  help=$(timeout 60 wine "$program" --help </dev/null 2>&1 | tr -d '\r' | head -n 1)
  [[ $help == "Usage: pocket-quenvale "* ]] || { echo "FAIL: --help printed \"$help\"" >&2; exit 1; }
  echo "ok: --help prints its usage into a pipe" | tee -a "$work/driver.log"
  timeout 60 wine "$program" --dump "$board" </dev/null >"$work/dump.desktop" 2>"$work/dump.errors" || dump_status=$?
  http_proxy=http://127.0.0.1:$port "$linux_build/pocket-quenvale" --dump "$board" >"$work/dump.linux"
  stop_host
  if [ "$dump_status" -ne 0 ] || ! cmp -s "$work/dump.linux" "$work/dump.desktop"; then
    echo "FAIL: --dump $board gave status $dump_status and other text than the Linux build's" \
      "($work/dump.desktop, $work/dump.linux): $(head -c 300 "$work/dump.errors")" >&2
    exit 1
  fi
  echo "ok: --dump $board prints into a pipe the same $(wc -c <"$work/dump.desktop") bytes as the Linux build" \
    | tee -a "$work/driver.log"
}

for dpi in $dpis; do main_path "$dpi"; done
[ -z "$dpis" ] || console_output

# Every scripted case and every row of the fault matrix, the desktop build in
# place of the headless program; the Linux build's test program serves each on
# loopback and checks it. One at a time: they share the prefix's proxy setting
# and the display.
if [ "$cases" = cases ]; then
  set_dpi 96
  echo "-- the scripted cases on the desktop build under $locale"
  export PQV_CASE_PROGRAM=$PWD/scripts/lib/wine_cases.sh
  export PQV_WINDOWS_DRIVER=$windows_build/pqv-windows-driver.exe PQV_WINDOWS_PROGRAM=$program
  started=$(date +%s%N)
  status=0
  timeout 600 "$linux_build/tests/pqv-tests" --gtest_filter="${PQV_CASE_FILTER:-Cases/*:DesktopCases/*:Matrix/*}" >"$work/cases.log" 2>&1 \
    || status=$?
  elapsed=$((($(date +%s%N) - started) / 1000000))
  grep -E '^\[ +(OK|FAILED|SKIPPED) +\] [A-Za-z]|^\[  PASSED  \]|^\[  FAILED  \]' "$work/cases.log" || true
  echo "cases run: $((elapsed / 1000)).$((elapsed % 1000 / 100)) s, exit status $status"
  [ "$status" -eq 0 ] || { echo "FAIL: scripted cases on the desktop build; the whole run: $work/cases.log" >&2; exit "$status"; }
fi
