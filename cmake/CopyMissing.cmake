# SPDX-License-Identifier: GPL-3.0-or-later
# Copies every file below SRC to DST unless DST already has it or it is a build file.
file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*)
foreach(f ${files})
  if(f STREQUAL "CMakeLists.txt" OR f MATCHES "\\.gitkeep$")
    get_filename_component(dir ${DST}/${f} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    continue()
  endif()
  if(NOT EXISTS ${DST}/${f} OR ${SRC}/${f} IS_NEWER_THAN ${DST}/${f})
    get_filename_component(dir ${DST}/${f} DIRECTORY)
    file(COPY ${SRC}/${f} DESTINATION ${dir})
  endif()
endforeach()
