# formatDollars against glibc's printf (tools/verify): every build tests a fixed sample;
# scripts/verify goes through all 2^32 amounts, natively and under Wine.
set(RENT_VERIFY_DIR ${CMAKE_SOURCE_DIR}/tools/verify)

if(WIN32)
  # Built as the plug-in is, from its own compile and link options, whatever they become, so the
  # texts checked under Wine come from the code that ships.
  add_executable(dollar_hashes
    ${RENT_VERIFY_DIR}/dollar_hashes.cpp ${CMAKE_SOURCE_DIR}/src/rent/dollars.cpp)
  target_include_directories(dollar_hashes PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(dollar_hashes PRIVATE $<TARGET_PROPERTY:RentPlugin,COMPILE_OPTIONS>)
  target_compile_definitions(dollar_hashes PRIVATE
    $<TARGET_PROPERTY:RentPlugin,COMPILE_DEFINITIONS>)
  target_link_options(dollar_hashes PRIVATE $<TARGET_PROPERTY:RentPlugin,LINK_OPTIONS>)
  # LTO is a property, not an option, and is read now: windows.cmake includes this file last.
  foreach(property INTERPROCEDURAL_OPTIMIZATION INTERPROCEDURAL_OPTIMIZATION_RELEASE)
    get_target_property(value RentPlugin ${property})
    if(value)
      set_target_properties(dollar_hashes PROPERTIES ${property} ${value})
    endif()
  endforeach()

  # The oracle runs natively only: the native preset's dollars_verify gives the expected hashes.
  set(RENT_NATIVE_VERIFY ${CMAKE_SOURCE_DIR}/build/native/dollars_verify CACHE FILEPATH
    "The native dollars_verify that gives the oracle's hashes for the Wine test")
  add_test(NAME wine.dollar_hashes_sample
    COMMAND ${RENT_VERIFY_DIR}/compare-sample-hashes $<TARGET_FILE:dollar_hashes>
      ${RENT_NATIVE_VERIFY})
  return()
endif()

find_package(Threads REQUIRED)

# Nothing of the plug-in's code is linked into the oracle.
add_library(printf_oracle STATIC ${RENT_VERIFY_DIR}/printf_oracle.cpp)

add_executable(dollars_verify ${RENT_VERIFY_DIR}/dollars_verify.cpp ${RENT_VERIFY_DIR}/sweep.cpp)
target_include_directories(dollars_verify PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
target_link_libraries(dollars_verify PRIVATE rent_core printf_oracle Threads::Threads)

add_test(NAME verify.oracle_table COMMAND dollars_verify table)
add_test(NAME verify.dollars_sample COMMAND dollars_verify sample)
