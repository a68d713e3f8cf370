# shellcheck shell=bash disable=SC2034 # the variables are for the scripts that source this
# Sourced by the Wine scripts: where Wine's programs are, and the environment they run a prefix in.
wine_dir=/usr/lib/wine
wine=$wine_dir/wine64
wineserver=$wine_dir/wineserver

# Quiet, with no display and no Mono or Gecko installer prompts.
use_wine_prefix() {
  unset DISPLAY
  export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
}
