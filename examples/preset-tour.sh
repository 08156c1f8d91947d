#!/bin/sh
# A preset tour: the selected camera goes to each preset in turn and stays
# there a while, until the script is stopped (Ctrl+C). It drives the running
# panel through its control socket.
#
#   preset-tour.sh [SECONDS] [PRESET...]      default: 20 s on presets 1 to 4
set -eu
dwell=${1:-20}
[ $# -gt 0 ] && shift
[ $# -gt 0 ] || set -- 1 2 3 4
while :; do
  for preset in "$@"; do
    domedesk --send "preset call $preset" >/dev/null || exit
    sleep "$dwell"
  done
done
