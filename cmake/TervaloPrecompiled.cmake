# SPDX-License-Identifier: GPL-3.0-or-later
# Qt's headers are most of what a test costs to compile (a window test parses about 1,400 of
# them, through QCustomPlot's and QtTest's umbrellas). The tests parse them once per build into a
# precompiled header that each test reuses. (The libraries compile their files in batches
# instead, which parses the headers once a batch.)
#
# A test may define macros that the header was not made with, but it must not lack one that the
# header was made with, or the compiler refuses the header (-Winvalid-pch, an error with
# TERVALO_WERROR). QtTest's content depends on QT_WIDGETS_LIB (QTEST_MAIN makes a QApplication
# only then), so the tests of the windows and those of the core have a header each; the owners
# live in the tests' folder because QtTest defines the folder's path for each target.

option(TERVALO_PRECOMPILED_HEADERS "Precompile the Qt headers of the tests" ON)

# Called in the tests' folder.
function(tervalo_test_precompiled_headers)
  if(NOT TERVALO_PRECOMPILED_HEADERS)
    return()
  endif()
  set(test_headers <QtCore/QtCore> <QtTest/QtTest>)
  add_library(tervalo_pch_coretests OBJECT ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_link_libraries(tervalo_pch_coretests PRIVATE Qt6::Test)
  target_precompile_headers(tervalo_pch_coretests PRIVATE ${test_headers})
  add_library(tervalo_pch_windowtests OBJECT ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_link_libraries(tervalo_pch_windowtests PRIVATE Qt6::Test Qt6::Widgets QCustomPlotQt6::QCustomPlotQt6)
  target_precompile_headers(tervalo_pch_windowtests PRIVATE <qcustomplot.h> ${test_headers})
endfunction()

# group: windowtests (tests that link the windows) or coretests (tests of the core alone).
function(tervalo_use_precompiled target group)
  if(TARGET tervalo_pch_${group})
    target_precompile_headers(${target} REUSE_FROM tervalo_pch_${group})
    # A test's moc file holds next to nothing (its classes' moc code is included by the test
    # itself); loading the header would cost it seconds.
    get_target_property(binary_dir ${target} BINARY_DIR)
    set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
      TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()
