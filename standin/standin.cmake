# The stand-in hosts' shared core, in every tree: the host protocol and the scenario interpreter,
# linked by the native tests' host (cmake/native.cmake), by the Wine runner
# (tests/wine/wine_tests.cmake) and by the WebAssembly build (cmake/wasm.cmake).
if(EMSCRIPTEN)
  set(RENT_FLOAT_CONTROL_PROCESSOR ${CMAKE_SOURCE_DIR}/standin/wasm/float_control_wasm.cpp)
else()
  set(RENT_FLOAT_CONTROL_PROCESSOR ${CMAKE_SOURCE_DIR}/standin/float_control_x86.cpp)
endif()
add_library(stand_in_core STATIC
  ${CMAKE_SOURCE_DIR}/standin/float_control.cpp ${RENT_FLOAT_CONTROL_PROCESSOR}
  ${CMAKE_SOURCE_DIR}/standin/host_protocol.cpp
  ${CMAKE_SOURCE_DIR}/standin/scenario.cpp)
target_include_directories(stand_in_core PUBLIC ${CMAKE_SOURCE_DIR}/standin
  ${CMAKE_SOURCE_DIR}/src)

# The verbs only the tests' scenarios use (tests/scenario_tables/scenario_tables.h): a test
# program lists these sources among its own, and they add the verbs before main runs.
set(RENT_SCENARIO_TABLE_SOURCES ${CMAKE_SOURCE_DIR}/tests/scenario_tables/scenario_tables.cpp)

# For a plug-in linked into its host rather than loaded (the native tests, the WebAssembly
# build): the host's six functions over a bound protocol, the module state a fresh load gives
# the plug-in, and the platform of such scenarios but for the script context. The Windows tree
# loads the real DLL instead.
if(NOT WIN32)
  add_library(stand_in_linked STATIC
    ${CMAKE_SOURCE_DIR}/standin/linked/native_host.cpp
    ${CMAKE_SOURCE_DIR}/standin/linked/fresh_load.cpp
    ${CMAKE_SOURCE_DIR}/standin/linked/linked_platform.cpp)
  target_include_directories(stand_in_linked PUBLIC ${CMAKE_SOURCE_DIR}/standin/linked)
  target_link_libraries(stand_in_linked PUBLIC stand_in_core)
endif()
