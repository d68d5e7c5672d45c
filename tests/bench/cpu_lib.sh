# Sourced by the CPU share scripts: a process's share of one core over a span.

# utime + stime of process $1, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Prints the share of one core, in per cent, that process $1 used over the next $2 seconds.
cpu_share() {
  local before after
  before=$(cpu_ticks "$1")
  sleep "$2"
  after=$(cpu_ticks "$1")
  awk -v used="$((after - before))" -v all="$(($(getconf CLK_TCK) * $2))" \
    'BEGIN { printf "%.2f", 100 * used / all }'
}

# Nanoseconds that the threads of process $1 have run, from the scheduler's own count:
# exact, where utime and stime are sampled at each clock tick, which blurs the small
# shares of a sleeping program.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d", s }'; }

# As cpu_share, from cpu_ns over the time that really passed: the share of one core, in
# per cent, that process $1 used over the next $2 seconds.
cpu_share_exact() {
  local before after start end
  start=$(date +%s%N)
  before=$(cpu_ns "$1")
  sleep "$2"
  after=$(cpu_ns "$1")
  end=$(date +%s%N)
  awk -v used="$((after - before))" -v all="$((end - start))" \
    'BEGIN { printf "%.3f", 100 * used / all }'
}

# Starts an Xvfb of its own with a screen of $1 (WxH) and waits until it takes clients;
# sets xvfb_pid and xvfb_display (":N").
start_xvfb() {
  local fd_file fd
  fd_file=$(mktemp)
  exec {fd}>"$fd_file"
  Xvfb -displayfd "$fd" -screen 0 "$1x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [[ -s $fd_file ]] && break; sleep 0.1; done
  xvfb_display=":$(head -1 "$fd_file")"
  exec {fd}>&-
  rm -f "$fd_file"
}
