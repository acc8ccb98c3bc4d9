# The PE check's fixtures, built in the Windows tree by its own compiler: tests/pe/fixture_plugin.cpp
# linked as the release DLL is, and in variants that each break one rule pe_check holds the DLL
# to. The native tree's pe_check_tests (tools/pe_check.cmake) read them from pe-fixtures/.
set(RENT_PE_FIXTURE_DIR ${CMAKE_BINARY_DIR}/pe-fixtures)

# An import library for ScriptHookRDR2.dll made from `def`, as target pe_implib_NAME.
function(rent_pe_implib name def)
  set(implib ${CMAKE_BINARY_DIR}/pe-implibs/lib${name}.a)
  add_custom_command(
    OUTPUT ${implib}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/pe-implibs
    COMMAND ${CMAKE_DLLTOOL} -d ${def} -l ${implib}
    DEPENDS ${def}
    VERBATIM)
  add_custom_target(pe_implib_${name} DEPENDS ${implib})
endfunction()

# rent_pe_fixture(FILE [EXECUTABLE] [EXCEPTIONS] [IMPLIB name] [DEFINE macro] [LINK options...]):
# pe-fixtures/FILE. LINK replaces the release DLL's link options; EXCEPTIONS drops the plug-in's
# compile options, for a variant that throws.
function(rent_pe_fixture file)
  cmake_parse_arguments(PARSE_ARGV 1 arg "EXECUTABLE;EXCEPTIONS" "IMPLIB;DEFINE" "LINK")
  if(NOT arg_IMPLIB)
    set(arg_IMPLIB host)
  endif()
  if(NOT DEFINED arg_LINK)
    set(arg_LINK ${RENT_PLUGIN_LINK_OPTIONS})
  endif()
  get_filename_component(name ${file} NAME_WE)
  get_filename_component(suffix ${file} EXT)
  set(target pe_fixture_${name})
  if(arg_EXECUTABLE)
    add_executable(${target} ${CMAKE_SOURCE_DIR}/tests/pe/fixture_plugin.cpp)
  else()
    add_library(${target} SHARED ${CMAKE_SOURCE_DIR}/tests/pe/fixture_plugin.cpp)
  endif()
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${name} SUFFIX ${suffix}
    RUNTIME_OUTPUT_DIRECTORY ${RENT_PE_FIXTURE_DIR}
    ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/pe-implibs/own)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  if(arg_DEFINE)
    target_compile_definitions(${target} PRIVATE PE_FIXTURE_${arg_DEFINE})
  endif()
  if(NOT arg_EXCEPTIONS)
    target_compile_options(${target} PRIVATE ${RENT_PLUGIN_COMPILE_OPTIONS})
  endif()
  target_link_libraries(${target} PRIVATE ${CMAKE_BINARY_DIR}/pe-implibs/lib${arg_IMPLIB}.a)
  target_link_options(${target} PRIVATE ${arg_LINK})
  add_dependencies(${target} pe_implib_${arg_IMPLIB})
endfunction()

rent_pe_implib(host ${RENT_HOST_DEF})
# The host's exports with scriptWait reachable only by ordinal: an import library made from this
# binds it by number, which breaks as soon as the host reorders its exports.
rent_host_def(${RENT_PE_FIXTURE_DIR}-defs/wait_by_ordinal.def
  LINE scriptWait "${RENT_HOST_NAME_scriptWait} @6 NONAME")
rent_pe_implib(wait_by_ordinal ${RENT_PE_FIXTURE_DIR}-defs/wait_by_ordinal.def)
# The host's exports with scriptWait decorated for an int parameter: a name the host does not
# export, so the plug-in would fail to load.
rent_host_def(${RENT_PE_FIXTURE_DIR}-defs/wrong_wait_name.def LINE scriptWait "?scriptWait@@YAXH@Z")
rent_pe_implib(wrong_wait_name ${RENT_PE_FIXTURE_DIR}-defs/wrong_wait_name.def)

# tests/pe/pe_check_test.cpp expects each of these to break exactly one rule, or none.
rent_pe_fixture(shipping.dll)
rent_pe_fixture(not_a_dll.exe EXECUTABLE DEFINE EXE)
rent_pe_fixture(dynamic_runtime.dll EXCEPTIONS DEFINE RUNTIME LINK -Wl,--exclude-all-symbols -s)
rent_pe_fixture(wrong_wait_name.dll IMPLIB wrong_wait_name DEFINE WRONG_WAIT)
rent_pe_fixture(wait_by_ordinal.dll IMPLIB wait_by_ordinal)
rent_pe_fixture(no_push.dll DEFINE NO_PUSH)
rent_pe_fixture(exports.dll DEFINE EXPORT)
rent_pe_fixture(no_dynamic_base.dll LINK ${RENT_PLUGIN_LINK_OPTIONS} -Wl,--disable-dynamicbase)
rent_pe_fixture(no_high_entropy_va.dll
  LINK ${RENT_PLUGIN_LINK_OPTIONS} -Wl,--disable-high-entropy-va)
rent_pe_fixture(no_nx_compat.dll LINK ${RENT_PLUGIN_LINK_OPTIONS} -Wl,--disable-nxcompat)

# A stand-in host (standin/windows/standin_host.cpp) that does not export nativePush64: Wine would
# load the plug-in with it all the same, binding a stub, so only the PE check's --host shows it.
rent_host_def(${RENT_PE_FIXTURE_DIR}-defs/standin_without_push.def ALIASED
  LINE nativePush64 "; nativePush64 left out" EXPORTS standinBind)
add_library(pe_fixture_standin_without_push SHARED ${CMAKE_SOURCE_DIR}/standin/windows/standin_host.cpp
  ${RENT_PE_FIXTURE_DIR}-defs/standin_without_push.def)
set_target_properties(pe_fixture_standin_without_push PROPERTIES
  PREFIX "" OUTPUT_NAME standin_without_push
  RUNTIME_OUTPUT_DIRECTORY ${RENT_PE_FIXTURE_DIR}
  ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/pe-implibs/own)
target_link_options(pe_fixture_standin_without_push PRIVATE ${RENT_WINE_TOOL_OPTIONS})
