#!/usr/bin/env bash
# A private MariaDB server for this checkout, never the system service.
#   dbserver.sh start DIR PORT [OPTION...]   start (installing the data folder on
#                                first use); OPTIONs go to the server (--ssl-cert=...)
#   dbserver.sh stop DIR         stop the server of DIR
#   dbserver.sh setup DIR DB     create database DB (GBK) and the program's account,
#                                with the program's rights on DB and no others
#   dbserver.sh grant DIR DB     give the program's account its rights on one more
#                                database (the tests make one per test executable)
#   dbserver.sh load DIR DB FILE...   run SQL files (UTF-8) into DB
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

here="$(cd "$(dirname "$0")/.." && pwd)"
config="${ORVANTA_CONFIG:-$here/config/orvanta.ini}"

ini_value() {   # ini_value SECTION KEY
  awk -F= -v s="[$1]" -v k="$2" '
    /^\[/ { insec = ($0 == s) }
    insec && $1 ~ "^[ \t]*" k "[ \t]*$" { sub(/^[^=]*=[ \t]*/, ""); print; exit }' "$config"
}

db_user="${ORVANTA_DB_USER:-$(ini_value db user)}"
db_password="${ORVANTA_DB_PASSWORD:-$(ini_value db password)}"

cmd="${1:-}"; dir="${2:-}"
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: $0 start|stop|setup|grant|load DIR ..." >&2; exit 2; }
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
sock="$dir/mysqld.sock"
client=(mariadb --no-defaults --socket="$sock" -uroot)

rights="SELECT, INSERT, UPDATE, DELETE"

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

ping() { mariadb-admin --no-defaults --socket="$sock" -uroot ping >/dev/null 2>&1; }

case "$cmd" in
start)
  port="${3:?port}"
  shift 3
  if ping; then exit 0; fi
  # Temporary files in the folder: servers set up at the same time (the
  # tests' private ones) clash over the names of their temporary tables in a
  # shared /tmp, and the set-up then fails.
  mkdir -p "$dir/tmp"
  if [ ! -d "$dir/data/mysql" ]; then
    if ! mariadb-install-db --no-defaults --user=root --datadir="$dir/data" --tmpdir="$dir/tmp" \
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
  echo "The database server did not start; see $dir/mysqld.err" >&2
  tail -n 3 "$dir/mysqld.err" >&2 2>/dev/null || true
  exit 1
  ;;
stop)
  if ping; then
    mariadb-admin --no-defaults --socket="$sock" -uroot shutdown >/dev/null 2>&1 || true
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
  # taken away first.
  "${client[@]}" <<SQL
CREATE DATABASE IF NOT EXISTS \`$db\` CHARACTER SET gbk COLLATE gbk_chinese_ci;
CREATE USER IF NOT EXISTS '$db_user'@'localhost' IDENTIFIED BY '$pw_sql';
CREATE USER IF NOT EXISTS '$db_user'@'127.0.0.1' IDENTIFIED BY '$pw_sql';
REVOKE ALL PRIVILEGES, GRANT OPTION FROM '$db_user'@'localhost', '$db_user'@'127.0.0.1';
$(grant_sql "$db")
SQL
  ;;
grant)
  db="${3:?database}"
  plain_name database "$db"
  plain_name account "$db_user" .-
  "${client[@]}" -e "$(grant_sql "$db")"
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
