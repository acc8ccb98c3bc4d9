# The stand-in hosts' shared core, in both trees: the host protocol and the scenario interpreter,
# linked by the native tests' host (cmake/native.cmake) and by the Wine runner
# (tests/wine/wine_tests.cmake).
add_library(stand_in_core STATIC
  ${CMAKE_SOURCE_DIR}/tests/support/float_control.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/host_protocol.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/scenario.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/scenario_tables.cpp)
target_include_directories(stand_in_core PUBLIC ${CMAKE_SOURCE_DIR}/tests/support
  ${CMAKE_SOURCE_DIR}/src)
