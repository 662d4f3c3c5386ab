#!/usr/bin/env bash
# Process figures of the real program on a private X server with a tray:
# start to tray icon (empty data and 25,000 entries), then, with one timer
# running and the popover hidden, CPU time over 60 s and resident memory.
# usage: tests/common/with-xvfb --tray -- bench/app/measure_process.sh build/src/app/plumewarden [seconds]
set -u
app=$1
idle=${2:-60}
field() { sed -n "s/^$1=//p" "$state" 2>/dev/null; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

run() { # run <entries>
  home=$(mktemp -d)
  mkdir -p "$home/Documents"
  if [ "$1" -gt 0 ]; then
    python3 - "$1" >"$home/Documents/projects.json" <<'PY'
import json, sys, uuid
n = int(sys.argv[1])
pid = str(uuid.uuid4()).upper()
entries = [{"id": str(uuid.uuid4()).upper(), "taskName": "Aufgabe %d" % i,
            "startTime": 700000000.0 + i * 3600, "endTime": 700000000.0 + i * 3600 + 1800,
            "projectId": pid, "isInvoiced": False} for i in range(n)]
print(json.dumps([{"id": pid, "name": "Website", "hourlyRate": 85, "entries": entries}], indent=2))
PY
  fi
  state=$home/state
  local t0
  t0=$(now_ms)
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
    PLUMEWARDEN_STATE_FILE=$state "$app" >/dev/null 2>&1 &
  pid=$!
  while [ "$(field tray)" != yes ]; do sleep 0.005; done
  echo "entries=$1 start-to-tray-ms=$(( $(now_ms) - t0 ))"
}

stop() { kill "$pid"; wait "$pid" 2>/dev/null; rm -rf "$home"; }

run 25000
stop
run 0
# One timer: open the popover from the icon, type, Tab to "Start", press it.
for w in $(xdotool search --onlyvisible --pid "$pid"); do
  eval "$(xdotool getwindowgeometry --shell "$w")"
  [ "$WIDTH" -lt 100 ] && icon="$X $Y $WIDTH $HEIGHT" && break
done
read -r ix iy iw ih <<<"$icon"
xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2)) click 1
sleep 0.5
xdotool type "Messung"
xdotool key Tab space
sleep 1
[ "$(field timers)" = 1 ] || echo "warning: no timer running"
xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2)) click 1
sleep 2
cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
ticks=$(getconf CLK_TCK)
c0=$(cpu)
sleep "$idle"
c1=$(cpu)
echo "idle-seconds=$idle popover=$(field popover | cut -d' ' -f1) timers=$(field timers)" \
  "cpu-ms=$(( (c1 - c0) * 1000 / ticks ))"
echo "rss-kb=$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status")"
stop
