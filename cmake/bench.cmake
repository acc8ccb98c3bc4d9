# The benchmark build: the plug-in's sources compiled as the release compiles them (optimised,
# without exception support), with debug information for callgrind, against a trivial host in a
# translation unit of its own. scripts/bench measures it; nothing here is a test.
add_executable(idle_pass ${RENT_PORTABLE_SOURCES} tests/bench/idle_host.cpp)
target_include_directories(idle_pass PRIVATE src standin)
set_source_files_properties(${RENT_PORTABLE_SOURCES} PROPERTIES
  COMPILE_OPTIONS "${RENT_PLUGIN_COMPILE_OPTIONS}")

# The settings check, optimised, for its bounds on hostile files.
include(${CMAKE_SOURCE_DIR}/tools/config_check/config_check.cmake)
# The fix loop over 100,000 generated players' files (scripts/bench --fix-loop).
include(${CMAKE_SOURCE_DIR}/tests/fixloop/fix_loop.cmake)

# The simulation engine as the page runs it, natively (tests/bench/simulation_bench.cpp): its
# time for a long run, and where it goes under perf.
include(${CMAKE_SOURCE_DIR}/cmake/rent_core.cmake)
include(${CMAKE_SOURCE_DIR}/standin/standin.cmake)
include(${CMAKE_SOURCE_DIR}/standin/linked/standin_linked.cmake)
include(${CMAKE_SOURCE_DIR}/standin/wasm/standin_wasm.cmake)
include(${CMAKE_SOURCE_DIR}/standin/simulation/simulation.cmake)
add_executable(simulation_bench ${CMAKE_SOURCE_DIR}/tests/bench/simulation_bench.cpp)
target_link_libraries(simulation_bench PRIVATE stand_in_wasm rent_simulation)
