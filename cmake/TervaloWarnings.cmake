# SPDX-License-Identifier: GPL-3.0-or-later
# One warnings setting for every target the project compiles: libraries, the programs, tests,
# benchmarks and fuzz targets. tervalo_warnings is an INTERFACE target; the top-level
# CMakeLists calls tervalo_apply_warnings() last, which links it into every compiled target of
# the tree, so a new folder or target gets the same warnings without a CMake edit.
#
# TERVALO_WERROR turns the warnings into errors (CI builds with it on).

option(TERVALO_WERROR "Treat compiler warnings as errors" OFF)

add_library(tervalo_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(tervalo_warnings INTERFACE
    -Wall -Wextra -Wpedantic
    -Wshadow                 # a local that hides a member or an outer local
    -Wnon-virtual-dtor       # deleting through a base pointer without a virtual destructor
    -Woverloaded-virtual     # an override whose signature drifted hides the base function
    -Wcast-qual              # casting away const
    -Wformat=2               # printf-style formats that are not literals
    -Wimplicit-fallthrough   # a switch case that runs into the next one unmarked
    -Wmissing-declarations   # a non-static free function no header declares (belongs in an anonymous namespace)
    -Wundef)                 # #if on an undefined macro
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(tervalo_warnings INTERFACE
      -Wduplicated-cond      # if (a) … else if (a)
      -Wlogical-op)          # a && a, a || a and alike
  endif()
  if(TERVALO_WERROR)
    target_compile_options(tervalo_warnings INTERFACE -Werror)
  endif()
endif()

function(_tervalo_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _tervalo_targets_below(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(tervalo_apply_warnings)
  _tervalo_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      target_link_libraries(${target} PRIVATE tervalo_warnings)
    endif()
  endforeach()
endfunction()
