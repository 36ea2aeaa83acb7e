#!/bin/sh
# A screenshot tour of the built program under Xvfb at 1280x1024, on a fresh program folder
# and an English desktop (LC_ALL=en_US.UTF-8, so that the date formats come from the English
# file too):
#  1. the first start: the language window; English is chosen and the program ends;
#  2. the start in English: the questions of a new data folder, the main window, the entry
#     dialog, the search window, the master data window, the program settings, another
#     employee's week, file maintenance, the personal preferences and the date/timestamp
#     converter;
#  3. View > Language > Dutch, which ends the program and starts it again: the main window of
#     the restarted program in Dutch;
#  4. English stored again: the quick report's preview.
# The screenshots are written as numbered PNG files to the output folder, with tour.log (the
# steps, the program's error output and the personal ini at the end).
#   tools/tour.sh <build folder> <output folder>
# Needs Xvfb, xdotool, xwd and xwininfo (Debian packages xvfb, xdotool, x11-apps,
# x11-utils) and python3. Menus are opened with the keyboard and their entries clicked at
# their place in the menu, so the script follows the menus as they are now.
set -eu
BUILD=$(cd "$1" && pwd)
mkdir -p "$2"
OUT=$(cd "$2" && pwd)
ROOT=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d)
PROG=$WORK/program
WINDIR=$WORK/windir
mkdir -p "$PROG" "$WINDIR"
LOG=$OUT/tour.log
: > "$LOG"
for f in hblite hblite.DBF hblite.FPT hblite.CDX hblite.EN; do
  cp "$BUILD/$f" "$PROG/"
done
cp "$BUILD"/*.qrp "$PROG/"  # the delivered quick report presets

DISPLAY_NUMBER=${TOUR_DISPLAY:-77}
Xvfb ":$DISPLAY_NUMBER" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
PROGRAM_PID=
cleanup() {
  if [ -n "$PROGRAM_PID" ]; then kill "$PROGRAM_PID" 2>/dev/null || true; fi
  kill "$XVFB" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
export DISPLAY=":$DISPLAY_NUMBER"
export HOURBOOK_WINDIR="$WINDIR"
export XDG_DATA_HOME="$WORK/xdg"
unset HOURBOOK_DIALOG_ANSWERS HOURBOOK_DIALOG_LOG HOURBOOK_QUIT_AFTER_START \
  HOURBOOK_DIALOG_AUTOCLOSE QT_QPA_PLATFORM 2>/dev/null || true
sleep 1

step=0
say() { echo "$*" >> "$LOG"; }
# The whole screen as <number>-<name>.png, after a pause for painting.
shot() {
  step=$((step + 1))
  name=$(printf '%02d-%s.png' "$step" "$1")
  sleep "${2:-1}"
  xwd -root -silent > "$WORK/screen.xwd"
  python3 "$ROOT/tools/xwd2png.py" "$WORK/screen.xwd" "$OUT/$name"
  say "screenshot $name"
}
# One window (an open menu, which the screen dump leaves black).
shot_window() {
  step=$((step + 1))
  name=$(printf '%02d-%s.png' "$step" "$2")
  sleep 0.5
  xwd -id "$1" > "$WORK/window.xwd"
  python3 "$ROOT/tools/xwd2png.py" "$WORK/window.xwd" "$OUT/$name"
  say "screenshot $name"
}
# The visible window whose title matches the pattern (the last one made); waits for it.
window() {
  i=0
  while [ $i -lt 40 ]; do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.5
    i=$((i + 1))
  done
  say "no window matches '$1'"
  return 1
}
# The open menus of the program (shown ones), the last opened first: "id width height x y" per line.
menus() {
  xwininfo -root -children | grep '"hblite": ("hblite" "hblite")' |
    sed -E 's/^ *(0x[0-9a-f]+) .* ([0-9]+)x([0-9]+)\+(-?[0-9]+)\+(-?[0-9]+) .*/\1 \2 \3 \4 \5/' |
    while read -r id rest; do
      if xwininfo -id "$id" | grep -q IsViewable; then echo "$id $rest"; fi
    done
}
# Gives a window the keyboard and types keys into it.
keys() {
  id=$1
  shift
  xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
  xdotool key --delay 200 "$@"
}
# Clicks at a place in the newest open menu: x and y from its top left corner; a negative y
# counts from its bottom.
click_menu() {
  set -- $(menus | head -1) "$1" "$2"
  y=$7
  [ "$y" -lt 0 ] && y=$(($3 + y))
  xdotool mousemove $(($4 + $6)) $(($5 + y)) click 1
  sleep 1
}
start() {
  env LC_ALL=en_US.UTF-8 "$PROG/hblite" "$@" >> "$LOG" 2>&1 &
  PROGRAM_PID=$!
  say "started hblite $* (pid $PROGRAM_PID)"
}
# Waits until the program ends (at most 20 s).
ended() {
  i=0
  while kill -0 "$1" 2>/dev/null && [ $i -lt 40 ]; do
    sleep 0.5
    i=$((i + 1))
  done
  if kill -0 "$1" 2>/dev/null; then
    say "hblite $1 still runs"
    return 1
  fi
  say "hblite $1 ended"
}

# 1. The first start asks for the language; the second entry (English) is chosen.
start /USER=tour
w=$(window "^Hourbook language$")
shot first-start-language
keys "$w" Down Down space
shot first-start-english-chosen 0.5
keys "$w" Return
ended "$PROGRAM_PID"
say "personal ini after the first start: $(tr '\r\n' '  ' < "$WINDIR/hblite.ini")"

# 2. English. A new data folder: its question, the structure check's questions ("Always
# Yes") and the question to add the login name as employee come first.
start /USER=tour
for question in 1 2 3 4 5 6 7 8; do
  sleep 1.5
  if xdotool search --onlyvisible --name "^Hourbook - " >/dev/null 2>&1; then break; fi
  if w=$(xdotool search --onlyvisible --name "^Update Database$" 2>/dev/null | tail -1) &&
    [ -n "$w" ]; then
    shot "start-question-$question" 0.5
    keys "$w" alt+a
  elif w=$(xdotool search --onlyvisible --name "^Hourbook$" 2>/dev/null | tail -1) &&
    [ -n "$w" ]; then
    shot "start-question-$question" 0.5
    keys "$w" Return
  fi
done
main=$(window "^Hourbook - ")
shot main-window 2

# The entry dialog (Insert).
keys "$main" Insert
w=$(window "^Project$")
shot entry-dialog
keys "$w" Escape
# The search window (Ctrl+F).
keys "$main" ctrl+f
w=$(window "^Find$")
shot search-window
keys "$w" Escape
# The master data window (Management > Master data...).
keys "$main" alt+m
set -- $(menus | head -1)
shot_window "$1" management-menu
keys "$main" m
w=$(window "^Management$")
shot master-data
keys "$w" Escape
# The program settings (Management > Program settings > File locations).
keys "$main" alt+m
click_menu 40 -11
set -- $(menus | head -1)
shot_window "$1" program-settings-menu
click_menu 50 11
w=$(window "^Program settings$")
shot program-settings
keys "$w" Escape
# Another employee's week (Ctrl+B).
keys "$main" ctrl+b
shot other-employee 1.5
keys "$(xdotool search --onlyvisible --name "" | tail -1)" Escape
# File maintenance > Clean up (the third entry).
keys "$main" alt+m
click_menu 40 33
set -- $(menus | head -1)
shot_window "$1" file-maintenance-menu
click_menu 50 55
shot file-maintenance 1.5
keys "$(xdotool search --onlyvisible --name "" | tail -1)" Escape
# The personal preferences (View > Personal preferences..., the last entry but one).
keys "$main" alt+v
set -- $(menus | head -1)
shot_window "$1" view-menu
click_menu 60 -33
w=$(window "^Personal preferences$")
shot preferences
keys "$w" alt+b
shot preferences-behaviour 0.5
keys "$w" Escape
# The date/timestamp converter (Ctrl+Shift+F12 shows and hides it).
keys "$main" ctrl+shift+F12
shot converter
keys "$main" ctrl+shift+F12
# 3. View > Language > Dutch: the program ends and starts again with /RESTART.
keys "$main" alt+v
click_menu 60 -11
set -- $(menus | head -1)
shot_window "$1" language-menu
first=$PROGRAM_PID
click_menu 40 11
ended "$first" || true
PROGRAM_PID=
sleep 2
PROGRAM_PID=$(pgrep -f "^$PROG/hblite .*/RESTART" | head -1 || true)
say "restarted: pid ${PROGRAM_PID:-none}: $(tr '\0' ' ' < "/proc/${PROGRAM_PID:-0}/cmdline" 2>/dev/null || true)"
main=$(window "^Hourbook - ")
shot main-window-dutch 2
keys "$main" alt+F4
[ -n "$PROGRAM_PID" ] && ended "$PROGRAM_PID" && PROGRAM_PID=
say "personal ini at the end: $(tr '\r\n' '  ' < "$WINDIR/hblite.ini")"

# 4. The quick report's preview in English (Ctrl+Q), in a start of its own: English is
# stored again, and the program is stopped afterwards (the preview window stays on top).
sed -i 's/^Language=NL/Language=EN/' "$WINDIR/hblite.ini"
start /USER=tour
main=$(window "^Hourbook - ")
sleep 2
keys "$main" ctrl+q
shot quick-report 3
kill "$PROGRAM_PID" 2>/dev/null || true
ended "$PROGRAM_PID" && PROGRAM_PID=
