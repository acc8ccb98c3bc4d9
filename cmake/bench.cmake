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
