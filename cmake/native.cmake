# Native (Linux) build: the plug-in's portable code against a test double of the host.
option(RENT_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" ON)
if(RENT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

find_package(GTest REQUIRED)
include(GoogleTest)

include(${CMAKE_SOURCE_DIR}/cmake/rent_core.cmake)

include(${CMAKE_SOURCE_DIR}/standin/standin.cmake)
include(${CMAKE_SOURCE_DIR}/standin/linked/standin_linked.cmake)

# The native host: the unit tests' double, and the platform that plays scenarios natively.
find_package(Threads REQUIRED)
add_library(host_double STATIC
  tests/support/host_double.cpp tests/support/native_platform.cpp tests/support/script_thread.cpp)
target_link_libraries(host_double PUBLIC stand_in_linked rent_core GTest::gtest Threads::Threads)
target_include_directories(host_double PUBLIC ${CMAKE_SOURCE_DIR}/tests/support)

file(GLOB RENT_NATIVE_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/native/*.cpp)
add_executable(native_tests ${RENT_NATIVE_TESTS} ${RENT_SCENARIO_TABLE_SOURCES})
target_link_libraries(native_tests PRIVATE host_double rent_simulation GTest::gtest_main)
target_compile_definitions(native_tests PRIVATE RENT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
gtest_discover_tests(native_tests DISCOVERY_MODE PRE_TEST)

# The code keeps the repository's format (scripts/test also checks it first).
add_test(NAME format COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-format)
include(${CMAKE_SOURCE_DIR}/tools/pe_check.cmake)
rent_host_names_test()

include(${CMAKE_SOURCE_DIR}/tools/config_check/config_check.cmake)
include(${CMAKE_SOURCE_DIR}/standin/simulation/simulation.cmake)
# After the check: its fuzzer compiles the check's sources in.
include(${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz.cmake)
add_executable(config_check_tests ${CMAKE_SOURCE_DIR}/tests/config_check/config_check_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/config_check/program_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/config_check/players_test.cpp)
target_link_libraries(config_check_tests PRIVATE config_check_lib GTest::gtest_main)
target_compile_definitions(config_check_tests PRIVATE
  RENT_CONFIG_CHECK="$<TARGET_FILE:RentConfigCheck>" RENT_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  RENT_VERSION="${PROJECT_VERSION}")
target_include_directories(config_check_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
target_include_directories(config_check_tests SYSTEM PRIVATE ${RENT_NLOHMANN_INCLUDE})
add_dependencies(config_check_tests RentConfigCheck)
gtest_discover_tests(config_check_tests TEST_PREFIX config_check. DISCOVERY_MODE PRE_TEST)
# The check's Unicode and code page tables are committed, so the Windows build needs no Unicode
# data; this test writes them again from Debian's unicode-data and
# python3-confusable-homoglyphs and fails when they differ.
add_test(NAME config_check.unicode_tables_current
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/config_check/make_unicode_forms.py --check
    ${CMAKE_SOURCE_DIR}/tools/config_check)
# The same for the tables from CLDR (unicode-cldr-core): digits, separators, money and unit
# words, number words.
add_test(NAME config_check.cldr_tables_current
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/config_check/make_cldr_tables.py --check
    ${CMAKE_SOURCE_DIR}/tools/config_check)
include(${CMAKE_SOURCE_DIR}/tools/verify/dollars_verify.cmake)
include(${CMAKE_SOURCE_DIR}/tests/fixloop/fix_loop.cmake)
