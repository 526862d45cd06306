#!/usr/bin/env bash
# Measures the benchmarks with their spread, as docs/performance.md gives them: every benchmark
# executable run REPS times (default 5), interleaved (one round of all, then the next), so the
# load of a shared machine falls on all alike. Prints, per benchmark, the min and median of the
# real and CPU times and the median of each counter, with the load average before and after.
#   scripts/bench-spread.sh                       the Release benchmark tree (build/bench)
#   scripts/bench-spread.sh TREE [TREE...]        the benchmark trees given, round by round
#   REPS=5 MIN_TIME=1 FILTER=battle scripts/bench-spread.sh ...
# Build the trees first (scripts/bench.sh builds build/bench).
set -euo pipefail
cd "$(dirname "$0")/.."
reps=${REPS:-5}
min_time=${MIN_TIME:-1}
filter=${FILTER:-}
trees=("$@")
[ ${#trees[@]} -eq 0 ] && trees=(build/bench)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

raw=$(mktemp)
trap 'rm -f "$raw"' EXIT
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
for ((r = 1; r <= reps; r++)); do
  for tree in "${trees[@]}"; do
    for exe in $(find "$tree/bench" -mindepth 2 -maxdepth 2 -type f -executable | sort); do
      name=$(basename "$exe")
      [ -n "$filter" ] && [[ "$name" != *"$filter"* ]] && continue
      "$exe" --benchmark_min_time="$min_time" 2>/dev/null | grep '^BM_' |
        sed "s|^|$tree $name |" >>"$raw" || echo "($tree $name failed in round $r)" >&2
    done
  done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

# A line: tree exe benchmark real unit cpu unit iterations [counter=value ...]
awk -v reps="$reps" '
  function num(v,   m) {
    sub(/\/s$/, "", v); m = 1
    if (v ~ /k$/) m = 1e3; else if (v ~ /M$/) m = 1e6; else if (v ~ /G$/) m = 1e9
    sub(/[kMG]$/, "", v)
    return v * m
  }
  function median(list,   n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  function least(list,   n, a, i, m) {
    n = split(list, a, " "); m = a[1]
    for (i = 2; i <= n; i++) if (a[i] + 0 < m + 0) m = a[i]
    return m
  }
  {
    key = $1 " " $3
    if (!(key in seen)) { seen[key] = 1; order[++count] = key; unit[key] = $5 }
    real[key] = real[key] " " $4; cpu[key] = cpu[key] " " $6
    for (i = 9; i <= NF; i++) {
      split($i, kv, "=")
      if (kv[2] == "") continue
      ck = key SUBSEP kv[1]
      if (!(ck in counter)) names[key] = names[key] " " kv[1]
      counter[ck] = counter[ck] " " num(kv[2])
    }
  }
  END {
    for (k = 1; k <= count; k++) {
      key = order[k]
      n = split(real[key], tmp, " ")
      printf "%s  (%d runs)  real min %s median %s %s  cpu min %s median %s %s\n", key, n,
             least(real[key]), median(real[key]), unit[key], least(cpu[key]), median(cpu[key]), unit[key]
      m = split(names[key], cn, " ")
      for (c = 1; c <= m; c++) printf "    %s median %.4g\n", cn[c], median(counter[key SUBSEP cn[c]])
    }
  }' "$raw"
