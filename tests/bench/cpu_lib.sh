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
