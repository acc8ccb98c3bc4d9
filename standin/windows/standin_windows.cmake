# The stand-in host's Windows backend: the stand-in ScriptHookRDR2.dll, and the runner that loads
# the real plug-in with LoadLibrary and runs its script in a fiber, as the host does. rentsim runs
# `runner`; the Wine tests build on these parts (tests/wine/wine_tests.cmake).
set(RENT_WINE_DIR ${CMAKE_BINARY_DIR}/wine)
# Whatever runs under Wine carries its C++ runtime, so no MinGW DLL has to be found beside it.
set(RENT_WINE_TOOL_OPTIONS -static -static-libgcc -static-libstdc++)

# It exports the host's six names from functions of the plain names, and the runner's standinBind.
rent_host_def(${RENT_GENERATED_DIR}/standin_host.def ALIASED EXPORTS standinBind)
add_library(ScriptHookRDR2 SHARED ${CMAKE_SOURCE_DIR}/standin/windows/standin_host.cpp
  ${RENT_GENERATED_DIR}/standin_host.def)
set_target_properties(ScriptHookRDR2 PROPERTIES
  PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${RENT_WINE_DIR} ARCHIVE_OUTPUT_DIRECTORY ${RENT_WINE_DIR})
target_link_options(ScriptHookRDR2 PRIVATE ${RENT_WINE_TOOL_OPTIONS})

# The runner: the core's scenario interpreter and host protocol over LoadLibrary and fibers, and
# rentsim's runs through the simulation engine (standin/simulation), on the real DLL.
add_library(runner_parts OBJECT
  ${CMAKE_SOURCE_DIR}/standin/windows/runner.cpp
  ${CMAKE_SOURCE_DIR}/standin/windows/windows_platform.cpp
  ${CMAKE_SOURCE_DIR}/standin/windows/process_probe.cpp
  ${CMAKE_SOURCE_DIR}/standin/windows/worker_fiber.cpp
  ${CMAKE_SOURCE_DIR}/standin/windows/rentsim_mode.cpp
  ${CMAKE_SOURCE_DIR}/standin/windows/rentsim_files.cpp)
target_link_libraries(runner_parts PUBLIC stand_in_core rent_simulation ScriptHookRDR2)
target_include_directories(runner_parts PUBLIC ${CMAKE_SOURCE_DIR}/standin/windows)

# rent_windows_runner(NAME [SOURCE...]): a runner program of these parts and the sources given.
function(rent_windows_runner program)
  add_executable(${program} ${ARGN})
  target_link_libraries(${program} PRIVATE runner_parts)
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${RENT_WINE_DIR})
  # -municode: wmain, so the scenario's path arrives whatever its characters.
  target_link_options(${program} PRIVATE ${RENT_WINE_TOOL_OPTIONS} -municode)
endfunction()
rent_windows_runner(runner)
