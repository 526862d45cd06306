#!/usr/bin/env bash
# The bad days of ./play, headless: its help and option errors, no display, the port from client.json and
# --port, a port taken by another program, a server that cannot start on a damaged or empty
# database (the file stays as it was), and a second game on one data folder. Needs the Release build.
set -euo pipefail
cd "$(dirname "$0")/.."

work=$(mktemp -d)
helpers=()
trap 'for p in ${helpers[@]+"${helpers[@]}"}; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/conf"
data="$XDG_DATA_HOME/mythcards"
mkdir -p "$data" "$XDG_CONFIG_HOME/mythcards"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# A port nothing answers on, below the kernel's ephemeral range (32768 up), where the local end
# of some other program's outgoing connection could hold it between this check and the listen.
free_port() {
  local p
  while :; do
    p=$((20000 + RANDOM % 12000))
    (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { echo "$p"; return; }
  done
}
# Runs ./play with the arguments; sets rc and out (stdout and stderr).
run() { rc=0; out=$(./play "$@" 2>&1) || rc=$?; }
expect() {  # expect NAME RC TEXT
  if [ "$rc" -ne "$2" ]; then fail "$1: exit $rc, expected $2"; echo "$out" | tail -5 >&2; fi
  if ! grep -qF -- "$3" <<<"$out"; then fail "$1: no \"$3\" in:"; echo "$out" | tail -5 >&2; fi
}

run --help
expect "help" 0 "--port N"
run --smoke --port
expect "missing value" 2 "--port needs a value"
run --smoke --port 70000
expect "bad port" 2 "--port needs a port number"

# Without a display the game says so and stops instead of running unseen.
rc=0
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ./play --port "$(free_port)" 2>&1) || rc=$?
expect "no display" 3 "no display: use ./play --smoke for a headless run"

# The port comes from client.json, and --port wins over it.
p=$(free_port)
echo "{\"ServerPort\": $p}" >"$XDG_CONFIG_HOME/mythcards/client.json"
run --smoke
expect "settings port" 0 "smoke:"
grep -q "listening on 127.0.0.1:$p" "$data/gameserver.log" || fail "settings port: server not on $p"
q=$(free_port)
run --smoke --port "$q"
expect "--port" 0 "smoke:"
grep -q "listening on 127.0.0.1:$q" "$data/gameserver.log" || fail "--port: server not on $q"
rm "$XDG_CONFIG_HOME/mythcards/client.json"

# Another program on the port: named, with the way out, and the game does not start.
p=$(free_port)
python3 -m http.server "$p" --bind 127.0.0.1 >/dev/null 2>&1 &
helpers+=($!)
for _ in $(seq 50); do (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null && break; sleep 0.1; done
run --smoke --port "$p"
expect "port taken" 1 "port $p is taken"
grep -qF "./play --port N" <<<"$out" || fail "port taken: no way out named"

# A damaged database (random bytes, or an empty file): the server's error, the log and the
# file named, the file untouched.
for damage in random empty; do
  if [ "$damage" = random ]; then head -c 8192 /dev/urandom >"$data/gameserver.db"; else : >"$data/gameserver.db"; fi
  before=$(md5sum <"$data/gameserver.db")
  run --smoke --port "$(free_port)"
  expect "$damage database" 1 "could not start"
  grep -qF "$data/gameserver.log" <<<"$out" || fail "$damage database: log not named"
  grep -qF "$data/gameserver.db" <<<"$out" || fail "$damage database: file not named"
  [ "$(md5sum <"$data/gameserver.db")" = "$before" ] || fail "$damage database: the file changed"
  rm "$data/gameserver.db"
done

# A second game on the same data folder is refused before it starts a server.
exec 8>"$data/game.lock"
flock -n 8
p=$(free_port)
run --smoke --port "$p"
exec 8>&-
expect "second game" 1 "already running"
(exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null && fail "second game: a server was started"

if [ "$failures" -ne 0 ]; then echo "play checks: $failures failed" >&2; exit 1; fi
echo "play checks: all passed"
