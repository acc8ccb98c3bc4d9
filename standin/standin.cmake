# The stand-in hosts' core, in every tree: the host protocol, the scenario interpreter and the
# floating-point control state. Each tree adds the backend it runs the plug-in through:
# standin/windows (the real DLL under Wine), standin/linked (the plug-in linked into its host:
# the native tests) and, over the linked one, standin/wasm (the WebAssembly build).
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
# Their money table is the tests' own.
set_source_files_properties(${RENT_SCENARIO_TABLE_SOURCES} PROPERTIES INCLUDE_DIRECTORIES
  ${CMAKE_SOURCE_DIR}/tests/support)
