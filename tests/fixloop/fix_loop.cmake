# The fix loop (tests/fixloop): generated players' files, each line knowing the value meant, run
# through the settings check, its fixes and the check again, in-process. The world the players
# come from is written at build time from Debian's CLDR and Unicode data.
set(RENT_FIX_LOOP_DIR ${CMAKE_SOURCE_DIR}/tests/fixloop)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(RENT_FIX_LOOP_WORLD ${RENT_GENERATED_DIR}/fix_loop_world.inc)
add_custom_command(OUTPUT ${RENT_FIX_LOOP_WORLD}
  COMMAND ${Python3_EXECUTABLE} ${RENT_FIX_LOOP_DIR}/make_world.py ${RENT_FIX_LOOP_WORLD}
  DEPENDS ${RENT_FIX_LOOP_DIR}/make_world.py
  COMMENT "The fix loop's languages from CLDR")
add_library(fix_loop STATIC ${RENT_FIX_LOOP_DIR}/world.cpp ${RENT_FIX_LOOP_DIR}/player_files.cpp
  ${RENT_FIX_LOOP_DIR}/fix_loop.cpp ${RENT_FIX_LOOP_WORLD})
target_link_libraries(fix_loop PUBLIC config_check_lib)
target_include_directories(fix_loop PUBLIC ${RENT_FIX_LOOP_DIR})

add_executable(fix_loop_bench ${RENT_FIX_LOOP_DIR}/fix_loop_bench.cpp)
target_link_libraries(fix_loop_bench PRIVATE fix_loop)

if(NOT RENT_BENCH)
  add_executable(fix_loop_tests ${RENT_FIX_LOOP_DIR}/fix_loop_test.cpp)
  target_link_libraries(fix_loop_tests PRIVATE fix_loop GTest::gtest_main)
  gtest_discover_tests(fix_loop_tests TEST_PREFIX fix_loop. DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT 300)
endif()
