# The stand-in host and its runner, and the tests that run the real plug-in under Wine.
set(RENT_WINE_DIR ${CMAKE_BINARY_DIR}/wine)
set(RENT_WINE_TOOL_OPTIONS -static -static-libgcc -static-libstdc++)

# It exports the host's six names from functions of the plain names, and the runner's standinBind.
rent_host_def(${RENT_GENERATED_DIR}/standin_host.def ALIASED EXPORTS standinBind)
add_library(ScriptHookRDR2 SHARED standin/windows/standin_host.cpp
  ${RENT_GENERATED_DIR}/standin_host.def)
set_target_properties(ScriptHookRDR2 PROPERTIES
  PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${RENT_WINE_DIR} ARCHIVE_OUTPUT_DIRECTORY ${RENT_WINE_DIR})
target_link_options(ScriptHookRDR2 PRIVATE ${RENT_WINE_TOOL_OPTIONS})

# The runner: the scenario interpreter and host protocol the native tests use too, over LoadLibrary
# and fibers. rentsim runs `runner`; the tests run `test_runner`, the same program with the
# verbs only tests use (tests/scenario_tables).
add_library(runner_parts OBJECT standin/windows/runner.cpp standin/windows/windows_platform.cpp
  standin/windows/process_probe.cpp standin/windows/worker_fiber.cpp
  standin/windows/rentsim_mode.cpp)
# rentsim's runs go through the simulation engine (standin/simulation), on the real DLL.
target_link_libraries(runner_parts PUBLIC stand_in_core rent_simulation ScriptHookRDR2)
target_include_directories(runner_parts PUBLIC ${CMAKE_SOURCE_DIR}/standin/windows)
foreach(program runner test_runner)
  add_executable(${program})
  target_link_libraries(${program} PRIVATE runner_parts)
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${RENT_WINE_DIR})
  # -municode: wmain, so the scenario's path arrives whatever its characters.
  target_link_options(${program} PRIVATE ${RENT_WINE_TOOL_OPTIONS} -municode)
endforeach()
target_sources(test_runner PRIVATE ${RENT_SCENARIO_TABLE_SOURCES})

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
target_include_directories(dollars_locale_test PRIVATE src standin)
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
