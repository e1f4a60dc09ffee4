#!/usr/bin/env bash
# Runs a command beside a PostgreSQL server of its own (tools/pg-cluster.sh:
# a cluster in a temporary folder on a free port of 127.0.0.1), stopped and
# removed at the end whatever the command gives. The command finds the
# server in QX_TEST_POSTGRESQL (postgresql://qxtest@127.0.0.1:PORT/qxtest;
# the user may create databases and roles) and the CA of its TLS certificate
# in QX_TEST_POSTGRESQL_CA.
#   tools/with-postgresql.sh COMMAND [ARGS...]
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
DIR=$(mktemp -d /tmp/qx-postgresql.XXXXXX)
stop() {
  bash "$HERE/pg-cluster.sh" stop "$DIR" >/dev/null 2>&1 || true
  rm -rf "$DIR"
}
trap stop EXIT
QX_TEST_POSTGRESQL=$(bash "$HERE/pg-cluster.sh" start "$DIR")
QX_TEST_POSTGRESQL_CA="$DIR/tls/ca.crt"
export QX_TEST_POSTGRESQL QX_TEST_POSTGRESQL_CA
echo "PostgreSQL for the tests: $QX_TEST_POSTGRESQL"
set +e
"$@"
rc=$?
set -e
exit $rc
