#!/bin/sh
# Times the program's start to its mapped main window against a bare Qt window with the same
# Japanese texts, on a virtual screen, and checks that a run leaves an empty home folder empty.
# Usage: sh scripts/measure-startup.sh BUILD [RUNS]   (BUILD holds quandor and benchmarks/)
set -eu
build=$1
runs=${2:-20}
. "$(dirname "$0")/lib/xsession.sh"
for program in "$build/quandor" "$build/benchmarks/bare_window" "$build/benchmarks/mapwait"; do
    [ -x "$program" ] || fail "no $program (build with Google Benchmark and the X11 headers)"
done
start_xsession
home=$(mktemp -d)
export HOME="$home" QT_QPA_PLATFORM=xcb
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME

# The median of the numbers on standard input, one a line.
median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# One run of each first, so that both find the libraries and fonts in the page cache.
for program in "$build/benchmarks/bare_window" "$build/quandor"; do
    timeout 20 "$build/benchmarks/mapwait" "$program" >/dev/null
done
: >"$session_dir/bare"
: >"$session_dir/quandor"
for _ in $(seq "$runs"); do
    timeout 20 "$build/benchmarks/mapwait" "$build/benchmarks/bare_window" >>"$session_dir/bare"
    timeout 20 "$build/benchmarks/mapwait" "$build/quandor" >>"$session_dir/quandor"
done
bare=$(median <"$session_dir/bare")
quandor=$(median <"$session_dir/quandor")
echo "to a mapped window, median of $runs: bare Qt window $bare ms, quandor $quandor ms" \
    "($(echo "$quandor $bare" | awk '{ printf "%.2f", $1 / $2 }') x)"

# A whole run that ends by Exit, the file dialogs shown and cancelled on the way.
rm -rf "$home" && mkdir "$home"
start_quandor "$build/quandor"
press alt+f e # the editor
press alt+f o
dialog=$(window_named 'ｽﾃｰｼﾞﾃﾞｰﾀを開く')
[ -n "$dialog" ] || fail "no open dialog"
xdotool windowfocus --sync "$dialog" key Escape
window_gone 'ｽﾃｰｼﾞﾃﾞｰﾀを開く' || fail "the open dialog stayed"
press alt+f x
wait "$quandor_pid" || :
quandor_pid=
written=$(find "$home" -mindepth 1)
rm -rf "$home"
[ -z "$written" ] || fail "the run wrote: $written"
echo "a run with the open dialog wrote nothing to its home folder"
