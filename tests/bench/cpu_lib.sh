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
