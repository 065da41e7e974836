# SPDX-License-Identifier: GPL-3.0-or-later
# TERVALO_SANITIZE builds everything with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer; scripts/test-sanitize.sh runs the test suite in such a build.
# Built with clang, the same build also makes the libFuzzer targets: the code is instrumented for
# coverage too, so one build serves the fuzz targets and the sanitized suite.
option(TERVALO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(TERVALO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-fsanitize=fuzzer-no-link)
    set(TERVALO_FUZZ_TARGETS ON)
  endif()
endif()
