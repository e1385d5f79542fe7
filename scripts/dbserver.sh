#!/usr/bin/env bash
# A private MariaDB server for this checkout, never the system service.
#   dbserver.sh check DIR PORT SETTING   fails, with one line naming PORT and SETTING
#                                (the variable that chooses another port), when a program
#                                other than the server of DIR listens on PORT
#   dbserver.sh start DIR PORT [OPTION...]   start (installing the data folder on
#                                first use); OPTIONs go to the server (--ssl-cert=...).
#                                When it fails, ORVANTA_DBSERVER_PORT_SETTING names the
#                                variable that chooses another port
#   dbserver.sh stop DIR         stop the server of DIR; fails unless its process has
#                                ended (within ORVANTA_DBSERVER_STOP_WAIT seconds, default 60)
#   dbserver.sh setup DIR DB     create database DB (GBK) and the program's account,
#                                with the program's rights on DB and no others
#   dbserver.sh grant DIR DB     give the program's account its rights on one more
#                                database (the tests make one per test executable)
#   dbserver.sh load DIR DB FILE...   run SQL files (UTF-8) into DB
# check runs before anything is installed: it needs bash and coreutils alone.
# The account and its password come from the settings (config/orvanta.ini or
# ORVANTA_DB_USER / ORVANTA_DB_PASSWORD).
#
# Every client holds this account and its password, so it gets only what the
# program's statements need: rows read and written, and locking reads (which
# SELECT and UPDATE cover). No temporary tables: the restriction check puts
# the athlete's pending entries into its query (a WITH clause), not into a table. No right on other databases,
# none of the server (FILE, PROCESS, SUPER, CONNECTION ADMIN), no table
# changes (CREATE, DROP, ALTER): the purges delete rows, they never empty a
# table with TRUNCATE.
set -euo pipefail

# The account and password the program logs in with, read as it reads them.
source "$(dirname "$0")/settings.sh"
db_user="$(setting db user)"
db_password="$(setting db password)"

cmd="${1:-}"; dir="${2:-}"
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: $0 start|stop|setup|grant|load DIR ..." >&2; exit 2; }
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
sock="$dir/mysqld.sock"
client=(mariadb --no-defaults --socket="$sock" -uroot)
# A server whose disk is full waits for space without answering, for as long
# as it takes: set-up statements give up after this many seconds and say why.
client_wait="${ORVANTA_DBSERVER_CLIENT_WAIT:-300}"
admin() {   # admin [CLIENT OPTION...]: the client, bounded, statements on stdin
  local rc=0
  timeout "$client_wait" "${client[@]}" "$@" || rc=$?
  if [ "$rc" = 124 ]; then
    echo "The database server of $dir did not answer within $client_wait s; its log ends:" >&2
    tail -n 3 "$dir/mysqld.err" >&2 2>/dev/null || true
    df -h "$dir" >&2 || true
  fi
  return "$rc"
}

rights="SELECT, INSERT, UPDATE, DELETE"

# The quoting below doubles \ and ', which holds only where a backslash
# escapes: a server whose own sql_mode has NO_BACKSLASH_ESCAPES would take
# every doubled backslash of a password as two. So each client session sets
# its own mode first, the program's (the one its sessions set too).
session_mode="SET SESSION sql_mode='STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION';"

# Names go into statements as they are: only plain ones are taken.
plain_name() {   # plain_name WHAT VALUE [EXTRA CHARACTERS]
  [[ "$2" =~ ^[A-Za-z0-9_${3:-}]+$ ]] || { echo "$1 '$2': only letters, digits and _${3:-} are allowed" >&2; exit 2; }
}

# The program's rights on database $1. In a grant, _ and % of a database
# name match any character: they are escaped so that the grant names this
# database only.
grant_sql() {
  local pattern="${1//_/\\_}"
  echo "GRANT $rights ON \`$pattern\`.* TO '$db_user'@'localhost', '$db_user'@'127.0.0.1';"
}

# A server that is stopped or hung accepts the socket but never answers:
# the ping gives up after a few seconds instead of waiting for hours.
ping() { mariadb-admin --no-defaults --connect-timeout=5 --socket="$sock" -uroot ping >/dev/null 2>&1; }

# True while process $1 runs as this folder's server: a number freed by an
# ended server can be taken by another process, which is left alone.
runs_here() {
  local state
  [[ "${1:-}" =~ ^[0-9]+$ ]] || return 1
  state="$(awk '{ sub(/.*\) /, ""); print $1 }' "/proc/$1/stat" 2>/dev/null || true)"
  [ -n "$state" ] && [ "$state" != Z ] || return 1
  tr '\0' '\n' <"/proc/$1/cmdline" 2>/dev/null | grep -qxF -- "--datadir=$dir/data"
}

# True when a program accepts connections on 127.0.0.1:$1, where the server
# listens (bash's own /dev/tcp: nothing needs to be installed for it).
port_answers() { timeout 3 bash -c ": <>/dev/tcp/127.0.0.1/$1" 2>/dev/null; }

# True when the server of this folder runs and listens on port $1.
serves_here() {
  local pid
  pid="$(cat "$dir/mysqld.pid" 2>/dev/null || true)"
  runs_here "$pid" && tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | grep -qxF -- "--port=$1"
}

# How to choose another port than $1 with setting $2 (a variable), naming
# the first port after it that nothing listens on.
way_out() {
  local next=$(($1 + 1))
  while [ "$next" -lt $(($1 + 50)) ] && [ "$next" -lt 65535 ] && port_answers "$next"; do next=$((next + 1)); done
  if [ -n "$2" ]; then
    echo "choose a free one with $2 (for example $2=$next)"
  else
    echo "choose a free one (for example $next)"
  fi
}

# Says so and fails when another program than this folder's server listens
# on port $1 ($2: the variable that chooses another).
refuse_taken_port() {
  if port_answers "$1" && ! serves_here "$1"; then
    echo "Port $1 is taken by another program (a database server of the system?): $(way_out "$1" "$2")." >&2
    return 1
  fi
}

case "$cmd" in
check)
  port="${3:?port}"
  setting="${4:-}"
  if ! [[ "$port" =~ ^[1-9][0-9]{0,4}$ ]] || [ "$port" -gt 65535 ]; then
    echo "${setting:-The port} must be a port number from 1 to 65535, not \"$port\"." >&2
    exit 2
  fi
  refuse_taken_port "$port" "$setting"
  ;;
start)
  port="${3:?port}"
  shift 3
  if ping; then exit 0; fi
  # Temporary files in the folder: servers set up at the same time (the
  # tests' private ones) clash over the names of their temporary tables in a
  # shared /tmp, and the set-up then fails.
  mkdir -p "$dir/tmp"
  if [ ! -d "$dir/data/mysql" ]; then
    if ! timeout "$client_wait" mariadb-install-db --no-defaults --user=root --datadir="$dir/data" --tmpdir="$dir/tmp" \
      --auth-root-authentication-method=socket --skip-test-db >"$dir/install.log" 2>&1; then
      echo "The database folder could not be made; see $dir/install.log" >&2
      grep -m 5 -iE 'error|abort' "$dir/install.log" >&2 || true
      exit 1
    fi
  fi
  /usr/sbin/mariadbd --no-defaults --user=root --datadir="$dir/data" --tmpdir="$dir/tmp" --socket="$sock" \
    --port="$port" --bind-address=127.0.0.1 --pid-file="$dir/mysqld.pid" --skip-log-bin \
    --log-error="$dir/mysqld.err" "$@" >/dev/null 2>&1 &
  server=$!
  # A loaded machine (the whole suite at once) can take a while to start one;
  # a server that gave up (its port taken, say) is not waited for.
  for _ in $(seq 1 300); do
    if ping; then exit 0; fi
    kill -0 "$server" 2>/dev/null || break
    sleep 0.2
  done
  # One still starting after all that is not left behind, holding the port.
  kill "$server" 2>/dev/null || true
  echo "The database server did not start on port $port; see $dir/mysqld.err, which ends:" >&2
  tail -n 3 "$dir/mysqld.err" >&2 2>/dev/null || true
  setting="${ORVANTA_DBSERVER_PORT_SETTING:-}"
  if refuse_taken_port "$port" "$setting"; then
    echo "If the port is in use, $(way_out "$port" "$setting")." >&2
  fi
  exit 1
  ;;
stop)
  # Succeeds only once the server's process has ended: a caller that goes on
  # to remove the folder or take the port must not meet a server still running.
  pid="$(cat "$dir/mysqld.pid" 2>/dev/null || true)"
  runs_here "$pid" || pid=""
  wait_s="${ORVANTA_DBSERVER_STOP_WAIT:-60}"
  if ping; then
    mariadb-admin --no-defaults --connect-timeout=5 --shutdown-timeout="$wait_s" --socket="$sock" -uroot \
      shutdown >/dev/null 2>&1 || true
  fi
  if [ -n "$pid" ]; then
    for i in $(seq 1 $((wait_s * 5))); do
      runs_here "$pid" || break
      # Not gone after a few seconds (it did not answer, being hung or
      # stopped, or ignored the shutdown): asked by signal.
      [ "$i" != 15 ] || kill -TERM "$pid" 2>/dev/null || true
      sleep 0.2
    done
  fi
  if runs_here "$pid" || { [ -z "$pid" ] && ping; }; then
    echo "The database server of $dir has not ended${pid:+ (process $pid)}" >&2
    exit 1
  fi
  ;;
setup)
  db="${3:?database}"
  plain_name database "$db"
  plain_name account "$db_user" .-
  # Inside quotes of a statement both \ and ' need escaping.
  pw_sql="${db_password//\\/\\\\}"
  pw_sql="${pw_sql//\'/\'\'}"
  # Whatever the account held before (an older setup granted everything) is
  # taken away first, and an account that stands already takes the password
  # the settings hold now.
  admin <<SQL
$session_mode
CREATE DATABASE IF NOT EXISTS \`$db\` CHARACTER SET gbk COLLATE gbk_chinese_ci;
CREATE USER IF NOT EXISTS '$db_user'@'localhost' IDENTIFIED BY '$pw_sql';
CREATE USER IF NOT EXISTS '$db_user'@'127.0.0.1' IDENTIFIED BY '$pw_sql';
ALTER USER '$db_user'@'localhost' IDENTIFIED BY '$pw_sql', '$db_user'@'127.0.0.1' IDENTIFIED BY '$pw_sql';
REVOKE ALL PRIVILEGES, GRANT OPTION FROM '$db_user'@'localhost', '$db_user'@'127.0.0.1';
$(grant_sql "$db")
SQL
  ;;
grant)
  db="${3:?database}"
  plain_name database "$db"
  plain_name account "$db_user" .-
  admin -e "$session_mode $(grant_sql "$db")"
  ;;
load)
  db="${3:?database}"; shift 3
  for f in "$@"; do
    "${client[@]}" --default-character-set=utf8mb4 "$db" <"$f"
  done
  ;;
*)
  echo "unknown command $cmd" >&2; exit 2 ;;
esac
