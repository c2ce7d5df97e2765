# Run by scripts/test-windows inside its own network namespace (only loopback) and
# under xvfb-run: starts the sample board host on 127.0.0.1, points the Wine
# prefix's WinINet at it as the system's proxy, runs the Windows test driver
# against pocket-quenvale.exe under the given locale (taking a screenshot of each
# screen when SHOTS is given), stops everything and checks the requests the host saw.
# Arguments: LINUX_BUILD WINDOWS_BUILD BOARD LOCALE ANSI_CODE_PAGE [SHOTS_DIR].
# Exits non-zero on any failure.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
linux_build=$1
windows_build=$2
board=$3
locale=$4
code_page=$5
shots=${6:-}
work=$windows_build/wine
mkdir -p "$work"
[ -z "$shots" ] || mkdir -p "$shots"

# Wine quiet, in a prefix of the build tree; Mono and Gecko are never asked for.
# Wine's programs run under the locale given (the ANSI code page follows it).
export HOME=${HOME:-$PWD}
export WINEPREFIX=$(cd "$work" && pwd)/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=d"
in_locale() { LC_ALL=$locale "$@"; }

# In a namespace of our own the loopback interface starts down.
if ! ip -brief address show lo 2>/dev/null | grep -q 'UP\|UNKNOWN'; then
  ip link set lo up
fi

host_pid=
cleanup() {
  timeout 20 wineserver -k >/dev/null 2>&1 || true
  if [ -n "$host_pid" ]; then kill "$host_pid" 2>/dev/null || true; wait "$host_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

# The host answers for the host names the Windows build was given.
board_host=$(pqv_cache_value "$windows_build" BOARD_HOST)
static_host=$(pqv_cache_value "$windows_build" STATIC_HOST)
[ -n "$board_host" ] && [ -n "$static_host" ] || { echo "no host names in $windows_build/CMakeCache.txt" >&2; exit 1; }
"$linux_build/quenvale-sample-host" --listen 127.0.0.1:0 --log --board-host "$board_host" --static-host "$static_host" \
  >"$work/host.out" 2>"$work/host.log" &
host_pid=$!
for _ in $(seq 100); do grep -q '^listening on ' "$work/host.out" && break; sleep 0.1; done
port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9][0-9]*\)$/\1/p' "$work/host.out")
[ -n "$port" ] || { echo "the sample board host did not start" >&2; exit 1; }

# The prefix is made once.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "-- making the Wine prefix"
  in_locale timeout 180 wine wineboot -i >"$work/wineboot.log" 2>&1
  timeout 60 wineserver -w
fi
in_locale wineserver -p10  # one server for the settings and the run

# WinINet's INTERNET_OPEN_TYPE_PRECONFIG takes the proxy from the user's Internet
# settings, as on Windows: every request goes to the sample host on loopback.
settings='HKCU\Software\Microsoft\Windows\CurrentVersion\Internet Settings'
in_locale timeout 60 wine reg add "$settings" /v ProxyEnable /t REG_DWORD /d 1 /f >/dev/null
in_locale timeout 60 wine reg add "$settings" /v ProxyServer /t REG_SZ /d "127.0.0.1:$port" /f >/dev/null
in_locale timeout 60 wine reg add "$settings" /v ProxyOverride /t REG_SZ /d "" /f >/dev/null
# The screens' font, 굴림, is drawn with a Hangul font the system has.
in_locale timeout 60 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v '굴림' /t REG_SZ /d NanumGothic /f \
  >/dev/null

"$linux_build/quenvale-sample-expect" "$board" 1 2 >"$work/expected.txt"
expected=$(winepath -w "$work/expected.txt")
program=$(winepath -w "$windows_build/pocket-quenvale.exe")
options=("--ansi-code-page=$code_page")
[ -z "$shots" ] || options+=(--shots)

echo "-- the main path under $locale"
started=$(date +%s%N)
coproc DRIVER {
  in_locale timeout 150 wine "$windows_build/pqv-windows-driver.exe" "$program" "$expected" "$board" "${options[@]}" 2>&1
}
driver_pid=$DRIVER_PID
# The coprocess's descriptors go when it ends; these stay for the reading.
exec {from_driver}<&"${DRIVER[0]}" {to_driver}>&"${DRIVER[1]}"
# The driver says something at least every half minute while it runs (its longest
# wait); a silence of 90 s ends the reading, whoever holds the pipe.
while IFS= read -r -t 90 line <&"$from_driver"; do
  line=${line%$'\r'}
  case $line in
    "shot "*)
      name=${line#shot }
      timeout 20 import -window root "$shots/$name.png" || echo "no screenshot of $name"
      echo "$name" >&"$to_driver" || true
      echo "screenshot: $shots/$name.png"
      ;;
    *) echo "$line" | tee -a "$work/driver.log" ;;
  esac
done
exec {from_driver}<&- {to_driver}>&-
status=0
wait "$driver_pid" || status=$?
elapsed=$((($(date +%s%N) - started) / 1000000))
echo "driver run: $((elapsed / 1000)).$((elapsed % 1000 / 100)) s, exit status $status"
[ "$status" -eq 0 ] || exit "$status"

# What the host saw: page 1, the post twice (load and refresh), page 2; nothing else.
# Each line without the connection it came on, which the host names at its end.
mapfile -t seen < <(sed 's/, connection [^ ]*$//' "$work/host.log")
target="GET http://${board_host//./\\.}(:80)?/list\.php\?"
answer=' -> 200, [0-9]+ bytes, agent "HTTPTEST'
list_one="^${target}page=1&id=${board}${answer}\"\$"
list_two="^${target}page=2&id=${board}${answer}\"\$"
post="^${target}id=${board}&no=[0-9]+${answer}2\"\$"
if [ "${#seen[@]}" -ne 4 ] || ! [[ ${seen[0]} =~ $list_one ]] || ! [[ ${seen[1]} =~ $post ]] \
   || [ "${seen[1]}" != "${seen[2]}" ] || ! [[ ${seen[3]} =~ $list_two ]]; then
  echo "FAIL: the sample host saw other requests than page 1, the post twice and page 2:" >&2
  cat "$work/host.log" >&2
  exit 1
fi
echo "ok: the host saw page 1, the post twice and page 2, with the agents HTTPTEST and HTTPTEST2" \
  | tee -a "$work/driver.log"
