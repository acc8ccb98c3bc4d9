# The settings-file fuzzer: the plug-in's reader of rent_config.ini against a plain model.
# libFuzzer comes with clang only; other compilers build the plug-in and its tests without it.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  return()
endif()

# The reader is compiled into the fuzzer itself so libFuzzer's coverage sees its branches.
add_executable(config_fuzzer
  ${CMAKE_SOURCE_DIR}/tests/fuzz/config_fuzzer.cpp
  ${CMAKE_SOURCE_DIR}/tests/fuzz/config_model.cpp
  ${CMAKE_SOURCE_DIR}/tests/fuzz/work_directory.cpp
  ${CMAKE_SOURCE_DIR}/src/config/rent_config.cpp)
target_include_directories(config_fuzzer PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(config_fuzzer PRIVATE -fsanitize=fuzzer)
target_link_options(config_fuzzer PRIVATE -fsanitize=fuzzer)

set(RENT_FUZZ_SEEDS ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus)

# Each seed once: quick, and the first thing to fail after a change to the reader.
add_test(NAME fuzz.config.seeds
  COMMAND config_fuzzer -runs=0 ${RENT_FUZZ_SEEDS})

# A bounded run from the seeds; the repository's corpus is only read.
add_test(NAME fuzz.config
  COMMAND ${CMAKE_SOURCE_DIR}/tests/fuzz/run-fuzzer $<TARGET_FILE:config_fuzzer> ${RENT_FUZZ_SEEDS}
    ${CMAKE_BINARY_DIR}/fuzz/config 40 -dict=${CMAKE_SOURCE_DIR}/tests/fuzz/config.dict)
set_tests_properties(fuzz.config PROPERTIES TIMEOUT 300)

# The settings check against the plug-in's reader and its own rules, its sources compiled in for
# coverage as the reader's are above.
add_executable(check_fuzzer
  ${CMAKE_SOURCE_DIR}/tests/fuzz/check_fuzzer.cpp
  ${CMAKE_SOURCE_DIR}/tests/fuzz/work_directory.cpp
  ${RENT_CONFIG_CHECK_SOURCES}
  ${CMAKE_SOURCE_DIR}/src/config/rent_config.cpp)
target_include_directories(check_fuzzer PRIVATE ${CMAKE_SOURCE_DIR}/src ${RENT_CONFIG_CHECK_DIR})
target_include_directories(check_fuzzer SYSTEM PRIVATE ${RENT_NLOHMANN_INCLUDE})
target_compile_definitions(check_fuzzer PRIVATE RENT_VERSION="${PROJECT_VERSION}")
target_compile_options(check_fuzzer PRIVATE -fsanitize=fuzzer)
target_link_options(check_fuzzer PRIVATE -fsanitize=fuzzer)

add_test(NAME fuzz.check.seeds COMMAND check_fuzzer -runs=0 ${RENT_FUZZ_SEEDS})
add_test(NAME fuzz.check
  COMMAND ${CMAKE_SOURCE_DIR}/tests/fuzz/run-fuzzer $<TARGET_FILE:check_fuzzer> ${RENT_FUZZ_SEEDS}
    ${CMAKE_BINARY_DIR}/fuzz/check 20 -dict=${CMAKE_SOURCE_DIR}/tests/fuzz/config.dict)
set_tests_properties(fuzz.check PROPERTIES TIMEOUT 300)
