# Windows build: the real plug-in DLL, and the stand-in host that runs it under Wine.

# The tree builds what ships, and the programs that run it, optimised whatever the cache holds:
# a configure that ran before the cross compiler was installed leaves CMAKE_CXX_FLAGS_RELEASE
# empty in the cache for good, and the release was then built without -O and said nothing.
# They repeat what CMake's Release type puts in the cache, so a cache that holds its flags and
# one that lost them build the same bytes (release.optimised_from_an_empty_cache checks).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-O3>)
add_compile_definitions($<$<COMPILE_LANGUAGE:CXX>:NDEBUG>)

set(RENT_DIST_DIR ${CMAKE_SOURCE_DIR}/dist)

# The copyright line is written once, in LICENSE: the version resources of the plug-in and of the
# settings check take it from there as LegalCopyright, and its holder as CompanyName.
set(RENT_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${RENT_LICENSE})
file(STRINGS ${RENT_LICENSE} RENT_COPYRIGHT REGEX "^Copyright \\(c\\) [0-9]+ .+" LIMIT_COUNT 1)
if(NOT RENT_COPYRIGHT)
  message(FATAL_ERROR "${RENT_LICENSE} has no line \"Copyright (c) YEAR HOLDER\"")
endif()
string(REGEX REPLACE "^Copyright \\(c\\) [0-9]+ " "" RENT_COPYRIGHT_HOLDER "${RENT_COPYRIGHT}")

# Import library for the host's decorated names, made from our own list of them.
set(RENT_HOST_DEF ${RENT_GENERATED_DIR}/ScriptHookRDR2.def)
rent_host_def(${RENT_HOST_DEF})
set(RENT_HOST_IMPLIB ${CMAKE_BINARY_DIR}/libScriptHookRDR2-imports.a)
add_custom_command(
  OUTPUT ${RENT_HOST_IMPLIB}
  COMMAND ${CMAKE_DLLTOOL} -d ${RENT_HOST_DEF} -l ${RENT_HOST_IMPLIB}
  DEPENDS ${RENT_HOST_DEF}
  COMMENT "Import library for ScriptHookRDR2.dll")
add_custom_target(host_imports DEPENDS ${RENT_HOST_IMPLIB})

# scriptMain, with the watcher's loop, is an object of its own: perf.idle_path and scripts/bench
# count the loop's instructions on it. It comes first, as in RENT_PORTABLE_SOURCES, so the DLL
# is laid out as ever.
add_library(rent_script_main OBJECT src/host/script_main.cpp)
set(RENT_PLUGIN_SOURCES ${RENT_PORTABLE_SOURCES} src/host/dll_main.windows.cpp)
list(REMOVE_ITEM RENT_PLUGIN_SOURCES ${CMAKE_SOURCE_DIR}/src/host/script_main.cpp)
add_library(RentPlugin SHARED $<TARGET_OBJECTS:rent_script_main> ${RENT_PLUGIN_SOURCES})
add_dependencies(RentPlugin host_imports)
foreach(target rent_script_main RentPlugin)
  target_include_directories(${target} PRIVATE src)
  target_compile_options(${target} PRIVATE ${RENT_PLUGIN_COMPILE_OPTIONS})
endforeach()
set_target_properties(RentPlugin PROPERTIES
  PREFIX "" SUFFIX ".asi" OUTPUT_NAME RentPlugin
  RUNTIME_OUTPUT_DIRECTORY ${RENT_DIST_DIR}
  ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_libraries(RentPlugin PRIVATE ${RENT_HOST_IMPLIB})
include(${CMAKE_SOURCE_DIR}/cmake/plugin_link_options.cmake)
target_link_options(RentPlugin PRIVATE ${RENT_PLUGIN_LINK_OPTIONS})

include(${CMAKE_SOURCE_DIR}/cmake/python_tests.cmake)
include(${CMAKE_SOURCE_DIR}/standin/standin.cmake)
include(${CMAKE_SOURCE_DIR}/standin/windows/standin_windows.cmake)
include(${CMAKE_SOURCE_DIR}/tests/wine/wine_tests.cmake)
include(${CMAKE_SOURCE_DIR}/tests/pe/pe_fixtures.cmake)
include(${CMAKE_SOURCE_DIR}/tools/config_check/config_check.cmake)
include(${CMAKE_SOURCE_DIR}/standin/simulation/simulation.cmake)
include(${CMAKE_SOURCE_DIR}/release/release.cmake)
include(${CMAKE_SOURCE_DIR}/tools/rentsim/rentsim_tests.cmake)

# The watcher's idle pass is one native call, one compare and one wait: the compiled loop must
# stay that short (counted on the disassembly, so no timing is involved).
find_program(RENT_OBJDUMP ${MINGW_PREFIX}-objdump REQUIRED)
add_test(NAME perf.idle_path
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/bench/idle_path.py ${RENT_OBJDUMP}
    $<TARGET_OBJECTS:rent_script_main> 9)
# scripts/bench counts the same object, which it finds named here.
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/rent_script_main.object
  CONTENT "$<TARGET_OBJECTS:rent_script_main>\n")

# Last: it copies the plug-in's final compile and link settings.
include(${CMAKE_SOURCE_DIR}/tools/verify/dollar_hashes.cmake)
