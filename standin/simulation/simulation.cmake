# The simulation engine that rentsim (through the Windows runner, on the real DLL) and the
# planner page (linked with the plug-in's code in WebAssembly) both run: options and scenario
# files, the days recorded from the game's callbacks, the ledger and the outputs.
add_library(rent_simulation STATIC
  ${CMAKE_SOURCE_DIR}/standin/simulation/shown_text.cpp
  ${CMAKE_SOURCE_DIR}/standin/simulation/run_options.cpp
  ${CMAKE_SOURCE_DIR}/standin/simulation/days.cpp
  ${CMAKE_SOURCE_DIR}/standin/simulation/play.cpp
  ${CMAKE_SOURCE_DIR}/standin/simulation/json_text.cpp
  ${CMAKE_SOURCE_DIR}/standin/simulation/outputs.cpp
  ${CMAKE_SOURCE_DIR}/standin/simulation/page_plan.cpp
  ${CMAKE_SOURCE_DIR}/standin/simulation/run_json.cpp
  ${CMAKE_SOURCE_DIR}/standin/simulation/chart_points.cpp
  ${CMAKE_SOURCE_DIR}/standin/simulation/plot_script.cpp)
target_include_directories(rent_simulation PUBLIC ${CMAKE_SOURCE_DIR}/standin/simulation)
target_include_directories(rent_simulation SYSTEM PRIVATE ${RENT_NLOHMANN_INCLUDE})
target_link_libraries(rent_simulation PUBLIC stand_in_core config_check_lib)
# GCC 12 at -O3 warns about "literal" + std::string that cannot overlap (its bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(rent_simulation PRIVATE -Wno-restrict)
endif()
