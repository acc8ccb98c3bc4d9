# formatDollars of the Windows build against glibc's printf: the hasher runs under Wine on a
# fixed sample in every build (wine.dollar_hashes_sample) and over all 2^32 amounts in
# scripts/verify. The oracle runs natively only (tools/verify/dollars_verify.cmake).
#
# Built as the plug-in is, from its own compile and link options, whatever they become, so the
# texts checked under Wine come from the code that ships.
add_executable(dollar_hashes
  ${CMAKE_SOURCE_DIR}/tools/verify/dollar_hashes.cpp ${CMAKE_SOURCE_DIR}/src/rent/dollars.cpp)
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

# The expected hashes come from the native tree's dollars_verify; the presets say where that
# tree is. A tree configured without them (the release tests' scratch builds) runs no tests.
set(RENT_NATIVE_BUILD_DIR "" CACHE PATH
  "The native build tree, whose dollars_verify gives the oracle's hashes for the Wine test")
if(RENT_NATIVE_BUILD_DIR)
  add_test(NAME wine.dollar_hashes_sample
    COMMAND ${CMAKE_SOURCE_DIR}/tools/verify/compare-sample-hashes $<TARGET_FILE:dollar_hashes>
      ${RENT_NATIVE_BUILD_DIR}/dollars_verify)
else()
  message(STATUS "wine.dollar_hashes_sample is left out: RENT_NATIVE_BUILD_DIR names no native "
    "build tree (the windows-release preset sets it)")
endif()
