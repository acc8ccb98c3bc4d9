# The rent planner: the plug-in's code, the stand-in host and the settings check in one
# WebAssembly module (rent_engine.js, the module inlined as base64), and the page built around
# it, dist/RentPlanner.html. The module runs in Node for the tests as it runs in the page.
set(RENT_PLANNER_DIR ${CMAKE_SOURCE_DIR}/tools/planner)
include(${CMAKE_SOURCE_DIR}/cmake/python_tests.cmake)
foreach(tree RENT_NATIVE_BUILD_DIR RENT_WINDOWS_BUILD_DIR)
  if(NOT ${tree})
    message(FATAL_ERROR "${tree} is not set: configure with the wasm preset, or set it to the "
      "build tree its tests read")
  endif()
endforeach()

add_executable(rent_engine ${RENT_PLANNER_DIR}/planner.cpp ${RENT_PLANNER_DIR}/simulation.cpp
  ${RENT_PLANNER_DIR}/planner_exports.cpp)
target_include_directories(rent_engine SYSTEM PRIVATE ${RENT_NLOHMANN_INCLUDE})
target_link_libraries(rent_engine PRIVATE stand_in_wasm rent_simulation config_check_lib)
target_compile_options(rent_engine PRIVATE -Os)
target_link_options(rent_engine PRIVATE ${RENT_WASM_LINK_OPTIONS} -Os -sMODULARIZE=1
  -sEXPORT_NAME=RentEngine -sENVIRONMENT=web,worker,node -sEXPORTED_FUNCTIONS=_malloc,_free
  -sINITIAL_MEMORY=33554432)

# The page, in dist/ beside the release. Its chart library comes from npm (package-lock.json;
# scripts/test and scripts/demo install it).
set(RENT_UPLOT_DIR ${RENT_PLANNER_DIR}/node_modules/uplot/dist)
if(NOT EXISTS ${RENT_UPLOT_DIR}/uPlot.iife.min.js)
  message(FATAL_ERROR "${RENT_UPLOT_DIR} is missing: run npm ci --prefix tools/planner "
    "(scripts/test and scripts/demo do)")
endif()
set(RENT_PLANNER_PAGE ${CMAKE_SOURCE_DIR}/dist/RentPlanner.html)
file(GLOB RENT_PLANNER_PAGE_SOURCES CONFIGURE_DEPENDS ${RENT_PLANNER_DIR}/page/*)
add_custom_command(
  OUTPUT ${RENT_PLANNER_PAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_SOURCE_DIR}/dist
  COMMAND ${Python3_EXECUTABLE} ${RENT_PLANNER_DIR}/build_page.py ${RENT_PLANNER_PAGE}
    $<TARGET_FILE:rent_engine> ${RENT_UPLOT_DIR} ${PROJECT_VERSION} ${NODE_JS_EXECUTABLE}
  DEPENDS rent_engine ${RENT_PLANNER_DIR}/build_page.py ${RENT_PLANNER_DIR}/engine_api.js
    ${RENT_PLANNER_PAGE_SOURCES} ${RENT_UPLOT_DIR}/uPlot.iife.min.js
  COMMENT "The rent planner page dist/RentPlanner.html"
  VERBATIM)
add_custom_target(rent_planner ALL DEPENDS ${RENT_PLANNER_PAGE})
# Players download it and open it from disk: at most 1 MiB (docs/performance.md says what takes
# the room).
add_test(NAME planner.page_size COMMAND ${Python3_EXECUTABLE} -c
  "import os, sys; size = os.path.getsize(sys.argv[1]); print(f'{sys.argv[1]}: {size:,} bytes, \
at most {1 << 20:,}'); sys.exit(size > 1 << 20)" ${RENT_PLANNER_PAGE})

# The engine in Node against what it stands for: the check's JSON (the native tree's check),
# rentsim's CSV and the real plug-in (the Windows tree's runner under Wine).
set(RENT_PLANNER_TEST_ENVIRONMENT RENT_ENGINE=$<TARGET_FILE:rent_engine>
  RENT_NATIVE_CHECK=${RENT_NATIVE_BUILD_DIR}/RentConfigCheck
  RENTSIM_RUNNER=${RENT_WINDOWS_BUILD_DIR}/wine/runner.exe
  CONFIG_CHECK_RUNNER=${RENT_WINDOWS_BUILD_DIR}/wine/test_runner.exe
  RENT_PLANNER_PAGE=${RENT_PLANNER_PAGE})
set(RENT_PLANNER_SUITES check:test_engine.CheckTest report:test_engine.PageReportTest
  fix:test_engine.FixTest write:test_engine.WriteTest simulation:test_engine.SimulationTest)
rent_python_suites(planner tools/planner/tests "${RENT_PLANNER_SUITES}"
  "${RENT_PLANNER_TEST_ENVIRONMENT}")

# The page in three browser engines from Debian, from disk with the network off, each through
# its own driver (tests/browsers/); one browser at a time. WebKitGTK's MiniBrowser needs an X
# display. Each view leaves a screenshot in browser-shots/ for a person to look at.
foreach(engine chromium firefox webkit)
  set(launcher)
  if(engine STREQUAL "webkit")
    set(launcher xvfb-run -a -s "-screen 0 1920x1200x24")
  endif()
  foreach(group offline write check truth simulate runs chart phone history access dark cleanup)
    add_test(NAME browser.${engine}.${group}
      COMMAND ${launcher} ${NODE_JS_EXECUTABLE} ${RENT_PLANNER_DIR}/tests/browser_test.js ${engine} ${group})
    set_tests_properties(browser.${engine}.${group} PROPERTIES RESOURCE_LOCK browser
      ENVIRONMENT "RENT_PLANNER_PAGE=${RENT_PLANNER_PAGE};RENT_ENGINE=$<TARGET_FILE:rent_engine>;RENT_BROWSER_SHOTS=${CMAKE_BINARY_DIR}/browser-shots")
  endforeach()
endforeach()
