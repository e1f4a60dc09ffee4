#!/usr/bin/env bash
# Runs a command beside a PostgreSQL server of its own: Debian's postgresql
# package (installed when missing), a cluster in a temporary folder on a free
# port of 127.0.0.1, stopped and removed at the end, whatever the command
# gives. The command finds the server in QX_TEST_POSTGRESQL
# (postgresql://qxtest@127.0.0.1:PORT/qxtest; the user may create databases).
#   tools/with-postgresql.sh COMMAND [ARGS...]
set -euo pipefail

if ! ls /usr/lib/postgresql/*/bin/initdb >/dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" = 0 ] || SUDO="sudo"
  echo "Installing: postgresql"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq postgresql < /dev/null
fi
PGBIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)

# The server refuses to run as root: it runs as an unprivileged user then.
AS=()
if [ "$(id -u)" = 0 ]; then
  id -u postgres >/dev/null 2>&1 || useradd --system --home-dir /nonexistent --shell /usr/sbin/nologin postgres
  AS=(runuser -u postgres --)
fi

DIR=$(mktemp -d /tmp/qx-postgresql.XXXXXX)
[ "$(id -u)" = 0 ] && chown postgres "$DIR"
PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

stop() {
  "${AS[@]}" "$PGBIN/pg_ctl" -D "$DIR/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$DIR"
}
trap stop EXIT

"${AS[@]}" "$PGBIN/initdb" -D "$DIR/data" -U qxtest -A trust --no-sync -E UTF8 --locale=C.UTF-8 >"$DIR/initdb.log" 2>&1 \
  || { cat "$DIR/initdb.log"; exit 1; }
"${AS[@]}" "$PGBIN/pg_ctl" -D "$DIR/data" -l "$DIR/server.log" -w -t 60 \
  -o "-p $PORT -k $DIR -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" start >/dev/null \
  || { cat "$DIR/server.log"; exit 1; }
"$PGBIN/createdb" -h 127.0.0.1 -p "$PORT" -U qxtest qxtest
export QX_TEST_POSTGRESQL="postgresql://qxtest@127.0.0.1:$PORT/qxtest"
echo "PostgreSQL $("$PGBIN/postgres" --version | awk '{print $3}') for the tests: $QX_TEST_POSTGRESQL"
set +e
"$@"
rc=$?
set -e
exit $rc
