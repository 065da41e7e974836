# SPDX-License-Identifier: GPL-3.0-or-later
# Libraries are built from the sources found in their folders, so adding a file needs no
# CMake edit. The core libraries link QtCore (and QtSerialPort for the device link) only:
# a widget include in core code fails the build.

set(TERVALO_VERSION_DEFINES
  TERVALO_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  TERVALO_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  TERVALO_VERSION_PATCH=${PROJECT_VERSION_PATCH}
  TERVALO_VERSION_TWEAK=${PROJECT_VERSION_TWEAK})

function(tervalo_sources out)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

function(tervalo_library name deps)
  tervalo_sources(srcs ${ARGN})
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PUBLIC ${TERVALO_VERSION_DEFINES})
  target_link_libraries(${name} PUBLIC ${deps})
endfunction()

# The test model and its evaluation refer to each other (a test owns its training plan,
# the plan is evaluated on the test), so they form one library with the frame's utilities.
function(tervalo_core_libraries)
  tervalo_library(tervalo_core "Qt6::Core" frame model evaluation)
  include(GNUInstallDirs)
  target_compile_definitions(tervalo_core PRIVATE
    TERVALO_INSTALLED_RESOURCES="${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/tervalo")
  # Cart exports in .xlsx workbooks are zip archives: QuaZip (Debian libquazip1-qt6-dev) opens them.
  tervalo_library(tervalo_devices "tervalo_core;Qt6::SerialPort;QuaZip::QuaZip" devices)
  tervalo_library(tervalo_protocols "tervalo_core" protocols)
  tervalo_library(tervalo_report "tervalo_core" report)
endfunction()

function(tervalo_gui_library)
  tervalo_library(tervalo_gui
    "tervalo_core;tervalo_devices;tervalo_protocols;tervalo_report;Qt6::Widgets;Qt6::PrintSupport;Qt6::Svg;QCustomPlotQt6::QCustomPlotQt6"
    frame/ui charts mainwindow devices/ui protocols/ui report/ui)
endfunction()
