# Shared by the scripts that serve the sample board: the one way they start the
# sample board host and stop it.

# pqv_start_sample_host OUT COMMAND...: runs COMMAND (the sample host with its
# options, behind a wrapper such as setsid or ip netns exec where the caller
# needs one) in the background, its standard output in OUT and its standard
# error in OUT.log, and waits until it says "listening on ADDRESS:PORT". Sets
# pqv_host_pid, pqv_host_address (ADDRESS:PORT) and pqv_host_port. Returns 1,
# with what it wrote on standard error, when it ends or says nothing for 5 s.
pqv_start_sample_host() {
  local out=$1 listening=
  shift
  "$@" >"$out" 2>"$out.log" &
  pqv_host_pid=$!
  for _ in $(seq 1 100); do
    listening=$(sed -n 's/^listening on \(.*:[0-9][0-9]*\)$/\1/p' "$out")
    [ -n "$listening" ] && break
    kill -0 "$pqv_host_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ -z "$listening" ]; then
    echo "the sample board host did not start:" >&2
    cat "$out.log" >&2
    return 1
  fi
  pqv_host_address=$listening
  pqv_host_port=${listening##*:}
}

# pqv_stop_sample_host PID: stops a host pqv_start_sample_host started; nothing
# when PID is empty or already gone.
pqv_stop_sample_host() {
  [ -n "${1:-}" ] || return 0
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
