# SPDX-License-Identifier: GPL-3.0-or-later
# Libraries are built from the sources found in their folders, so adding a file needs no
# CMake edit. The core libraries link QtCore (and QtSerialPort for the device link) only:
# a widget include in core code fails the build.

set(TERVALO_VERSION_DEFINES
  TERVALO_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  TERVALO_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  TERVALO_VERSION_PATCH=${PROJECT_VERSION_PATCH}
  TERVALO_VERSION_TWEAK=${PROJECT_VERSION_TWEAK})

option(TERVALO_UNITY_BUILD "Compile the libraries' sources in batches" ON)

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
  # A library's files are compiled a batch at a time: most of a file's cost is parsing the Qt
  # headers it includes, which a batch parses once.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${TERVALO_UNITY_BUILD})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PUBLIC ${TERVALO_VERSION_DEFINES})
  target_link_libraries(${name} PUBLIC ${deps})
endfunction()

# The core's layers, each depending only on those before it: frame (utilities), model (the test
# and its files), evaluation (curves, thresholds, zones), then devices, protocols and report.
# Each library's sources are checked at build time for includes of a later layer or of a
# window folder (cmake/CheckLayers.cmake), so a backward include fails the build.
function(tervalo_core_libraries)
  tervalo_layer(tervalo_frame "Qt6::Core" "frame" frame)
  include(GNUInstallDirs)
  target_compile_definitions(tervalo_frame PRIVATE
    TERVALO_INSTALLED_RESOURCES="${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/tervalo")
  tervalo_layer(tervalo_model "tervalo_frame" "frame,model" model)
  tervalo_layer(tervalo_evaluation "tervalo_model" "frame,model,evaluation" evaluation)
  # Cart exports in .xlsx workbooks are zip archives: QuaZip (Debian libquazip1-qt6-dev) opens them.
  tervalo_layer(tervalo_devices "tervalo_model;Qt6::SerialPort;QuaZip::QuaZip" "frame,model,devices" devices)
  tervalo_layer(tervalo_protocols "tervalo_model" "frame,model,protocols" protocols)
  tervalo_layer(tervalo_report "tervalo_evaluation" "frame,model,evaluation,report" report)
endfunction()

# A core library whose sources may include only the folders of Allowed (comma-separated).
function(tervalo_layer name deps allowed)
  tervalo_library(${name} "${deps}" ${ARGN})
  set(stamp ${CMAKE_BINARY_DIR}/layers/${name}.stamp)
  tervalo_sources(srcs ${ARGN})
  string(REPLACE ";" "," dirs "${ARGN}")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLIBRARY=${name} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DDIRS=${dirs}
            -DALLOWED=${allowed} -DSTAMP=${stamp} -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
    DEPENDS ${srcs} ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMENT "Checking the includes of ${name} against the layers")
  add_custom_target(${name}_layers DEPENDS ${stamp})
  add_dependencies(${name} ${name}_layers)
endfunction()

# The window layers over the core, each depending only on those before it: the chart layer and
# the shared window parts (frame/ui), the diagrams of a test that the main window and the report
# both draw, the report's rendering (pages, charts, PDF), the subsystems' windows, and last the
# main window. The same include check guards them.
function(tervalo_window_libraries)
  set(widgets "Qt6::Widgets;QCustomPlotQt6::QCustomPlotQt6")
  tervalo_layer(tervalo_charts "tervalo_frame;${widgets}" "frame,charts" charts)
  tervalo_layer(tervalo_frameui "tervalo_frame;Qt6::Widgets;Qt6::PrintSupport" "frame,frame/ui" frame/ui)
  # The diagrams and the report's rendering hold no window, so tervalo-cli draws reports with
  # them and links no window code.
  tervalo_layer(tervalo_diagrams "tervalo_evaluation;tervalo_charts" "frame,model,evaluation,charts,diagrams" diagrams)
  tervalo_layer(tervalo_reportrender "tervalo_report;tervalo_diagrams;Qt6::PrintSupport;Qt6::Svg"
    "frame,model,evaluation,report,charts,diagrams,report/render" report/render)
  tervalo_layer(tervalo_devicesui "tervalo_devices;tervalo_diagrams;tervalo_frameui;Qt6::PrintSupport"
    "frame,model,evaluation,devices,charts,frame/ui,diagrams,devices/ui" devices/ui)
  tervalo_layer(tervalo_protocolsui "tervalo_protocols;tervalo_diagrams;tervalo_frameui"
    "frame,model,evaluation,protocols,charts,frame/ui,diagrams,protocols/ui" protocols/ui)
  tervalo_layer(tervalo_reportui "tervalo_reportrender;tervalo_frameui"
    "frame,model,evaluation,report,charts,frame/ui,diagrams,report/render,report/ui" report/ui)
  tervalo_layer(tervalo_mainwindow
    "tervalo_devicesui;tervalo_protocolsui;tervalo_reportui;Qt6::PrintSupport"
    "frame,model,evaluation,devices,protocols,report,charts,frame/ui,diagrams,report/render,devices/ui,protocols/ui,report/ui,mainwindow"
    mainwindow)
endfunction()
