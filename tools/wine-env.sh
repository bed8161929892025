# Sourced by the scripts that run Wine: a 64-bit prefix of the build's own (the programs run under
# WoW64), quiet, without the Mono and Gecko installers. Unless the caller names a prefix, it is the
# tests' one: run.sh and the benchmarks use build/win32/wineprefix, so that a run of either during
# the tests changes neither the tests' registry nor theirs.
wine_env_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$wine_env_root/build/win32/tests-wineprefix}
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
