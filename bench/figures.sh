#!/usr/bin/env bash
# The program's figures as a whole process, beside tools that fetch the same page:
#   time    the headless program opening a board, showing the list and quitting,
#           beside curl | iconv and w3m -dump of the same page (hyperfine, medians);
#   memory  private memory (Private_Dirty) after showing a list and a post, beside
#           w3m holding the same two pages;
#   wire    bytes received for a list load from a host that gzips its pages;
#   fuzz    executions and findings of every libFuzzer target (scripts/fuzz).
# Everything talks to a sample host on 127.0.0.1 only. Not a test: nothing fails
# on a figure; the goals are printed beside them.
# --quick makes each figure once (one run, one terminal size, no fuzzing), to
# show that the script still works: scripts/test runs it so.
# Usage: bench/figures.sh [--runs N] [--fuzz-seconds N] [--build DIR] [--no-fuzz] [--quick]
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
runs=200
fuzz_seconds=120
build=build
fuzz=yes
warmup=10
sizes=(100x40 80x24)
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --fuzz-seconds) fuzz_seconds=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --no-fuzz) fuzz=no; shift ;;
    --quick) runs=1; warmup=0; fuzz=no; sizes=(80x24); shift ;;
    *) echo "usage: bench/figures.sh [--runs N] [--fuzz-seconds N] [--build DIR] [--no-fuzz] [--quick]" >&2; exit 2 ;;
  esac
done

source scripts/lib/setup.sh
source scripts/lib/sample_host.sh
# The build's and the terminal's (tmux), then what only the figures need.
pqv_install_test_packages
pqv_install_packages pqv_figures_packages

if [ ! -f "$build/build.ninja" ]; then
  cmake --preset default -B "$build" >/dev/null
fi
cmake --build "$build" --target pocket-quenvale-headless quenvale-sample-host quenvale-byte-relay >/dev/null
headless=$build/pocket-quenvale-headless
host=$build/quenvale-sample-host
relay=$build/quenvale-byte-relay
# A file written moments ago is dirty in the page cache, and its pages a process
# maps count as its private dirty memory until they reach the disk.
sync

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  tmux -L pqv-figures kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Starts a sample host with the given options; sets port to where it listens and
# out to the file of its output ($out.log: its log).
start_host() {
  out=$work/host.$RANDOM
  pqv_start_sample_host "$out" "$host" --listen 127.0.0.1:0 "$@" || exit 1
  pids+=("$pqv_host_pid")
  port=$pqv_host_port
}

start_host --log
plain=$port
plain_log=$out.log
start_host --gzip
gzip_port=$port

board=cats
list_url="http://$(pqv_cache_value "$build" BOARD_HOST)/list.php?page=1&id=$board"
export no_proxy= NO_PROXY=
export http_proxy=http://127.0.0.1:$plain

# The figure of a KiB field of /proc/PID/FILE.
kib() { awk -v key="$3:" '$1 == key { print $2 }' "/proc/$1/$2"; }

echo "== time: open a board, show the list, quit ($runs runs each, medians)"
printf 'set 1025 %s\ncommand 1022\nwait\ndump\ncommand 2\ncommand 2\n' "$board" >"$work/list.script"
# Each command twice over: as hyperfine runs it, in a shell whose own start it
# subtracts, and as a script of its own run without that correction (the
# pipeline's two programs then share one shell, as the others have one each).
printf '#!/bin/sh\nexec %s <%s >/dev/null\n' "$headless" "$work/list.script" >"$work/headless.sh"
printf '#!/bin/sh\ncurl -s %s | iconv -f UTF-8 -t CP949 >/dev/null\n' "'$list_url'" >"$work/curl-iconv.sh"
printf '#!/bin/sh\nexec w3m -dump %s >/dev/null\n' "'$list_url'" >"$work/w3m.sh"
chmod +x "$work"/*.sh
time_three() {
  local medians
  medians=($(grep -o '"median": *[0-9.e-]*' "$1.json" | grep -o '[0-9.e-]*$'))
  awk -v how="$2" -v h="${medians[0]}" -v c="${medians[1]}" -v w="${medians[2]}" 'BEGIN {
    printf "%s: headless %.2f ms, curl | iconv %.2f ms, w3m -dump %.2f ms\n", how, h * 1000, c * 1000, w * 1000
    printf "%s: headless / (curl | iconv) = %.2f (goal <= 1.0), headless / w3m = %.2f (goal <= 0.6)\n", how, h / c, h / w
  }'
  grep -E 'User:' "$1.txt" | sed 's/^ */  cpu: /'
}
hyperfine --warmup "$warmup" --runs "$runs" --export-json "$work/time.json" \
  -n headless "$headless <$work/list.script >/dev/null" \
  -n curl+iconv "curl -s '$list_url' | iconv -f UTF-8 -t CP949 >/dev/null" \
  -n w3m "w3m -dump '$list_url' >/dev/null" >"$work/time.txt"
time_three "$work/time" "in a shell"
hyperfine -N --warmup "$warmup" --runs "$runs" --export-json "$work/scripts.json" \
  -n headless "$work/headless.sh" -n curl+iconv "$work/curl-iconv.sh" -n w3m "$work/w3m.sh" \
  >"$work/scripts.txt"
time_three "$work/scripts" "as scripts"

echo "== memory: Private_Dirty after a list and a post"
mkfifo "$work/in"
"$headless" <"$work/in" >"$work/out" 2>/dev/null &
headless_pid=$!
pids+=($headless_pid)
exec 3>"$work/in"
dumps() { grep -c '^{"screen":' "$work/out" || true; }
await_dumps() {
  for _ in $(seq 1 200); do
    [ "$(dumps)" -ge "$1" ] && return 0
    sleep 0.05
  done
  echo "the headless program did not answer" >&2
  exit 1
}
printf 'set 1025 %s\ncommand 1022\nwait\ndump\nselect 1007 0\ndblclick 1007\nwait\ndump\n' "$board" >&3
await_dumps 2
ours=$(kib "$headless_pid" smaps_rollup Private_Dirty)
ours_rss=$(kib "$headless_pid" status VmHWM)
ours_stack=$(kib "$headless_pid" status VmStk)
# The first title of the list, which the terminal reader shows once the list is in.
post_title=$(grep '^{"screen":101' "$work/out" | head -1 | sed 's/.*"items":\["\([^"]*\)".*/\1/' | cut -c1-18)
# The post the headless program opened, for w3m to open too, and a piece of its
# body's first line, which the list page does not hold.
post_url=$(grep -o "GET http://[^ ]*&no=[0-9]*" "$plain_log" | tail -1 | cut -d' ' -f2)
post_piece=$(grep '^{"screen":130' "$work/out" | tail -1 | sed 's/\xe2\x94\x81\\u000d\\u000a/\n/' | sed -n 2p |
  sed 's/\\u000d.*//' | cut -c1-18)
printf 'command 32775\ncommand 2\ncommand 2\n' >&3
exec 3>&-
wait "$headless_pid" || true

shown() {
  for _ in $(seq 1 200); do
    tmux -L pqv-figures capture-pane -p | grep -qF "$1" && return 0
    sleep 0.05
  done
  echo "did not show: $1" >&2
  exit 1
}
awk -v o="$ours" -v orss="$ours_rss" -v s="$ours_stack" 'BEGIN {
  printf "headless %d KiB private dirty (peak resident %d KiB, stack %d KiB) = %.2f MiB (goal <= 2)\n", o, orss, s, o / 1024
}'

# In a terminal of each size: w3m holding both pages, measured once it shows the
# post; then the terminal reader, where it is built, shown the same list and post.
terminal=$build/pocket-quenvale
cmake --build "$build" --target pocket-quenvale >/dev/null 2>&1 || true
for size in "${sizes[@]}"; do
  tmux -L pqv-figures -u new-session -d -x "${size%x*}" -y "${size#*x}" \
    "exec env LC_ALL=C.UTF-8 http_proxy=$http_proxy w3m '$list_url'"
  w3m_pid=$(tmux -L pqv-figures list-panes -F '#{pane_pid}')
  shown "Quenvale"
  tmux -L pqv-figures send-keys U C-u "$post_url" Enter
  shown "$post_piece"
  theirs=$(kib "$w3m_pid" smaps_rollup Private_Dirty)
  theirs_rss=$(kib "$w3m_pid" status VmHWM)
  tmux -L pqv-figures kill-server
  awk -v size="$size" -v o="$ours" -v t="$theirs" -v trss="$theirs_rss" 'BEGIN {
    printf "%s: w3m %d KiB private dirty (peak resident %d KiB); headless / w3m = %.2f (goal <= 0.5)\n", size, t, trss, o / t
  }'
  [ -x "$terminal" ] || continue
  sync
  tmux -L pqv-figures -u new-session -d -x "${size%x*}" -y "${size#*x}" \
    "exec env LC_ALL=C.UTF-8 http_proxy=$http_proxy $terminal"
  reader_pid=$(tmux -L pqv-figures list-panes -F '#{pane_pid}')
  shown "Pocket Quenvale 0.1"
  tmux -L pqv-figures send-keys -l "$board"
  tmux -L pqv-figures send-keys Enter
  shown "Quenvale"
  shown "$post_title"
  tmux -L pqv-figures send-keys Down
  tmux -L pqv-figures send-keys Enter
  shown "$post_piece"
  reader=$(kib "$reader_pid" smaps_rollup Private_Dirty)
  reader_rss=$(kib "$reader_pid" status VmHWM)
  reader_heap=$(awk '/\[heap\]/ { h = 1; next } /^[0-9a-f]+-/ { h = 0 } h && $1 == "Private_Dirty:" { print $2 }' \
    "/proc/$reader_pid/smaps")
  tmux -L pqv-figures kill-server
  awk -v size="$size" -v r="$reader" -v t="$theirs" -v rss="$reader_rss" -v heap="$reader_heap" 'BEGIN {
    printf "%s: terminal reader %d KiB private dirty (heap %d KiB, peak resident %d KiB): %.2f MiB (goal <= 2), %.2f x w3m (goal <= 0.5)\n", size, r, heap, rss, r / 1024, r / t
  }'
done
for tool in "w3m -dump" "curl -s"; do
  /usr/bin/time -f "%M" -o "$work/rss" $tool "$post_url" >/dev/null
  echo "  $tool of the post: peak resident $(cat "$work/rss") KiB"
done

echo "== wire: a list load from a host that gzips"
# The program reaches the host through a relay that counts the bytes each way.
"$relay" --to "$gzip_port" >"$work/relay.out" &
pids+=($!)
for _ in $(seq 1 100); do
  relay_port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/relay.out")
  [ -n "$relay_port" ] && break
  sleep 0.05
done
http_proxy=http://127.0.0.1:$relay_port "$headless" <"$work/list.script" >/dev/null
for _ in $(seq 1 100); do grep -q '^connection 1:' "$work/relay.out" && break; sleep 0.05; done
down=$(sed -n 's/^connection 1: [0-9]* bytes up, \([0-9]*\) bytes down$/\1/p' "$work/relay.out")
up=$(sed -n 's/^connection 1: \([0-9]*\) bytes up.*/\1/p' "$work/relay.out")
page=$(curl -s "$list_url" | wc -c)
awk -v d="$down" -v u="$up" -v p="$page" 'BEGIN {
  printf "received %d bytes (sent %d) for a page of %d bytes: %.1f%% (goal <= 30%%)\n", d, u, p, 100 * d / p
}'
curl -s --compressed -o /dev/null -w '  curl --compressed, same host: %{size_header} bytes of head, %{size_download} of body\n' \
  -x "http://127.0.0.1:$gzip_port" "$list_url"

if [ "$fuzz" = yes ]; then
  echo "== fuzz: every target for $fuzz_seconds s"
  scripts/fuzz --seconds "$fuzz_seconds" --build build-fuzz
fi
