#!/usr/bin/env bash
# A private MariaDB server for this checkout, never the system service.
#   dbserver.sh start DIR PORT [OPTION...]   start (installing the data folder on
#                                first use); OPTIONs go to the server (--ssl-cert=...)
#   dbserver.sh stop DIR         stop the server of DIR
#   dbserver.sh setup DIR DB     create database DB (GBK) and the program's account
#   dbserver.sh load DIR DB FILE...   run SQL files (UTF-8) into DB
# The account and its password come from the settings (config/orvanta.ini or
# ORVANTA_DB_USER / ORVANTA_DB_PASSWORD).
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
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: $0 start|stop|setup|load DIR ..." >&2; exit 2; }
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
sock="$dir/mysqld.sock"
client=(mariadb --no-defaults --socket="$sock" -uroot)

ping() { mariadb-admin --no-defaults --socket="$sock" -uroot ping >/dev/null 2>&1; }

case "$cmd" in
start)
  port="${3:?port}"
  shift 3
  if ping; then exit 0; fi
  if [ ! -d "$dir/data/mysql" ]; then
    mariadb-install-db --no-defaults --user=root --datadir="$dir/data" \
      --auth-root-authentication-method=socket --skip-test-db >"$dir/install.log" 2>&1
  fi
  /usr/sbin/mariadbd --no-defaults --user=root --datadir="$dir/data" --socket="$sock" \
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
  pw_sql="${db_password//\'/\'\'}"
  "${client[@]}" <<SQL
CREATE DATABASE IF NOT EXISTS \`$db\` CHARACTER SET gbk COLLATE gbk_chinese_ci;
CREATE USER IF NOT EXISTS '$db_user'@'localhost' IDENTIFIED BY '$pw_sql';
CREATE USER IF NOT EXISTS '$db_user'@'127.0.0.1' IDENTIFIED BY '$pw_sql';
GRANT ALL PRIVILEGES ON *.* TO '$db_user'@'localhost';
GRANT ALL PRIVILEGES ON *.* TO '$db_user'@'127.0.0.1';
FLUSH PRIVILEGES;
SQL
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
