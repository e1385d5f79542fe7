#!/usr/bin/env bash
# run.sh, test.sh and bench/run.sh look at their database port before they
# install or build anything: with another program listening there, each
# stops within seconds, its first line naming the port and the variable
# that chooses another, and leaves nothing running; a free port, or one held
# by the script's own server, lets it go on. run.sh reads the port of the settings
# file as the program does (blanks around =, the [db] section only). A
# server that still cannot take its port says so beside its log's last lines.
# The scripts run in a copy of the checkout whose package install is a stub
# that says it was reached and stops, so nothing is installed or built.
# usage: test_db_port.sh SOURCE_DIR
set -uo pipefail
src="$1"

failed=0
fail() { echo "FAIL: $*"; failed=1; }
tmp="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  bash "$tmp/copy/scripts/dbserver.sh" stop "$tmp/copy/.local/db" >/dev/null 2>&1
  rm -rf "$tmp"
}
trap cleanup EXIT

mkdir -p "$tmp/copy/bench"
cp -r "$src/run.sh" "$src/test.sh" "$src/scripts" "$src/config" "$tmp/copy/"
cp "$src/bench/run.sh" "$tmp/copy/bench/"
printf '#!/usr/bin/env bash\necho "install-deps reached"\nexit 3\n' >"$tmp/copy/scripts/install-deps.sh"

# A listener that holds a port until the test ends; sets taken to the port.
listen() {
  python3 -c '
import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen()
print(s.getsockname()[1], flush=True)
time.sleep(600)' >"$tmp/listener" &
  pids+=("$!")
  for _ in $(seq 50); do [ -s "$tmp/listener" ] && break; sleep 0.1; done
  taken="$(cat "$tmp/listener")"
}

# A port nothing listens on: one the system hands out, released again.
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# True while a database server of folder $1 runs.
server_of() {
  local f a args
  for f in /proc/[0-9]*/cmdline; do
    mapfile -d '' -t args 2>/dev/null <"$f" || continue
    for a in "${args[@]}"; do [ "$a" != "--datadir=$1/data" ] || return 0; done
  done
  return 1
}

# The server of folder $1 is ended (and the folder removed) by a watcher
# outside this test when the test ends without stopping it (killed at its
# time limit, say): its input is a pipe whose writing end only the test holds
# (descriptor 9; the scripts the test runs get it closed).
watch_server() {
  local pid stat
  pid="$(cat "$1/mysqld.pid")"
  stat="$(<"/proc/$pid/stat")"
  set -- "$1" "$pid" ${stat##*) }
  mkfifo "$tmp/watch"
  (setsid bash "$src/tests/support/server_watchdog.sh" "$2" "${22}" "$1" <"$tmp/watch" >/dev/null 2>&1 &)
  exec 9>"$tmp/watch"
}
release_server() { echo release >&9; exec 9>&-; }

# run SCRIPT VARIABLE PORT: runs the copy's script with its port set; sets
# out (stdout and stderr), first (its first line), rc and took (seconds).
run() {
  local start=$SECONDS
  out="$(cd "$tmp" && env -u ORVANTA_CONFIG -u ORVANTA_DB_PORT -u ORVANTA_TEST_DB_PORT -u ORVANTA_BENCH_DB_PORT "$2=$3" \
    timeout 60 bash "copy/$1" 2>&1 9>&-)"
  rc=$?
  took=$((SECONDS - start))
  first="$(head -n 1 <<<"$out")"
}

listen
[ -n "$taken" ] || { echo "FAIL: no listener could be started"; exit 1; }

# Another program on the port: one line that names the port and the way out,
# within seconds, before the install; nothing started.
for case in "run.sh ORVANTA_DB_PORT .local/db" "test.sh ORVANTA_TEST_DB_PORT .local/test-db" \
  "bench/run.sh ORVANTA_BENCH_DB_PORT .local/bench-db"; do
  set -- $case
  run "$1" "$2" "$taken"
  [ "$rc" != 0 ] || fail "$1 went on with port $taken taken"
  [[ "$first" == *"Port $taken is taken"*"$2="* ]] || fail "$1's first line: $first"
  [ "$(wc -l <<<"$out")" = 1 ] || fail "$1 said more than one line: $out"
  [[ "$out" != *"install-deps reached"* ]] || fail "$1 installed before it looked at the port"
  [ "$took" -le 10 ] || fail "$1 took $took s to stop"
  ! server_of "$tmp/copy/$3" || fail "$1 left a database server running"
done

# Not a port: refused as well, before the install.
run run.sh ORVANTA_DB_PORT 3306x
[[ "$first" == *"ORVANTA_DB_PORT must be a port number"*"3306x"* ]] || fail "a port of letters: $first"

# A free port: each goes on to the install.
free="$(free_port)"
for case in "run.sh ORVANTA_DB_PORT" "test.sh ORVANTA_TEST_DB_PORT" "bench/run.sh ORVANTA_BENCH_DB_PORT"; do
  set -- $case
  run "$1" "$2" "$free"
  [ "$first" = "install-deps reached" ] || fail "$1 on the free port $free: $out"
done

# The port of the settings file, written as people and Qt's settings writer
# write it (blanks around =), among the ports of other sections: run.sh
# looks at that one, and refuses one that is no number, naming the file.
settings_port() {
  printf '; the settings as someone wrote them\n[web]\nport=1\n[db]\nhost = 127.0.0.1\nport = %s   ; the local server\n[ftp]\nport=21\n' \
    "$1" >"$tmp/copy/config/written.ini"
  run run.sh ORVANTA_CONFIG "$tmp/copy/config/written.ini"
}
settings_port "$taken"
[[ "$first" == *"Port $taken is taken"*"ORVANTA_DB_PORT="* ]] || fail "port = $taken in [db]: $out"
settings_port 33o7
[[ "$first" == *"port in [db] of $tmp/copy/config/written.ini must be a port number"*"33o7"* ]] \
  || fail "port = 33o7 in [db]: $out"

# run.sh's own server, left running by another run, on the port: run.sh goes
# on (it uses that server and leaves it running). On the ports of the tests'
# private servers, after the ones the other tests take.
base="${ORVANTA_TEST_SPARE_PORT:-$((${ORVANTA_DB_PORT:-23306} + 10))}"
own=""
for p in $(seq $((base + 25)) $((base + 34))); do
  if ! (: <>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then own="$p"; break; fi
done
if [ -z "$own" ]; then
  fail "no free port from $((base + 25)) for the own server"
elif ! bash "$tmp/copy/scripts/dbserver.sh" start "$tmp/copy/.local/db" "$own" >"$tmp/start.log" 2>&1; then
  fail "the own server did not start on $own: $(cat "$tmp/start.log")"
else
  watch_server "$tmp/copy/.local/db"
  run run.sh ORVANTA_DB_PORT "$own"
  [ "$first" = "install-deps reached" ] || fail "run.sh refused its own server's port $own: $out"
  bash "$tmp/copy/scripts/dbserver.sh" stop "$tmp/copy/.local/db" 9>&- || fail "the own server did not stop"
  release_server
fi

# The port taken after the look (during the build): the server's start
# fails naming the port, its log's last lines and the way out, and leaves
# no server running. (The folder of the own server, made already.)
late="$tmp/copy/.local/db"
log="$(ORVANTA_DBSERVER_PORT_SETTING=ORVANTA_DB_PORT bash "$tmp/copy/scripts/dbserver.sh" start \
  "$late" "$taken" 2>&1)"
rc=$?
[ "$rc" != 0 ] || fail "a server started on the taken port $taken"
[[ "$log" == *"did not start on port $taken"* ]] || fail "the failed start does not name the port: $log"
grep -qF -- "$(tail -n 1 "$late/mysqld.err")" <<<"$log" || fail "the failed start does not show the log's end: $log"
[[ "$(tail -n 1 <<<"$log")" == *"Port $taken is taken"*"ORVANTA_DB_PORT="* ]] || fail "no way out after the log: $log"
! server_of "$late" || fail "the failed start left a server running"

if [ "$failed" = 0 ]; then echo "1 passed, 0 failed"; else echo "0 passed, 1 failed"; exit 1; fi
