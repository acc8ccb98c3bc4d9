# WebAssembly build (Emscripten): the plug-in's portable code and the stand-in host's core as a
# third backend of the one host protocol, beside the DLL under Wine and the native tests.
# Every scenario of tests/wine/scenarios runs on it in Node and must give the real DLL's trace.

# Debian's Emscripten lacks std::bit_cast, which the dollar texts use.
add_compile_options(-include ${CMAKE_SOURCE_DIR}/standin/wasm/wasm_compat/bit_cast.h)

include(${CMAKE_SOURCE_DIR}/cmake/rent_core.cmake)

include(${CMAKE_SOURCE_DIR}/standin/standin.cmake)
include(${CMAKE_SOURCE_DIR}/standin/linked/standin_linked.cmake)
include(${CMAKE_SOURCE_DIR}/standin/wasm/standin_wasm.cmake)

# The scenario runner for Node, on the real file system, with the tests' verbs.
add_executable(standin_scenario ${CMAKE_SOURCE_DIR}/standin/wasm/wasm_scenario_main.cpp
  ${RENT_SCENARIO_TABLE_SOURCES})
target_link_libraries(standin_scenario PRIVATE stand_in_wasm)
target_link_options(standin_scenario PRIVATE ${RENT_WASM_LINK_OPTIONS} -sNODERAWFS=1
  -sEXIT_RUNTIME=1)

file(GLOB RENT_WASM_SCENARIOS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/wine/scenarios/*.scenario)
foreach(scenario ${RENT_WASM_SCENARIOS})
  get_filename_component(name ${scenario} NAME_WE)
  string(REGEX REPLACE "\\.scenario$" ".expected" expected ${scenario})
  add_test(NAME wasm.${name} COMMAND standin_scenario ${scenario} ${expected}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endforeach()

# The settings check, for the planner's reports.
include(${CMAKE_SOURCE_DIR}/tools/config_check/config_check.cmake)
include(${CMAKE_SOURCE_DIR}/standin/simulation/simulation.cmake)
include(${CMAKE_SOURCE_DIR}/tools/planner/planner.cmake)
