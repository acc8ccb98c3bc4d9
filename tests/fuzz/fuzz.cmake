# The settings-file fuzzer: the plug-in's reader of rent_config.ini against a plain model.
# libFuzzer comes with clang only; other compilers build the plug-in and its tests without it.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  return()
endif()

# The reader is compiled into the fuzzer itself so libFuzzer's coverage sees its branches.
add_executable(config_fuzzer
  ${CMAKE_SOURCE_DIR}/tests/fuzz/config_fuzzer.cpp
  ${CMAKE_SOURCE_DIR}/tests/fuzz/config_model.cpp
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
    ${CMAKE_BINARY_DIR}/fuzz/config 60 -dict=${CMAKE_SOURCE_DIR}/tests/fuzz/config.dict)
set_tests_properties(fuzz.config PROPERTIES TIMEOUT 300)
