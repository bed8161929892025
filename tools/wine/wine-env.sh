# Sourced by the scripts that run Wine, with the name of one of the build's own prefixes:
#   run       build/win32/wineprefix, for run.sh and the benchmarks
#   template  build/win32/wine-prefixes/template, made once and copied into the test slots
#   N         build/win32/wine-prefixes/N, the prefix of ctest's Wine slot N
#   ctest     the prefix of the slot that ctest gave the running test (CTEST_RESOURCE_GROUP_0_WINE=
#             "id:N,slots:1"; slot 0 when ctest lists the cases)
# A WINEPREFIX in the caller's environment is never taken: the user's own prefix is not ours to use
# or to rebuild. 64-bit prefixes (the programs run under WoW64), quiet, without the Mono and Gecko
# installers.
wine_build=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build/win32
wine_prefixes=$wine_build/wine-prefixes
case ${1:-} in
run) WINEPREFIX=$wine_build/wineprefix ;;
template) WINEPREFIX=$wine_prefixes/template ;;
ctest)
    wine_slot=0
    if [[ ${CTEST_RESOURCE_GROUP_0_WINE:-} =~ ^id:([0-9]+), ]]; then
        wine_slot=${BASH_REMATCH[1]}
    fi
    WINEPREFIX=$wine_prefixes/$wine_slot
    ;;
'' | *[!0-9]*)
    echo "wine-env.sh: which prefix? run, template, ctest or a slot number, not '${1:-}'" >&2
    return 2
    ;;
*) WINEPREFIX=$wine_prefixes/$1 ;;
esac
export WINEPREFIX
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
