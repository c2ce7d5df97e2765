#!/usr/bin/env bash
# The reading sequence over a link with a real delay: pages 1 to 3 of a board, a
# post and its refresh, each load timed, for the headless program beside `curl`
# and `w3m -dump` fetching the same pages one process a page, with the TCP
# connections each used.
#
# The link: two network namespaces this script makes, a reader's and a host's,
# each with a tap interface on a vde_switch of its own; wirefilter joins the two
# switches and holds every frame back DELAY ms each way (this kernel has no
# netem). The sample host (--gzip --log) listens on the host's side; the
# programs on the reader's side reach it as their proxy (http_proxy), and its
# log names the connection of every request. Everything runs inside the two
# namespaces, which the script removes, with all that runs in them, as it ends.
# Not a test: nothing fails on a figure; the goals are printed beside them.
# Each figure is the median of RUNS runs of the whole sequence.
#
# --lossy makes the link a poor mobile one: 150 ms each way, 2 % of the frames
# lost, 64 KB/s (or set --delay, --loss and --band apart). --change makes the
# network change under the reader after page 2: from then on, every packet of
# the connection the headless program kept is dropped (nftables, on the
# reader's side), as after a move from Wi-Fi to mobile data; page 3 must come
# within 1.5 s and its own two round trips (a new connection's). The programs
# that take a connection a page do not see the change; one curl for all five
# keeps its connection, and the change is not made to it. --change address
# changes the network as a move does: after page 2 the reader's side loses its
# address and gains one on another network, with a default route through the
# host's address there, and page 3 is asked for a second later: it must come
# within one round trip (the kernel says at once that the path changed, and a
# connection is opened ahead on the new path); then, as the post is asked for,
# the address goes and comes back a second later (no path meanwhile): the post
# must come within a new connection's two round trips and 50 ms of the path
# coming back (its time is counted from then).
# --pauses "S ..." reads as a reader does: the board ID typed a second after the
# start screen shows (page 1 timed from then), and after each load a pause of the next
# of these seconds in turn (the host keeps an idle connection --keep-alive
# seconds, 2 unless told), for the headless program and curl a page alike; one
# curl for all five cannot pause, and is left out then. Each load's round trips
# (its time over the handshake's) and the connection it used, new or kept, are
# printed for the headless program's first run.
# The terminal reader is timed too, in tmux at real time, where its user sits:
# the board on its command line (from exec to the list drawn), then each key to
# the screen complete, the screens' 100 ms before each load included (the
# headless program's clock leaps over it); not when the address changes.
# --quick makes the figures once (one run, a link of 10 ms each way), to show
# that the script still works: scripts/test runs it so, and where it cannot make
# network namespaces (not root, or not allowed) it says so in one line and ends
# with 0.
# Usage: bench/link.sh [--delay MS] [--loss PERCENT] [--band BYTES_PER_S] [--lossy] [--change [address]] [--runs N]
#                      [--pauses "S ..."] [--keep-alive S] [--build DIR] [--quick]   (as root: it makes namespaces)
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
delay=50
loss=0
band=0
change=no
runs=5
build=build
board=cats
host_address=10.77.0.1
reader_address=10.77.0.2
# The network the reader moves to with --change address, and the host's address on it.
moved_address=10.77.1.2
moved_gateway=10.77.1.1
port=8080
quick=no
pauses=
keep_alive=2

# The reader's side, run inside its namespace by the part below: the sequence
# and the tools, timed there, so that entering the namespace costs none of it.
if [ "${1:-}" = --reader ]; then
  work=$2 headless=$3 list_url=$4 runs=$5 change=$6 pauses=${7:-} terminal=${8:-}
  read -r -a pause_list <<<"$pauses"
  pause_at=0
  # The reader's pause after a load, the next of the list in turn (none without one).
  pause() {
    [ "${#pause_list[@]}" -gt 0 ] || return 0
    sleep "${pause_list[$((pause_at % ${#pause_list[@]}))]}"
    pause_at=$((pause_at + 1))
  }
  export http_proxy=http://$host_address:$port no_proxy= NO_PROXY=
  ms() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b - a) * 1000 }'; }
  log_lines() { wc -l <"$work/host.out.log"; }
  # The host's hardware address, on the reader's side: no ARP round trip in a
  # figure, also after an address went (the kernel forgets its neighbours then).
  host_mac=$(cat "$work/host.mac")
  knows_host() { ip neigh replace "$1" lladdr "$host_mac" dev pqvlink0 nud permanent; }
  # Notes the host's log lines a phase's requests added.
  phase() { echo "$1 $(log_lines)" >>"$work/$2.lines"; }

  # Sends one load's lines and waits for the dump that follows; notes when the
  # load began (the first: as the program started) and ended. Nothing else runs
  # in between, not even a command of the shell's own.
  load() {
    ask "$@"
    answered
  }
  ask() {
    [ -n "$start" ] || start=$EPOCHREALTIME
    printf '%s\n' "$@" wait dump >&3
  }
  answered() {
    local line
    while IFS= read -r -t 60 line <&4; do
      if [[ $line == '{"screen":'* ]]; then
        printf '%s\n' "$line" >>"$work/dumps"
        break
      fi
    done
    times+=("$start $EPOCHREALTIME")
    start=
  }
  # The network change: the headless program's kept connection, the one the
  # host's last log line names, loses every packet from now on, both ways; or,
  # with --change address, the reader's address goes and another comes, on
  # another network, with a default route there.
  if [ "$change" = yes ]; then
    nft add table inet pqvlink
    nft add chain inet pqvlink out '{ type filter hook output priority 0; policy accept; }'
    nft add chain inet pqvlink in '{ type filter hook input priority 0; policy accept; }'
  fi
  # The reader's side as it starts each run: its first address, no default route.
  first_address() {
    [ "$change" = address ] || return 0
    ip -4 addr show dev pqvlink0 | grep -q "inet $reader_address/" && return 0
    ip route del default 2>/dev/null || true
    ip addr flush dev pqvlink0
    ip addr add "$reader_address/24" dev pqvlink0
    knows_host "$host_address"
  }
  # On the network moved to: the address, the host's there as the way out.
  moved_address() {
    ip addr add "$moved_address/24" dev pqvlink0
    knows_host "$moved_gateway"
    ip route add default via "$moved_gateway" dev pqvlink0
  }
  change_network() {
    if [ "$change" = address ]; then
      ip addr del "$reader_address/24" dev pqvlink0
      moved_address
      # The reader reads on: time for the new path's one round trip.
      [ "${#pause_list[@]}" -gt 0 ] || sleep 1
      return 0
    fi
    [ "$change" = yes ] || return 0
    local kept
    kept=$(tail -n 1 "$work/host.out.log" | grep -o 'connection [0-9.]*:[0-9]*$' | sed 's/.*://')
    nft add rule inet pqvlink out tcp sport "$kept" drop
    nft add rule inet pqvlink in tcp dport "$kept" drop
  }
  # What the screens show once each load is in, from the dump of the same
  # pages: each page's first title, and the first line of the post that Enter
  # opens from page 3, each cut to 8 characters. That post is page 3's first
  # longer than the screen (its row: post_row, from 0), so that its refresh
  # shows: the refresh puts the post back at its start.
  expect_texts() {
    local LC_ALL=C.UTF-8 page line number row=0
    for page in 1 2 3; do
      line=$("$terminal" --dump "$board" --page "$page" | sed -n 2p)
      titles[page]=$(cut -f4 <<<"$line")
      titles[page]=${titles[page]:0:8}
    done
    post_row=-1
    while read -r number _; do
      if [ "$("$terminal" --dump "$board" --post "$number" | wc -l)" -gt 25 ]; then
        post_row=$row
        break
      fi
      row=$((row + 1))
    done < <("$terminal" --dump "$board" --page 3 | tail -n +2)
    [ "$post_row" -ge 0 ] || { post_row=0; number=$("$terminal" --dump "$board" --page 3 | sed -n 2p | cut -f1); }
    post_line=$("$terminal" --dump "$board" --post "$number" | head -n 1)
    post_line=${post_line:0:8}
  }
  screen() { tmux -L "$tag" capture-pane -p -t pqv 2>/dev/null; }
  # Waits, at most 60 s, until the screen shows every text given, and prints
  # when, in seconds.
  shows() {
    local text every screen_now until=$((SECONDS + 60))
    while [ "$SECONDS" -lt "$until" ]; do
      screen_now=$(screen) || break
      every=yes
      for text in "$@"; do [[ $screen_now == *"$text"* ]] || every=no; done
      if [ "$every" = yes ]; then echo "$EPOCHREALTIME"; return 0; fi
    done
    echo "warning: the terminal did not show: $*" >&2
    echo "$EPOCHREALTIME"
  }
  # Sends a key and prints the time from then until the screen shows texts.
  key_until() {
    local key=$1 begun; shift
    begun=$EPOCHREALTIME
    tmux -L "$tag" send-keys -t pqv "$key"
    ms "$begun" "$(shows "$@")"; echo
  }
  terminal_sequence() {
    local done_text begun tag=pqvterm$$
    done_text=$(printf '\xec\x99\x84\xeb\xa3\x8c')  # "완료"
    pause_at=0
    begun=$EPOCHREALTIME
    tmux -L "$tag" -u -f /dev/null new-session -d -s pqv -x 80 -y 24 \
      "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color PQV_AMBIGUOUS_WIDTH=1 http_proxy=$http_proxy $terminal $board"
    ms "$begun" "$(shows "$done_text" "${titles[1]}")"; echo
    pause
    key_until F2 "$done_text" "${titles[2]}"
    pause
    key_until F2 "$done_text" "${titles[3]}"
    pause
    local down
    for down in $(seq 0 "$post_row"); do tmux -L "$tag" send-keys -t pqv Down; done
    key_until Enter "$post_line"
    pause
    # The refresh: first to the post's end (the bottom line's place then
    # reads its last lines, "23/45"), then F1 until the place reads its first
    # line again (" 1/45 ").
    local place total
    tmux -L "$tag" send-keys -t pqv C-End
    for _ in $(seq 1 1000); do
      place=$(screen | tail -n 1 | grep -o '[0-9]*/[0-9]*' || true)
      [ -z "$place" ] || [ "${place%%/*}" = 1 ] || break
    done
    total=${place#*/}
    if [ -n "$place" ]; then key_until F1 " 1/$total " "$post_line"; else echo 0; fi
    tmux -L "$tag" kill-server 2>/dev/null || true
  }
  [ "$change" = address ] || expect_texts

  for _ in $(seq 1 "$runs"); do
    [ "$change" != yes ] || nft flush table inet pqvlink
    first_address
    rm -f "$work/in" "$work/out"
    mkfifo "$work/in" "$work/out"
    from=$(log_lines)
    times=()
    start=$EPOCHREALTIME
    "$headless" <"$work/in" >"$work/out" 2>>"$work/headless.err" &
    exec 3>"$work/in" 4<"$work/out"
    pause_at=0
    # Reading, the board ID is typed a second after the start screen shows:
    # page 1's time starts then.
    if [ "${#pause_list[@]}" -gt 0 ]; then
      sleep 1
      start=$EPOCHREALTIME
    fi
    load "set 1025 $board" "command 1022"
    pause
    load "command 32785"
    change_network
    pause
    load "command 32785"
    pause
    if [ "$change" = address ]; then
      # No path as the post is asked for; it comes back a second later, and the
      # post's time is counted from then.
      ip addr del "$moved_address/24" dev pqvlink0
      ask "select 1007 0" "dblclick 1007"
      sleep 1
      moved_address
      start=$EPOCHREALTIME
      answered
    else
      load "select 1007 0" "dblclick 1007"
    fi
    pause
    load "command 32778"
    printf 'command 32775\ncommand 2\ncommand 2\n' >&3
    exec 3>&- 4<&-
    wait || true
    for pair in "${times[@]}"; do ms $pair; echo; done >>"$work/headless.times"
    phase "$from" headless

    # The terminal reader as its user sees it, in tmux at real time (the
    # network is not changed under it): the board
    # on the command line, its list timed from exec to drawn; then each key,
    # from its sending to the screen complete (the status line's "완료" and the
    # page's first title, or the post's first line; the post's refresh put
    # back at its start). Each screen's load starts
    # 100 ms after it opens, as the screens say; the headless program's clock
    # leaps over that, this one does not.
    from=$(log_lines)
    if [ "$change" != address ]; then
      terminal_sequence >>"$work/terminal.times"
    else
      for _ in 1 2 3 4 5; do echo 0; done >>"$work/terminal.times"
    fi
    phase "$from" terminal

    # The same pages, one process a page. The post is the one the program opened.
    post_url=$(grep -o "GET http://[^ ]*&no=[0-9]*" "$work/host.out.log" | tail -1 | cut -d' ' -f2)
    urls=("$list_url" "${list_url/page=1/page=2}" "${list_url/page=1/page=3}" "$post_url" "$post_url")
    from=$(log_lines)
    pause_at=0
    for at in "${!urls[@]}"; do
      begun=$EPOCHREALTIME
      curl -s --compressed -o /dev/null "${urls[$at]}"
      ms "$begun" "$EPOCHREALTIME"
      echo
      [ "$at" -eq $((${#urls[@]} - 1)) ] || pause
    done >>"$work/curl.times"
    phase "$from" curl
    # The five in one curl process, which keeps its connection: each page's
    # transfer time (its answer's first byte to its last) on a kept connection.
    # It cannot pause between them: with pauses it is not run, and its columns
    # are left empty.
    from=$(log_lines)
    if [ "${#pause_list[@]}" -eq 0 ]; then
      outputs=()
      for url in "${urls[@]}"; do outputs+=(-o /dev/null); done
      curl -s --compressed "${outputs[@]}" -w '%{time_starttransfer} %{time_total}\n' "${urls[@]}" >>"$work/kept.times"
    else
      for _ in "${urls[@]}"; do echo "0 0"; done >>"$work/kept.times"
    fi
    phase "$from" kept
    from=$(log_lines)
    for url in "${urls[@]}"; do
      begun=$EPOCHREALTIME
      w3m -dump "$url" >/dev/null
      ms "$begun" "$EPOCHREALTIME"
      echo
    done >>"$work/w3m.times"
    phase "$from" w3m
  done
  exit 0
fi

while [ $# -gt 0 ]; do
  case "$1" in
    --delay) delay=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --loss) loss=$2; shift 2 ;;
    --band) band=$2; shift 2 ;;
    --lossy) delay=150; loss=2; band=65536; shift ;;
    --change)
      if [ "${2:-}" = address ]; then change=address; shift 2; else change=yes; shift; fi ;;
    --pauses) pauses=$2; shift 2 ;;
    --keep-alive) keep_alive=$2; shift 2 ;;
    --quick) runs=1; delay=10; change=yes; quick=yes; shift ;;
    *) echo "usage: bench/link.sh [--delay MS] [--loss PERCENT] [--band BYTES_PER_S] [--lossy] [--change [address]]" \
         "[--runs N] [--pauses \"S ...\"] [--keep-alive S] [--build DIR] [--quick]" >&2; exit 2 ;;
  esac
done
# Where namespaces cannot be had: an error, or in the quick mode a line and 0.
cannot() {
  if [ "$quick" = yes ]; then
    echo "== bench/link.sh --quick: skipped ($1)"
    exit 0
  fi
  echo "bench/link.sh makes network namespaces: $1" >&2
  exit 2
}
[ "$(id -u)" -eq 0 ] || cannot "run it as root"

source scripts/lib/setup.sh
source scripts/lib/sample_host.sh
# The build's, then what only this figure needs.
pqv_install_test_packages
pqv_install_packages pqv_link_packages

if [ ! -f "$build/build.ninja" ]; then
  cmake --preset default -B "$build" >/dev/null
fi
cmake --build "$build" --target pocket-quenvale-headless pocket-quenvale quenvale-sample-host >/dev/null
headless=$(realpath "$build/pocket-quenvale-headless")
terminal=$(realpath "$build/pocket-quenvale")
host=$(realpath "$build/quenvale-sample-host")
list_url="http://$(pqv_cache_value "$build" BOARD_HOST)/list.php?page=1&id=$board"

tag=pqvlink$$
host_ns=$tag-host
reader_ns=$tag-reader
work=$(mktemp -d)
chmod 755 "$work"
cleanup() {
  local ns pid
  for ns in "$reader_ns" "$host_ns"; do
    ip netns list | grep -q "^$ns\b" || continue
    for pid in $(ip netns pids "$ns"); do kill "$pid" 2>/dev/null || true; done
    for _ in $(seq 1 20); do
      [ -z "$(ip netns pids "$ns")" ] && break
      sleep 0.05
    done
    for pid in $(ip netns pids "$ns"); do kill -9 "$pid" 2>/dev/null || true; done
    ip netns del "$ns"
  done
  rm -rf "$work"
}
trap cleanup EXIT

in_host() { ip netns exec "$host_ns" "$@"; }
in_reader() { ip netns exec "$reader_ns" "$@"; }
ip netns add "$host_ns" 2>/dev/null || cannot "this machine does not let it make a network namespace"
ip netns add "$reader_ns"
# Each side's tap is made by its switch, inside its namespace; wirefilter joins
# the switches through their sockets in $work.
in_host vde_switch -s "$work/host.switch" -t pqvlink0 -d -p "$work/host-switch.pid"
in_reader vde_switch -s "$work/reader.switch" -t pqvlink0 -d -p "$work/reader-switch.pid"
for _ in $(seq 1 100); do
  [ -S "$work/host.switch/ctl" ] && [ -S "$work/reader.switch/ctl" ] && break
  sleep 0.05
done
wire=(-d "$delay")
[ "$loss" = 0 ] || wire+=(-l "$loss")
[ "$band" = 0 ] || wire+=(-b "$band")
in_reader wirefilter -v "$work/host.switch:$work/reader.switch" "${wire[@]}" --daemon --pidfile "$work/wire.pid"
for side in host reader; do
  ns_var=${side}_ns address_var=${side}_address
  ip netns exec "${!ns_var}" ip link set lo up
  ip netns exec "${!ns_var}" ip addr add "${!address_var}/24" dev pqvlink0
  ip netns exec "${!ns_var}" ip link set pqvlink0 up
done
# Each side knows the other's hardware address: no ARP round trip in a figure.
host_mac=$(in_host cat /sys/class/net/pqvlink0/address)
reader_mac=$(in_reader cat /sys/class/net/pqvlink0/address)
in_host ip neigh replace "$reader_address" lladdr "$reader_mac" dev pqvlink0 nud permanent
in_reader ip neigh replace "$host_address" lladdr "$host_mac" dev pqvlink0 nud permanent
if [ "$change" = address ]; then
  in_host ip addr add "$moved_gateway/24" dev pqvlink0
  in_host ip neigh replace "$moved_address" lladdr "$reader_mac" dev pqvlink0 nud permanent
  in_reader ip neigh replace "$moved_gateway" lladdr "$host_mac" dev pqvlink0 nud permanent
fi

echo "$host_mac" >"$work/host.mac"
pqv_start_sample_host "$work/host.out" ip netns exec "$host_ns" "$host" --any-address \
  --listen "$host_address:$port" --gzip --log --keep-alive "$keep_alive" || exit 1
# One round trip, as TCP's handshake takes it (the first connection; not counted below).
rtt=$(in_reader curl -s -o /dev/null -x "http://$host_address:$port" -w '%{time_connect}' "$list_url")
in_reader env HOME="$work" "$0" --reader "$work" "$headless" "$list_url" "$runs" "$change" "$pauses" "$terminal"

# The TCP connections of a phase's requests in one run (the distinct peers in
# its log lines, each run's counted apart: the median), and its requests.
connections() {
  local from to counts=()
  while read -r from to; do
    counts+=($(sed -n "$((from + 1)),${to}p" "$work/host.out.log" | grep -o 'connection [0-9.]*:[0-9]*$' | sort -u | wc -l))
  done <"$work/$1.lines"
  printf '%s\n' "${counts[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
requests() { awk '{ n += $2 - $1 } END { print n / NR }' "$work/$1.lines"; }
# Three lists with their entries, then the post twice, in every run.
shown=$(grep -c '^{"screen":101,.*"items":\["' "$work/dumps" || true)
posts=$(grep -c '^{"screen":130,' "$work/dumps" || true)

cc=$(in_host cat /proc/sys/net/ipv4/tcp_congestion_control)
link="a link of $delay ms each way"
[ "$loss" = 0 ] || link+=", $loss % lost"
[ "$band" = 0 ] || link+=", $band bytes/s"
[ "$change" != yes ] || link+=", the network changed after page 2"
[ "$change" != address ] || link+=", the reader's address changed after page 2"
[ -z "$pauses" ] || link+=", reading with pauses of $pauses s against a keep-alive of $keep_alive s"
echo "== the reading sequence over $link, medians of $runs runs"
echo "   (a TCP handshake: $(awk -v r="$rtt" 'BEGIN { printf "%.1f", r * 1000 }') ms; the host's congestion control: $cc)"
echo "   headless program:              $(requests headless) requests on $(connections headless) TCP connection(s)"
echo "   curl, one process a page:      $(requests curl) requests on $(connections curl) TCP connection(s)"
if [ -z "$pauses" ]; then
  echo "   curl, one process for all:     $(requests kept) requests on $(connections kept) TCP connection(s)"
else
  echo "   curl, one process for all:     not run (it cannot pause between pages)"
fi
echo "   w3m -dump, one process a page: $(requests w3m) requests on $(connections w3m) TCP connection(s)"
paste -d' ' "$work/headless.times" "$work/curl.times" "$work/kept.times" "$work/w3m.times" "$work/terminal.times" |
  awk -v rtt="$rtt" -v change="$change" '
  function median(key,   n, i, j, t, a) {
    n = 0
    for (i = 1; (key, i) in v; i++) a[++n] = v[key, i]
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  {
    load = (NR - 1) % 5 + 1; run = int((NR - 1) / 5) + 1
    v["h" load, run] = $1; v["c" load, run] = $2; v["k" load, run] = $4 * 1000
    v["t" load, run] = ($4 - $3) * 1000; v["w" load, run] = $5; v["r" load, run] = $6
    v["hs", run] += $1; v["cs", run] += $2; v["ks", run] += $4 * 1000; v["ws", run] += $5
  }
  END {
    names[1] = "page 1"; names[2] = "page 2"; names[3] = "page 3"; names[4] = "the post"; names[5] = "its refresh"
    printf "%-12s %10s %10s %11s %10s %10s  %s\n", "load", "headless", "curl", "curl kept", "w3m -dump", "transfer",
      "goal: a round trip + 10 ms + transfer"
    for (i = 1; i <= 5; i++) {
      h = median("h" i); transfer = median("t" i); goal = rtt * 1000 + 10 + transfer
      # After the change: the dead connection found out, then a new connection: handshake and request.
      if (change == "yes" && i == 3) goal = 1500 + 2 * rtt * 1000 + transfer
      # After the path came back (the post is timed from then): a new connection.
      if (change == "address" && i == 4) goal = 2 * rtt * 1000 + 50 + transfer
      mark = i == 1 ? "-" : sprintf("<= %.1f ms: %s", goal, h <= goal ? "met" : "NOT met")
      printf "%-12s %7.1f ms %7.1f ms %8.1f ms %7.1f ms %7.1f ms  %s\n", names[i], h, median("c" i), median("k" i),
        median("w" i), transfer, mark
    }
    hs = median("hs"); cs = median("cs"); ks = median("ks"); ws = median("ws")
    printf "%-12s %7.1f ms %7.1f ms %8.1f ms %7.1f ms\n", "sequence", hs, cs, ks, ws
    printf "headless / curl a page = %.2f (goal <= 0.55); headless / curl kept = %.2f; headless / w3m -dump = %.2f\n",
      hs / cs, hs / ks, hs / ws
    if (change == "address") { print "   (the terminal reader is not timed when the address changes)"; exit }
    # Where the reader sits: the terminal, each screen complete. Page 1 from
    # exec (the board on the command line), the post from Enter (its screen
    # loads 100 ms after it opens), the others from their key.
    keys[1] = "exec"; keys[2] = "F2"; keys[3] = "F2"; keys[4] = "Enter"; keys[5] = "F1"
    printf "%-12s %6s %10s %10s %11s  %s\n", "in tmux", "from", "terminal", "headless", "curl", "goal"
    for (i = 1; i <= 5; i++) {
      r = median("r" i); transfer = median("t" i)
      # Page 1: the handshake of the connection opened at exec, or the 100 ms
      # before the list screen loads, whichever is longer, then a round trip.
      first = rtt * 1000 > 100 ? rtt * 1000 : 100
      goal = (i == 1 ? first + rtt * 1000 : i == 4 ? 100 + rtt * 1000 : rtt * 1000) + 30 + transfer
      printf "%-12s %6s %7.1f ms %7.1f ms %8.1f ms  <= %.1f ms: %s\n", names[i], keys[i], r, median("h" i),
        median("c" i), goal, r <= goal ? "met" : "NOT met"
    }
  }'
echo "   (curl and w3m -dump one process a page, each start included; the headless program's start is in its"
echo "    page 1, curl kept's in its page 1; transfer: curl kept's time from the answer's first byte to its last)"
if [ "$shown" -ne $((3 * runs)) ] || [ "$posts" -ne $((2 * runs)) ]; then
  echo "warning: the program did not show every page ($shown lists, $posts posts in $runs runs)" >&2
  # The quick mode is there to show that the sequence still runs.
  [ "$quick" = no ] || exit 1
fi

# Each load of the headless program's first run: its time in round trips, and
# the connection its request came on (the log's line for it), new or the one
# the load before used.
from=$(head -n 1 "$work/headless.lines" | cut -d' ' -f1)
to=$(head -n 1 "$work/headless.lines" | cut -d' ' -f2)
sed -n "$((from + 1)),${to}p" "$work/host.out.log" | grep -o 'connection [0-9.]*:[0-9]*$' |
  paste -d' ' <(head -n 5 "$work/headless.times") - |
  awk -v rtt="$rtt" '
  BEGIN { names[1] = "page 1"; names[2] = "page 2"; names[3] = "page 3"; names[4] = "the post"; names[5] = "its refresh"
          print "the headless program'"'"'s first run, load by load:" }
  { used = ($3 == last) ? "the kept connection" : "a new connection"; last = $3
    printf "  %-12s %7.1f ms = %4.1f round trips, on %s\n", names[NR], $1, $1 / (rtt * 1000), used }'
