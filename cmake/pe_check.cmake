# pe_check: what the release DLL must be before it ships (tools/pe_check_lib.h), checked on
# dist/RentPlugin.asi, and proven on small DLLs that each break one of its rules.
add_library(pe_check_lib STATIC tools/pe_check_lib.cpp)
target_include_directories(pe_check_lib PUBLIC ${CMAKE_SOURCE_DIR}/tools)

add_executable(pe_check tools/pe_check.cpp)
target_link_libraries(pe_check PRIVATE pe_check_lib)

set(RENT_RELEASE_DLL ${CMAKE_SOURCE_DIR}/dist/RentPlugin.asi)
# Fails with "cannot open the file" until the Windows build has written the DLL.
add_test(NAME pe.release_dll COMMAND pe_check ${RENT_RELEASE_DLL})

# The faulty DLLs come from the cross compiler the Windows build uses.
find_program(RENT_PE_MINGW_CXX x86_64-w64-mingw32-g++-win32)
find_program(RENT_PE_DLLTOOL x86_64-w64-mingw32-dlltool)
set(RENT_PE_FIXTURE_DIR ${CMAKE_BINARY_DIR}/pe-fixtures)
set(RENT_PE_FIXTURES)

# An import library for ScriptHookRDR2.dll made from `def`.
function(rent_pe_implib name def)
  add_custom_command(
    OUTPUT ${RENT_PE_FIXTURE_DIR}/lib${name}.a
    COMMAND ${CMAKE_COMMAND} -E make_directory ${RENT_PE_FIXTURE_DIR}
    COMMAND ${RENT_PE_DLLTOOL} -d ${def} -l ${RENT_PE_FIXTURE_DIR}/lib${name}.a
    DEPENDS ${def}
    VERBATIM)
endfunction()

# The linker options of the release DLL; fixtures add to them.
include(${CMAKE_SOURCE_DIR}/cmake/plugin_link_options.cmake)

# rent_pe_fixture(FILE [IMPLIB name] [DEFINES ...] [LINK ...]): tests/pe/fixture_plugin.cpp
# built into pe-fixtures/FILE. LINK replaces -shared and the release linker options.
function(rent_pe_fixture file)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "IMPLIB" "DEFINES;LINK")
  if(NOT arg_IMPLIB)
    set(arg_IMPLIB host)
  endif()
  if(NOT DEFINED arg_LINK)
    set(arg_LINK -shared ${RENT_PLUGIN_LINK_OPTIONS})
  endif()
  list(TRANSFORM arg_DEFINES PREPEND -DPE_FIXTURE_)
  set(source ${CMAKE_SOURCE_DIR}/tests/pe/fixture_plugin.cpp)
  set(implib ${RENT_PE_FIXTURE_DIR}/lib${arg_IMPLIB}.a)
  add_custom_command(
    OUTPUT ${RENT_PE_FIXTURE_DIR}/${file}
    COMMAND ${RENT_PE_MINGW_CXX} -std=c++20 -Wall -Wextra -Werror -O1 ${arg_DEFINES}
      -I${CMAKE_SOURCE_DIR}/src -o ${RENT_PE_FIXTURE_DIR}/${file} ${source} ${implib} ${arg_LINK}
    DEPENDS ${source} ${CMAKE_SOURCE_DIR}/src/host/script_host.h ${implib}
    COMMENT "PE fixture ${file}"
    VERBATIM)
  set(RENT_PE_FIXTURES ${RENT_PE_FIXTURES} ${RENT_PE_FIXTURE_DIR}/${file} PARENT_SCOPE)
endfunction()

if(RENT_PE_MINGW_CXX AND RENT_PE_DLLTOOL)
  rent_pe_implib(host ${CMAKE_SOURCE_DIR}/src/host/ScriptHookRDR2.def)
  rent_pe_implib(wait_by_ordinal ${CMAKE_SOURCE_DIR}/tests/pe/wait_by_ordinal.def)
  rent_pe_implib(wrong_wait_name ${CMAKE_SOURCE_DIR}/tests/pe/wrong_wait_name.def)

  # tests/pe/pe_check_test.cpp expects each of these to break exactly one rule, or none.
  rent_pe_fixture(shipping.dll)
  rent_pe_fixture(not_a_dll.exe DEFINES EXE LINK ${RENT_PLUGIN_LINK_OPTIONS})
  rent_pe_fixture(dynamic_runtime.dll DEFINES RUNTIME LINK -shared -Wl,--exclude-all-symbols -s)
  rent_pe_fixture(wrong_wait_name.dll IMPLIB wrong_wait_name DEFINES WRONG_WAIT)
  rent_pe_fixture(wait_by_ordinal.dll IMPLIB wait_by_ordinal)
  rent_pe_fixture(no_push.dll DEFINES NO_PUSH)
  rent_pe_fixture(exports.dll DEFINES EXPORT)
  rent_pe_fixture(no_dynamic_base.dll
    LINK -shared ${RENT_PLUGIN_LINK_OPTIONS} -Wl,--disable-dynamicbase)
  rent_pe_fixture(no_high_entropy_va.dll
    LINK -shared ${RENT_PLUGIN_LINK_OPTIONS} -Wl,--disable-high-entropy-va)
  rent_pe_fixture(no_nx_compat.dll
    LINK -shared ${RENT_PLUGIN_LINK_OPTIONS} -Wl,--disable-nxcompat)
  add_custom_target(pe_fixtures ALL DEPENDS ${RENT_PE_FIXTURES})
  set(RENT_PE_FIXTURE_PATH ${RENT_PE_FIXTURE_DIR})
else()
  message(STATUS "x86_64-w64-mingw32-g++-win32 not found: pe_check's fixture tests are skipped")
  set(RENT_PE_FIXTURE_PATH "")
endif()

add_executable(pe_check_tests tests/pe/pe_check_test.cpp)
target_link_libraries(pe_check_tests PRIVATE pe_check_lib GTest::gtest_main)
target_compile_definitions(pe_check_tests PRIVATE
  RENT_RELEASE_DLL="${RENT_RELEASE_DLL}" RENT_PE_FIXTURE_DIR="${RENT_PE_FIXTURE_PATH}")
if(TARGET pe_fixtures)
  add_dependencies(pe_check_tests pe_fixtures)
endif()
gtest_discover_tests(pe_check_tests TEST_PREFIX pe. DISCOVERY_MODE PRE_TEST)

# The tool's exit status: 1 for a DLL that breaks a rule, 2 for a file it cannot read as PE.
# ASan also exits 1, so a sanitizer report fails the test by its text.
function(rent_pe_tool_test name status file)
  add_test(NAME pe.tool.${name}
    COMMAND sh -c "\"$0\" \"$1\"; test $? -eq ${status}" $<TARGET_FILE:pe_check> ${file})
  set_tests_properties(pe.tool.${name} PROPERTIES FAIL_REGULAR_EXPRESSION "Sanitizer|runtime error")
endfunction()
rent_pe_tool_test(missing_file 2 ${RENT_PE_FIXTURE_DIR}/missing.dll)
rent_pe_tool_test(not_pe 2 ${CMAKE_SOURCE_DIR}/tests/pe/fixture_plugin.cpp)
if(TARGET pe_fixtures)
  rent_pe_tool_test(broken_rule 1 ${RENT_PE_FIXTURE_DIR}/exports.dll)
endif()
