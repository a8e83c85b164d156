# shellcheck shell=bash
# Sourced: a Wine prefix of its own on an X server of its own, for running the Windows desktop
# program as a person would.
#   wine_session_start PREFIX LOG   starts Xvfb (DISPLAY is set) and readies PREFIX; on the
#                                   display KURVIX_WINE_DISPLAY (a number) when that is set,
#                                   else on the first free one
#   wine_session_stop               ends Wine's programs in it and the X server
#   wine_run ARG...                 runs one Windows program there (wine64 ARG...)
# Wine draws the windows' frames itself, as Windows does (the X11 driver's managed mode off),
# with no window manager: the frames, places and sizes are then Wine's own, the Win32 values.

wine64_program=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver_program=$(command -v wineserver || echo /usr/lib/wine/wineserver)

wine_run() {
  # shellcheck disable=SC2054  # the commas are Wine's
  env WINEPREFIX="$wine_session_prefix" WINEDEBUG=-all \
    WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml=" "$wine64_program" "$@"
}

wine_session_start() {
  wine_session_prefix=$1
  local log=$2 fifo display=
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  # The server names its display once it is ready for clients.
  Xvfb ${KURVIX_WINE_DISPLAY:+":$KURVIX_WINE_DISPLAY"} -displayfd 3 -screen 0 1280x1024x24 \
    -nolisten tcp 3>"$fifo" >>"$log" 2>&1 &
  wine_session_xvfb=$!
  read -r -t 60 display <"$fifo"
  rm -f "$fifo"
  [[ -n $display ]] || { echo "wine-session: the X server did not start (see $log)" >&2; return 1; }
  export DISPLAY=:$display
  if [[ ! -f $wine_session_prefix/.ready ]]; then
    rm -rf "$wine_session_prefix"
    wine_run wineboot --init >>"$log" 2>&1 ||
      { echo "wine-session: wineboot failed (see $log)" >&2; return 1; }
    WINEPREFIX="$wine_session_prefix" "$wineserver_program" -w
    # Wine's own fonts, where Windows programs look for them: without them captions fall back
    # to another face and the caption buttons show letters.
    cp /usr/share/wine/fonts/* "$wine_session_prefix/drive_c/windows/Fonts/" || return 1
    wine_run reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$log" 2>&1
    wine_run reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >>"$log" 2>&1
    WINEPREFIX="$wine_session_prefix" "$wineserver_program" -w
    touch "$wine_session_prefix/.ready"
  fi
  # One server for the whole session (one that quits between two programs can drop the next
  # one's connection); a server left by a run broken off goes first.
  WINEPREFIX="$wine_session_prefix" "$wineserver_program" -k 2>/dev/null
  WINEPREFIX="$wine_session_prefix" "$wineserver_program" -p >>"$log" 2>&1 || true
}

wine_session_stop() {
  if [[ -n ${wine_session_prefix:-} ]]; then
    WINEPREFIX="$wine_session_prefix" "$wineserver_program" -k 2>/dev/null
  fi
  if [[ -n ${wine_session_xvfb:-} ]]; then
    kill "$wine_session_xvfb" 2>/dev/null && wait "$wine_session_xvfb" 2>/dev/null
  fi
  wine_session_xvfb=
  return 0
}
