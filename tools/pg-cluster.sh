#!/usr/bin/env bash
# A PostgreSQL cluster of the tests in a folder of its own, on a free port
# of 127.0.0.1 (Debian's postgresql package, installed when missing; run as
# an unprivileged user when called as root, as the server requires).
#   tools/pg-cluster.sh start DIR   prints postgresql://qxtest@127.0.0.1:PORT/qxtest
#                                   (TLS on, its CA in DIR/tls/ca.crt; members of qx_password need a password)
#   tools/pg-cluster.sh stop DIR    the same cluster can be started again
set -euo pipefail
cmd=${1:?start or stop}
DIR=${2:?folder of the cluster}

if ! ls /usr/lib/postgresql/*/bin/initdb >/dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" = 0 ] || SUDO="sudo"
  echo "Installing: postgresql" >&2
  $SUDO apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq postgresql < /dev/null >&2
fi
PGBIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
AS=()
if [ "$(id -u)" = 0 ]; then
  id -u postgres >/dev/null 2>&1 || useradd --system --home-dir /nonexistent --shell /usr/sbin/nologin postgres
  AS=(runuser -u postgres --)
fi

case "$cmd" in
start)
  mkdir -p "$DIR"
  [ "$(id -u)" = 0 ] && chown postgres "$DIR"
  if [ ! -f "$DIR/port" ]; then
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])' > "$DIR/port"
  fi
  PORT=$(cat "$DIR/port")
  new=0
  if [ ! -d "$DIR/data" ]; then
    "${AS[@]}" "$PGBIN/initdb" -D "$DIR/data" -U qxtest -A trust --no-sync -E UTF8 --locale=C.UTF-8 \
      >"$DIR/initdb.log" 2>&1 || { cat "$DIR/initdb.log" >&2; exit 1; }
    # Members of the role qx_password log in with a password (scram), as a laboratory's benches do.
    "${AS[@]}" sh -c "{ echo 'host all +qx_password 127.0.0.1/32 scram-sha-256'; cat '$DIR/data/pg_hba.conf'; } > '$DIR/data/pg_hba.new' \
      && mv '$DIR/data/pg_hba.new' '$DIR/data/pg_hba.conf'"
    # TLS with a certificate of its own: the CA in DIR/tls/ca.crt, the server's
    # name localhost and 127.0.0.1 (sslmode=verify-full checks them).
    mkdir -p "$DIR/tls"
    (
      cd "$DIR/tls"
      openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=QX test CA" -keyout ca.key -out ca.crt \
        -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" >/dev/null 2>&1
      openssl req -newkey rsa:2048 -nodes -subj "/CN=localhost" -keyout server.key -out server.csr >/dev/null 2>&1
      printf 'subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n' > server.ext
      openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 2 -extfile server.ext \
        -out server.crt >/dev/null 2>&1
      cp server.crt server.key "$DIR/data/"
    ) || { echo "openssl could not make the test certificates" >&2; exit 1; }
    [ "$(id -u)" = 0 ] && chown postgres "$DIR/data/server.crt" "$DIR/data/server.key"
    chmod 600 "$DIR/data/server.key"
    new=1
  fi
  "${AS[@]}" "$PGBIN/pg_ctl" -D "$DIR/data" -l "$DIR/server.log" -w -t 60 \
    -o "-p $PORT -k $DIR -c listen_addresses=127.0.0.1 -c fsync=${QX_PG_FSYNC:-off} -c max_connections=200 -c ssl=on" start >/dev/null \
    || { cat "$DIR/server.log" >&2; exit 1; }
  [ "$new" = 1 ] && "$PGBIN/createdb" -h 127.0.0.1 -p "$PORT" -U qxtest qxtest
  echo "postgresql://qxtest@127.0.0.1:$PORT/qxtest"
  ;;
stop)
  "${AS[@]}" "$PGBIN/pg_ctl" -D "$DIR/data" -m fast -w stop >/dev/null
  ;;
*)
  echo "usage: pg-cluster.sh start|stop DIR" >&2
  exit 2
  ;;
esac
