# Waiting for what a test checks, for the shell tests that drive a real
# window (tests/window/run, tests/windows/run) and the scripts' tests. A step
# never waits a fixed time for the program: it looks again and again until
# the state it needs is there, up to a time limit, so a busy machine only
# makes the test slower. Sourced, not run.

# poll SECONDS COMMAND...: runs COMMAND every tenth of a second until it
# succeeds or SECONDS (a decimal) have passed; the status is COMMAND's last.
# A success marks the moment for the bounce rule below (bounce_mark): what
# the test has just seen may be a screen the program changed on a press.
poll() {
  local limit="$1"; shift
  local deadline
  deadline=$(( $(date +%s%N) / 1000000 + $(awk -v s="$limit" 'BEGIN { printf "%.0f", s * 1000 }') ))
  while :; do
    "$@" && { bounce_mark; return 0; }
    [ "$(( $(date +%s%N) / 1000000 ))" -ge "$deadline" ] && { "$@" && bounce_mark; return; }
    sleep 0.1
  done
}

# The picture in window WID, as a checksum of its pixels (xwd reads the
# window from the X server as it is now; the header names the window only).
screen_sum() {
  xwd -silent -id "$1" 2>/dev/null | md5sum | cut -d' ' -f1
}

# screen_is WID SUM / screen_is_not WID SUM: for poll. Each sets `screen` to
# the checksum it saw.
screen_is() { screen=$(screen_sum "$1"); [ "$screen" = "$2" ]; }
screen_is_not() { screen=$(screen_sum "$1"); [ -n "$screen" ] && [ "$screen" != "$2" ]; }

# screen_settled WID: true when the picture is the same twice a fifth of a
# second apart (the program has drawn what it was doing); `screen` is it.
screen_settled() {
  local first
  first=$(screen_sum "$1")
  sleep 0.2
  screen=$(screen_sum "$1")
  [ -n "$first" ] && [ "$first" = "$screen" ]
}

screen=""

# Now, in milliseconds.
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# A press (Space, Return, a click) that comes within the game's bounce time
# of a press that changed the screen is taken as the same intention and
# ignored. Where a test means two presses it marks when it saw the screen
# change (bounce_mark) and, before the next press, lets the bounce time pass
# since then (bounce_wait_out): the game took the first press no later than
# the test saw its result, and takes the next no sooner than it is sent.
BOUNCE_MS=700
bounce_mark() { bounce_seen_ms=$(now_ms); }
bounce_wait_out() {
  local left=$(( ${bounce_seen_ms:-0} + BOUNCE_MS - $(now_ms) ))
  [ "$left" -gt 0 ] && sleep "$(awk -v ms="$left" 'BEGIN { printf "%.3f", ms / 1000 }')"
  return 0
}

# press KEY...: sends the keys to the focused window once the bounce time
# since the last thing the test saw (every successful poll marks it) has
# passed, so that no press is taken as part of the one before. Arrow keys
# are not presses to the game, but waiting for them costs only time.
press() {
  bounce_wait_out
  xdotool key --delay 100 "$@"
}

# colour_pixels WID "R,G,B" ...: how many pixels of window WID have one of
# the colours.
colour_pixels() {
  local wid="$1" shot; shift
  shot=$(mktemp --suffix=.png)
  if import -window "$wid" "$shot" 2>/dev/null; then
    local total=0 colour n
    for colour in "$@"; do
      n=$(convert "$shot" -precision 12 -fill black +opaque "rgb($colour)" -fill white -opaque "rgb($colour)" \
        -format "%[fx:round(mean*w*h)]" info: 2>/dev/null) || n=""
      [ -n "$n" ] || { rm -f "$shot"; return 1; }
      total=$((total + n))
    done
    echo "$total"
  fi
  rm -f "$shot"
}

# dead PID: for poll, true once the process has ended.
dead() { ! kill -0 "$1" 2>/dev/null; }

# stop_program PID: ends a program this shell started the way closing it
# does (SIGTERM, which SDL turns into a quit event), waits until it has
# ended, and leaves its exit status in $status.
stop_program() {
  kill -TERM "$1" 2>/dev/null
  poll 15 dead "$1"
  wait "$1"
  status=$?
}
