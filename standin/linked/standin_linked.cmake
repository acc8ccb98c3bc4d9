# The stand-in host's backend for a plug-in linked into its host rather than loaded (the native
# tests, and the WebAssembly build over it): the host's six functions over a bound protocol, the
# module state a fresh load gives the plug-in, and the platform of such scenarios but for the
# script context, which each program that links it brings.
add_library(stand_in_linked STATIC
  ${CMAKE_SOURCE_DIR}/standin/linked/native_host.cpp
  ${CMAKE_SOURCE_DIR}/standin/linked/fresh_load.cpp
  ${CMAKE_SOURCE_DIR}/standin/linked/linked_platform.cpp)
target_include_directories(stand_in_linked PUBLIC ${CMAKE_SOURCE_DIR}/standin/linked)
target_link_libraries(stand_in_linked PUBLIC stand_in_core)
