#!/usr/bin/env bash
# Measures the share of one core the game takes while it idles at the login screen, in a window
# on a virtual X display (Xvfb, installed here when missing) against the local server.
#   scripts/idle-cpu.sh [SECONDS]     prints e.g. "idle login screen: 4.2 % of a core over 10 s"
# Needs the Release build (./play builds it).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
build=build/release
if ! command -v Xvfb >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends xvfb >/dev/null
fi

work=$(mktemp -d)
pids=()
trap 'for p in ${pids[@]+"${pids[@]}"}; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/conf" XDG_RUNTIME_DIR="$work"
mkdir -p "$XDG_CONFIG_HOME/mythcards"

display=$((100 + RANDOM % 800))
Xvfb ":$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
port=$((20000 + RANDOM % 12000))  # below the ephemeral range
echo "{\"ServerPort\": $port}" >"$XDG_CONFIG_HOME/mythcards/client.json"
mkdir -p "$XDG_DATA_HOME/mythcards"
"$build/server/gameserver" --port "$port" --db "$XDG_DATA_HOME/mythcards/gameserver.db" \
  --data "$build/root" >"$work/server.log" 2>&1 &
pids+=($!)
sleep 1

DISPLAY=":$display" SDL_AUDIODRIVER=dummy "$build/src/game" --root "$build/root" >"$work/game.log" 2>&1 &
game=$!
pids+=($game)
sleep 3  # start-up and the login screen's first frames

ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
sleep "$seconds"
t1=$(ticks)
kill -0 "$game" 2>/dev/null || { echo "the game ended early:" >&2; tail -5 "$work/game.log" >&2; exit 1; }
awk -v d=$((t1 - t0)) -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "idle login screen: %.1f %% of a core over %d s\n", 100 * d / hz / s, s }'
