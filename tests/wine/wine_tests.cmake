# The tests that run the real plug-in under Wine, through the stand-in host's Windows backend
# (standin/windows/standin_windows.cmake). They run `test_runner`: the runner with the verbs only
# tests use (tests/scenario_tables).
rent_windows_runner(test_runner ${RENT_SCENARIO_TABLE_SOURCES})

# Each scenario runs the real dist/RentPlugin.asi and must give exactly its expected trace.
file(GLOB RENT_WINE_SCENARIOS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/wine/scenarios/*.scenario)
foreach(scenario ${RENT_WINE_SCENARIOS})
  get_filename_component(name ${scenario} NAME_WE)
  string(REGEX REPLACE "\\.scenario$" ".expected" expected ${scenario})
  add_test(NAME wine.${name}
    COMMAND ${CMAKE_SOURCE_DIR}/tests/wine/check-trace $<TARGET_FILE:test_runner> ${scenario}
      ${expected}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endforeach()

# Dollar texts as the MinGW build computes them, under a comma locale of the shared C runtime.
add_executable(dollars_locale_test tests/wine/dollars_locale_test.cpp src/rent/dollars.cpp)
target_include_directories(dollars_locale_test PRIVATE src tests/support)
target_link_options(dollars_locale_test PRIVATE ${RENT_WINE_TOOL_OPTIONS})
add_test(NAME wine.dollars_locale COMMAND dollars_locale_test)

# The bench's bare host for the real plug-in under Wine (scripts/bench; not a test).
add_executable(wine_bench tests/bench/wine_bench.cpp standin/windows/process_probe.cpp)
set_target_properties(wine_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${RENT_WINE_DIR})
target_link_libraries(wine_bench PRIVATE ScriptHookRDR2)
target_include_directories(wine_bench PRIVATE ${CMAKE_SOURCE_DIR}/standin/windows
  ${CMAKE_SOURCE_DIR}/standin)
target_link_options(wine_bench PRIVATE ${RENT_WINE_TOOL_OPTIONS})

# The plug-in where the script host is missing: a program in a folder of its own, with no
# ScriptHookRDR2.dll, must see the load fail cleanly.
add_executable(absent_host tests/wine/absent_host.cpp)
set_target_properties(absent_host PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/absent-host)
target_link_options(absent_host PRIVATE ${RENT_WINE_TOOL_OPTIONS} -municode)
add_test(NAME wine.absent_host COMMAND absent_host ${CMAKE_SOURCE_DIR}/dist/RentPlugin.asi
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/absent-host)
