#!/usr/bin/env bash
# benchmark-source.sh DIR: puts Debian's source of Google Benchmark into DIR/benchmark, for the
# bench build to make the library itself as Release. Debian's own libbenchmark is built without
# NDEBUG (CMake build type "None"), so it reports "Library was built as DEBUG" and keeps its checks
# in the timed loop. The source comes through apt from Debian's archive, with apt's state of its own
# in DIR: the system's package lists and sources stay as they are. Quick when DIR has it already.
set -euo pipefail
dir=$(mkdir -p "${1:?the directory}" && cd "$1" && pwd)
version=1.7.1-1
[ -f "$dir/benchmark/.qm-version" ] && [ "$(cat "$dir/benchmark/.qm-version")" = "$version" ] && exit 0

apt_state=$dir/apt
mkdir -p "$apt_state/lists/partial"
echo "deb-src http://deb.debian.org/debian bookworm main" >"$apt_state/sources.list"
apt_options=(-q -o "Dir::Etc::SourceList=$apt_state/sources.list" -o Dir::Etc::SourceParts=/dev/null
             -o "Dir::State::Lists=$apt_state/lists")
[ "$(id -u)" -eq 0 ] && apt_options+=(-o APT::Sandbox::User=root)
apt-get "${apt_options[@]}" update >/dev/null
rm -rf "$dir/download" "$dir/benchmark"
mkdir -p "$dir/download"
(cd "$dir/download" && apt-get "${apt_options[@]}" source --download-only "benchmark=$version" >/dev/null)
# apt checked the files against the archive's signed index; dpkg-source need not check them again.
dpkg-source --no-check -x "$dir/download/benchmark_$version.dsc" "$dir/benchmark" >/dev/null
echo "$version" >"$dir/benchmark/.qm-version"
rm -rf "$dir/download"
