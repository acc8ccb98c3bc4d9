# The fuzzers: the plug-in's reader of rent_config.ini against a plain model, and the settings
# check against the reader and its own rules. Each has a seed corpus of its own, written by
# seeds.py; an input may stand for a file longer than itself (padded_input.h), so that runs reach
# the read limit and past it.
set(RENT_FUZZ_DIR ${CMAKE_SOURCE_DIR}/tests/fuzz)
set(RENT_FUZZ_CHECK_SEEDS ${RENT_FUZZ_DIR}/corpus/check)
set(RENT_FUZZ_CONFIG_SEEDS ${RENT_FUZZ_DIR}/corpus/config)

# Each seed of the check's corpus shows what it is named for, and the reader's corpus holds the
# same files after its starting settings.
add_executable(fuzz_corpus_tests ${RENT_FUZZ_DIR}/corpus_test.cpp ${RENT_FUZZ_DIR}/padded_input.cpp)
target_link_libraries(fuzz_corpus_tests PRIVATE config_check_lib GTest::gtest_main)
target_compile_definitions(fuzz_corpus_tests PRIVATE
  RENT_FUZZ_CHECK_SEEDS="${RENT_FUZZ_CHECK_SEEDS}" RENT_FUZZ_CONFIG_SEEDS="${RENT_FUZZ_CONFIG_SEEDS}")
gtest_discover_tests(fuzz_corpus_tests TEST_PREFIX fuzz. DISCOVERY_MODE PRE_TEST)

# libFuzzer comes with clang only; other compilers build the plug-in and its tests without it.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  return()
endif()

# The reader is compiled into the fuzzer itself so libFuzzer's coverage sees its branches.
add_executable(config_fuzzer
  ${RENT_FUZZ_DIR}/config_fuzzer.cpp
  ${RENT_FUZZ_DIR}/config_model.cpp
  ${RENT_FUZZ_DIR}/padded_input.cpp
  ${RENT_FUZZ_DIR}/work_directory.cpp
  ${CMAKE_SOURCE_DIR}/src/config/rent_config.cpp)
target_include_directories(config_fuzzer PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(config_fuzzer PRIVATE -fsanitize=fuzzer)
target_link_options(config_fuzzer PRIVATE -fsanitize=fuzzer)

# Each seed once: quick, and the first thing to fail after a change to the reader.
add_test(NAME fuzz.config.seeds
  COMMAND config_fuzzer -runs=0 ${RENT_FUZZ_CONFIG_SEEDS})

# A bounded run from the seeds; the repository's corpus is only read.
add_test(NAME fuzz.config
  COMMAND ${RENT_FUZZ_DIR}/run-fuzzer $<TARGET_FILE:config_fuzzer> ${RENT_FUZZ_CONFIG_SEEDS}
    ${CMAKE_BINARY_DIR}/fuzz/config 40 -dict=${RENT_FUZZ_DIR}/config.dict)
set_tests_properties(fuzz.config PROPERTIES TIMEOUT 300)

# The settings check against the plug-in's reader and its own rules, its sources compiled in for
# coverage as the reader's are above.
add_executable(check_fuzzer
  ${RENT_FUZZ_DIR}/check_fuzzer.cpp
  ${RENT_FUZZ_DIR}/padded_input.cpp
  ${RENT_FUZZ_DIR}/work_directory.cpp
  ${RENT_CONFIG_CHECK_SOURCES}
  ${CMAKE_SOURCE_DIR}/src/config/rent_config.cpp)
target_include_directories(check_fuzzer PRIVATE ${CMAKE_SOURCE_DIR}/src ${RENT_CONFIG_CHECK_DIR}
  ${RENT_TEXT_KIT_DIR})
target_include_directories(check_fuzzer SYSTEM PRIVATE ${RENT_NLOHMANN_INCLUDE})
target_compile_definitions(check_fuzzer PRIVATE RENT_VERSION="${PROJECT_VERSION}")
target_compile_options(check_fuzzer PRIVATE -fsanitize=fuzzer)
target_link_options(check_fuzzer PRIVATE -fsanitize=fuzzer)

add_test(NAME fuzz.check.seeds COMMAND check_fuzzer -runs=0 ${RENT_FUZZ_CHECK_SEEDS})
add_test(NAME fuzz.check
  COMMAND ${RENT_FUZZ_DIR}/run-fuzzer $<TARGET_FILE:check_fuzzer> ${RENT_FUZZ_CHECK_SEEDS}
    ${CMAKE_BINARY_DIR}/fuzz/check 20 -dict=${RENT_FUZZ_DIR}/config.dict)
set_tests_properties(fuzz.check PROPERTIES TIMEOUT 300)
