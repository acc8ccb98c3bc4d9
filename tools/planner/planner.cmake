# The rent planner: the plug-in's code, the stand-in host and the settings check in one
# WebAssembly module (rent_engine.js, the module inlined as base64), and the page built around
# it, dist/RentPlanner.html. The module runs in Node for the tests as it runs in the page.
set(RENT_PLANNER_DIR ${CMAKE_SOURCE_DIR}/tools/planner)
foreach(tree RENT_NATIVE_BUILD_DIR RENT_WINDOWS_BUILD_DIR)
  if(NOT ${tree})
    message(FATAL_ERROR "${tree} is not set: configure with the wasm preset, or set it to the "
      "build tree its tests read")
  endif()
endforeach()

add_executable(rent_engine ${RENT_PLANNER_DIR}/planner.cpp ${RENT_PLANNER_DIR}/simulation.cpp
  ${RENT_PLANNER_DIR}/planner_exports.cpp)
target_include_directories(rent_engine SYSTEM PRIVATE ${RENT_NLOHMANN_INCLUDE})
target_link_libraries(rent_engine PRIVATE stand_in_wasm config_check_lib)
target_compile_options(rent_engine PRIVATE -Os)
target_link_options(rent_engine PRIVATE ${RENT_WASM_LINK_OPTIONS} -Os -sMODULARIZE=1
  -sEXPORT_NAME=RentEngine -sENVIRONMENT=web,worker,node -sEXPORTED_FUNCTIONS=_malloc,_free
  -sINITIAL_MEMORY=33554432)

# The engine in Node against what it stands for: the check's JSON (the native tree's check),
# rentsim's CSV and the real plug-in (the Windows tree's runner under Wine).
include(${CMAKE_SOURCE_DIR}/cmake/python_tests.cmake)
set(RENT_PLANNER_TEST_ENVIRONMENT RENT_ENGINE=$<TARGET_FILE:rent_engine>
  RENT_NATIVE_CHECK=${RENT_NATIVE_BUILD_DIR}/RentConfigCheck
  RENTSIM_RUNNER=${RENT_WINDOWS_BUILD_DIR}/wine/runner.exe
  CONFIG_CHECK_RUNNER=${RENT_WINDOWS_BUILD_DIR}/wine/runner.exe)
foreach(suite check:test_engine.CheckTest fix:test_engine.FixTest write:test_engine.WriteTest
    simulation:test_engine.SimulationTest)
  string(REPLACE ":" ";" suite "${suite}")
  list(GET suite 0 name)
  list(GET suite 1 tests)
  rent_python_test(planner.${name} tools/planner/tests ${tests} ${RENT_PLANNER_TEST_ENVIRONMENT})
endforeach()
