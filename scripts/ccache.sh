# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the build scripts: LAUNCHER holds the CMake option that compiles through ccache when
# it is installed. Paths are taken relative to the checkout, so several checkouts (and CI's clean
# clone) share one cache.
LAUNCHER=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
  # Precompiled headers: ccache takes them into the hash itself; these two checks would miss every time.
  export CCACHE_SLOPPINESS=pch_defines,time_macros
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
