# A PostgreSQL 15 server of the benchmark's own, on a Unix socket in a
# temporary folder, as "nobody" when run as root (initdb refuses root).
# Source it, then call start_bench_postgres [SETTING...]: it sets $pg_work
# (the folder) and $pg_connection (a libpq string whose user may create
# databases); stop_bench_postgres stops the server and removes the folder.
pg_bin=/usr/lib/postgresql/15/bin
pg_run_as=()

start_bench_postgres() {
    pg_work="$(mktemp -d /tmp/tarvex-bench-postgres-XXXXXX)"
    if [ "$(id -u)" -eq 0 ]; then
        chown nobody "$pg_work"
        pg_run_as=(runuser -u nobody --)
    fi
    local settings="-k $pg_work -c listen_addresses=''" setting
    for setting in "$@"; do
        settings+=" -c $setting"
    done
    "${pg_run_as[@]}" "$pg_bin/initdb" -D "$pg_work/data" -U tarvex -A trust -E UTF8 --no-locale >/dev/null
    "${pg_run_as[@]}" "$pg_bin/pg_ctl" -D "$pg_work/data" -l "$pg_work/server.log" -w -o "$settings" start >/dev/null
    pg_connection="host=$pg_work user=tarvex dbname=postgres"
}

stop_bench_postgres() {
    [ -n "${pg_work:-}" ] || return 0
    "${pg_run_as[@]}" "$pg_bin/pg_ctl" -D "$pg_work/data" -m fast -w stop >/dev/null 2>&1 || true
    rm -rf "$pg_work"
    pg_work=
}
