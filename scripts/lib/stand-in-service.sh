# shellcheck shell=bash
# The stand-in service that `make run` starts (sourced by scripts/run; needs
# scripts/lib/invoking-user.sh).
#
# The program reaches its service at the address compiled into it. The
# stand-in's is 127.0.0.1 on a port below 1024, so that no user of the machine
# can answer in its place, which makes holding it root's business. Run as
# root, the run holds the address itself and hands the listening socket to the
# service the way systemd does (LISTEN_PID, LISTEN_FDS), and the service runs
# as a user of its own: tidewell-run, with its database in
# /var/lib/tidewell-run/db/, and its binary and data copied beside it (a home
# folder is often closed to other users). Nothing of it lands in the checkout.

service_user=tidewell-run
# Where the root run keeps the service; tests point it elsewhere.
service_state=${TIDEWELL_RUN_STATE_DIR:-/var/lib/tidewell-run}

# The service's address compiled in: the configured build's, else the
# default that configuring will give (CMakeLists.txt), so that the answer
# comes before anything is set up or built.
service_url() {
  local url=""
  [ -f build/CMakeCache.txt ] && url=$(sed -n 's/^TIDEWELL_SERVICE_URL:STRING=//p' build/CMakeCache.txt)
  if [ -z "$url" ]; then
    url=$(sed -n 's/^set(tidewell_stand_in_default_port \([0-9]*\))$/http:\/\/127.0.0.1:\1/p' CMakeLists.txt)
  fi
  echo "$url"
}

# The port of a stand-in on this machine (plain http on loopback), or nothing
# for another service, which the run does not start.
stand_in_port() {
  [[ $1 =~ ^http://(127\.0\.0\.1|localhost):([0-9]+)/?$ ]] && echo "${BASH_REMATCH[2]}"
  return 0
}

# The first port a user who is not root may bind (1024 unless the machine
# says otherwise).
unprivileged_port_start() {
  cat /proc/sys/net/ipv4/ip_unprivileged_port_start 2>/dev/null || echo 1024
}

# Whether a service answers at 127.0.0.1:PORT with its data index (the
# installed one, one another checkout's run started, or ours once started).
answers() {
  local status
  status=$(timeout 10 bash -c 'exec 3<>"/dev/tcp/127.0.0.1/$1" &&
    printf "GET /datapack/index.json HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n" >&3 &&
    head -n 1 <&3' _ "$1" 2>/dev/null) || return 1
  [[ $status == HTTP/1.[01]" 200"* ]]
}

# As root: the service's user and folders, and a database that an earlier
# run as root left in the checkout (build/service-accounts.sqlite, root's) moved
# into the service's folder, so its accounts stay and the checkout holds no
# file of root's.
prepare_service_state() {
  getent passwd "$service_user" >/dev/null ||
    useradd --system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin \
      --comment "Tidewell stand-in service of make run" "$service_user"
  install -d -o root -g root -m 0755 "$service_state" "$service_state/service"
  install -d -o "$service_user" -g "$service_user" -m 0700 "$service_state/db"
  local old=build/service-accounts.sqlite db="$service_state/db/accounts.db" suffix
  if [ -f "$old" ] && [ ! -L "$old" ] && [ "$(stat -c %u "$old")" = 0 ] && [ ! -e "$db" ] && [ ! -L "$db" ]; then
    for suffix in "" -wal -shm .key; do
      [ -f "$old$suffix" ] && [ ! -L "$old$suffix" ] || continue
      mv -T "$old$suffix" "$db$suffix"
      chown -h "$service_user:$service_user" "$db$suffix"
      chmod 0600 "$db$suffix"
    done
    echo "run: moved the accounts of build/service-accounts.sqlite to $db"
  fi
}

# As root: the built service and its data copied where the service's user
# may read them, when they changed (index.json's fingerprint covers the data).
copy_service() {
  local to="$service_state/service"
  cmp -s build/service/tidewell-service "$to/tidewell-service" ||
    install -m 0755 build/service/tidewell-service "$to/tidewell-service"
  if ! cmp -s build/service-data/index.json "$to/service-data/index.json"; then
    rm -rf "$to/service-data.new"
    cp -R build/service-data "$to/service-data.new"
    chmod -R u=rwX,go=rX "$to/service-data.new"
    rm -rf "$to/service-data"
    mv -T "$to/service-data.new" "$to/service-data"
  fi
}

# Starts the service on 127.0.0.1:PORT in the background, its output to the
# terminal and to LOG; sets service_pid.
start_service() {
  local port=$1 log=$2
  if [ "$(id -u)" -eq 0 ]; then
    copy_service
    # systemd-socket-activate binds as root and, once a connection comes,
    # becomes the service (one process: LISTEN_PID names it) as its user.
    SYSTEMD_LOG_LEVEL=warning systemd-socket-activate --listen="127.0.0.1:$port" \
      setpriv --reuid="$service_user" --regid="$service_user" --clear-groups --no-new-privs \
      "$service_state/service/tidewell-service" --data "$service_state/service/service-data" \
      --db "$service_state/db/accounts.db" > >(tee "$log") 2>&1 &
  else
    # A port any user may bind: the service binds it itself, as the user.
    build/service/tidewell-service --port "$port" --data build/service-data \
      --db build/service-accounts.sqlite > >(tee "$log") 2>&1 &
  fi
  service_pid=$!
}

# Waits until the service answers; says why not and fails when it ends or
# does not answer within two minutes.
wait_until_answering() {
  local port=$1 log=$2 deadline=$((SECONDS + 120))
  while [ "$SECONDS" -lt "$deadline" ]; do
    answers "$port" && return 0
    if ! kill -0 "$service_pid" 2>/dev/null; then
      echo "run: the service did not start, so the program would have no data; it said:" >&2
      sed 's/^/run:   /' "$log" | tail -n 5 >&2
      return 1
    fi
    sleep 0.2
  done
  echo "run: the service at 127.0.0.1:$port does not answer (it said: $(tail -n 1 "$log"))" >&2
  return 1
}
