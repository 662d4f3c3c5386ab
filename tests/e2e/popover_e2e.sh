#!/usr/bin/env bash
# End-to-end check of the tray icon and the popover on a real X server with a
# window manager and an XEmbed tray (run through tests/common/with-xvfb --tray).
# usage: popover_e2e.sh <plumewarden binary> <folder for screenshots>
set -u
app=$1
out=$2
mkdir -p "$out"

fail() { echo "FAIL: $*"; [ -f "${state:-}" ] && cat "$state"; exit 1; }
field() { sed -n "s/^$1=//p" "$state" 2>/dev/null; }
wait_for() { # wait_for <seconds> <shell test>
  local limit=$(( $1 * 20 )) i
  for ((i = 0; i < limit; i++)); do eval "$2" && return 0; sleep 0.05; done
  return 1
}
shot() { import -window root "$out/$1" 2>/dev/null || xwd -root | convert xwd:- "$out/$1"; }

pid=
home=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  [ -n "$home" ] && rm -rf "$home"
}
trap cleanup EXIT

# start_app [colour scheme]: a fresh home, the app, and its tray icon.
start_app() {
  cleanup
  home=$(mktemp -d)
  mkdir -p "$home/Documents"
  if [ -n "${1:-}" ]; then
    cat >"$home/Documents/app_settings.json" <<JSON
{"colorScheme": "$1", "launchAtStartup": false, "startMinimized": false,
 "openLastProject": true, "timeRounding": "Keine Rundung", "invoiceRounding": "Exakte Zeiten"}
JSON
  fi
  state=$home/state
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
    XDG_CACHE_HOME=$home/.cache PLUMEWARDEN_STATE_FILE=$state "$app" >"$home/out.log" 2>&1 &
  pid=$!
  wait_for 15 '[ "$(field tray)" = yes ]' || fail "no tray icon"
  # The icon is the one small mapped window of the process.
  icon=
  wait_for 10 'icon=$(for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      eval "$(xdotool getwindowgeometry --shell "$w")"; [ "$WIDTH" -lt 100 ] && echo "$w" && break; done)
      [ -n "$icon" ]' || fail "tray icon window not found"
  # The tray embeds and places the icon a moment after it appears.
  last= same=0
  for _ in $(seq 100); do
    eval "$(xdotool getwindowgeometry --shell "$icon")"
    now="$X $Y $WIDTH $HEIGHT"
    if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; last=$now; fi
    [ $same -ge 3 ] && break
    sleep 0.05
  done
  icon_x=$X icon_y=$Y icon_w=$WIDTH icon_h=$HEIGHT
  echo "tray icon at $icon_x,$icon_y ${icon_w}x$icon_h"
}

click_icon() { xdotool mousemove $((icon_x + icon_w / 2)) $((icon_y + icon_h / 2)) click 1; }
popover_state() { field popover | cut -d' ' -f1; }

# 1. A click on the icon opens the popover below it.
start_app
click_icon
wait_for 5 '[ "$(popover_state)" = shown ]' || fail "popover did not open"
sleep 0.3
read -r _ px py pw ph <<<"$(field popover)"
echo "popover at $px,$py ${pw}x$ph"
[ "$pw" -eq 370 ] && [ "$ph" -eq 650 ] || fail "popover size ${pw}x$ph"
[ "$py" -ge $((icon_y + icon_h)) ] || fail "popover not below the icon"
center=$((icon_x + icon_w / 2))
[ "$px" -le "$center" ] && [ $((px + pw)) -ge "$center" ] || fail "popover not under the icon"
win=$(xdotool search --onlyvisible --name '^Zeiterfassung$' | head -n1)
[ -n "$win" ] || fail "popover window not found"
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$X" -eq "$px" ] && [ "$Y" -eq "$py" ] || fail "X11 says the popover is at $X,$Y"
shot e2e-open.png

# 2. The keyboard focus is in the task field: type, then click "Start".
xdotool type --delay 20 "Angebot schreiben"
sleep 0.3
shot e2e-typed.png
# "Start" is the one area in the accent blue.
read -r bx by <<<"$(convert "$out/e2e-typed.png" -crop "${pw}x${ph}+${px}+${py}" +repage txt:- |
  awk -F'[,: ]+' '/#007AFF/ { n++; sx += $1; sy += $2 } END { if (n > 200) printf "%d %d\n", sx / n, sy / n }')"
[ -n "${bx:-}" ] || fail "no Start button in the accent colour"
xdotool mousemove $((px + bx)) $((py + by)) click 1
wait_for 5 '[ "$(field timers)" = 1 ]' || fail "no timer started"
# A moment later the field is empty again and the card shows the figure.
sleep 1.5
xdotool mousemove $((px + 20)) $((py + ph - 20))
shot e2e-timer.png
convert "$out/e2e-timer.png" -crop "${pw}x${ph}+${px}+${py}" +repage "$out/e2e-popover.png"
# The card adds a headline and a figure: the popover's upper half changed.
convert "$out/e2e-typed.png" -crop "${pw}x300+${px}+$((py + 60))" +repage "$home/before.png"
convert "$out/e2e-timer.png" -crop "${pw}x300+${px}+$((py + 60))" +repage "$home/after.png"
diff=$(compare -metric AE -fuzz 10% "$home/before.png" "$home/after.png" null: 2>&1)
echo "changed pixels in the upper half: $diff"
[ "${diff%%.*}" -gt 2000 ] || fail "timer card not drawn"

# 3. A click elsewhere hides it; the icon opens it again and closes it.
xdotool mousemove 100 500 click 1
wait_for 5 '[ "$(popover_state)" = hidden ]' || fail "click outside did not hide the popover"
sleep 0.4
click_icon
wait_for 5 '[ "$(popover_state)" = shown ]' || fail "popover did not open again"
sleep 0.4
click_icon
wait_for 5 '[ "$(popover_state)" = hidden ]' || fail "icon click did not close the popover"
[ "$(field timers)" = 1 ] || fail "timer lost while hidden"

# 4. The dark colour scheme, for a look.
start_app Dunkel
click_icon
wait_for 5 '[ "$(popover_state)" = shown ]' || fail "dark popover did not open"
sleep 0.5
read -r _ px py pw ph <<<"$(field popover)"
shot e2e-dark-full.png
convert "$out/e2e-dark-full.png" -crop "${pw}x${ph}+${px}+${py}" +repage "$out/e2e-dark.png"
mean=$(convert "$out/e2e-dark.png" -colorspace Gray -format '%[fx:mean]' info:)
echo "dark popover mean lightness: $mean"
awk -v m="$mean" 'BEGIN { exit !(m < 0.35) }' || fail "dark scheme not dark"

echo "e2e: 1 passed, 0 failed"
