# The stand-in host's WebAssembly backend, over the linked one: the script runs on the host's
# stack, its waits answered inside them (wasm_platform.h).
add_library(stand_in_wasm STATIC ${CMAKE_SOURCE_DIR}/standin/wasm/wasm_platform.cpp)
target_include_directories(stand_in_wasm PUBLIC ${CMAKE_SOURCE_DIR}/standin/wasm)
target_link_libraries(stand_in_wasm PUBLIC stand_in_linked rent_core)
# Each program is one JavaScript file with its module inlined: Node runs it as it is, and
# tools/planner/build_page.py takes the engine's module from there for the page.
set(RENT_WASM_LINK_OPTIONS -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1)
