# The rent planner: the plug-in's code, the stand-in host and the settings check in one
# WebAssembly module (rent_engine.js, the module inlined as base64), and the page built around
# it, dist/RentPlanner.html. The module runs in Node for the tests as it runs in the page.
set(RENT_PLANNER_DIR ${CMAKE_SOURCE_DIR}/tools/planner)

add_executable(rent_engine ${RENT_PLANNER_DIR}/planner.cpp ${RENT_PLANNER_DIR}/simulation.cpp
  ${RENT_PLANNER_DIR}/planner_exports.cpp)
target_include_directories(rent_engine SYSTEM PRIVATE ${RENT_NLOHMANN_INCLUDE})
target_link_libraries(rent_engine PRIVATE stand_in_wasm config_check_lib)
target_compile_options(rent_engine PRIVATE -Os)
target_link_options(rent_engine PRIVATE ${RENT_WASM_LINK_OPTIONS} -Os -sMODULARIZE=1
  -sEXPORT_NAME=RentEngine -sENVIRONMENT=web,worker,node -sEXPORTED_FUNCTIONS=_malloc,_free
  -sINITIAL_MEMORY=33554432)
