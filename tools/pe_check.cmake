# pe_check: what the release DLL must be before it ships (tools/pe_check_lib.h), checked on
# dist/RentPlugin.asi, and proven on small DLLs that each break one of its rules.
add_library(pe_check_lib STATIC tools/pe_check_lib.cpp)
# The DLLs every supported Windows has, from the list the release test reads too.
rent_read_list(${CMAKE_SOURCE_DIR}/release/windows_dlls.txt windows_dlls)
string(TOLOWER "${windows_dlls}" windows_dlls)
list(JOIN windows_dlls "\", \"" windows_dlls)
string(CONCAT header "// Made by the build from release/windows_dlls.txt.\n"
  "#define RENT_WINDOWS_DLLS \"${windows_dlls}\"\n")
rent_generate(${RENT_GENERATED_DIR}/windows_dlls.h "${header}")
target_include_directories(pe_check_lib PUBLIC ${CMAKE_SOURCE_DIR}/tools)

add_executable(pe_check tools/pe_check.cpp)
target_link_libraries(pe_check PRIVATE pe_check_lib)

set(RENT_RELEASE_DLL ${CMAKE_SOURCE_DIR}/dist/RentPlugin.asi)
# Fails with "cannot open the file" until the Windows build has written the DLL.
add_test(NAME pe.release_dll COMMAND pe_check ${RENT_RELEASE_DLL})

# The faulty DLLs are targets of the windows-release tree (tests/pe/pe_fixtures.cmake), built
# there by the compiler that builds the plug-in; scripts/test builds that tree first. The presets
# say where that tree is.
set(RENT_WINDOWS_BUILD_DIR "" CACHE PATH
  "The windows-release build tree, whose pe-fixtures/ the PE check's tests read")
if(NOT RENT_WINDOWS_BUILD_DIR)
  message(FATAL_ERROR "RENT_WINDOWS_BUILD_DIR is not set: configure with a preset (native, "
    "verify), or set it to the windows-release build tree")
endif()
set(RENT_PE_FIXTURE_DIR ${RENT_WINDOWS_BUILD_DIR}/pe-fixtures)

add_executable(pe_check_tests tests/pe/pe_check_test.cpp)
target_link_libraries(pe_check_tests PRIVATE pe_check_lib GTest::gtest_main)
target_compile_definitions(pe_check_tests PRIVATE
  RENT_RELEASE_DLL="${RENT_RELEASE_DLL}" RENT_PE_FIXTURE_DIR="${RENT_PE_FIXTURE_DIR}"
  RENT_STANDIN_HOST="${RENT_WINDOWS_BUILD_DIR}/wine/ScriptHookRDR2.dll")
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
rent_pe_tool_test(broken_rule 1 ${RENT_PE_FIXTURE_DIR}/exports.dll)

# The stand-in host the Wine tests run the plug-in with must export everything the plug-in
# imports from the host: Wine would bind a stub for a missing name and the tests pass all the
# same. One that lacks nativePush64 shows the check fails.
set(RENT_STANDIN_HOST ${RENT_WINDOWS_BUILD_DIR}/wine/ScriptHookRDR2.dll)
add_test(NAME pe.tool.standin_host
  COMMAND pe_check ${RENT_RELEASE_DLL} --host ${RENT_STANDIN_HOST})
add_test(NAME pe.tool.standin_without_a_name
  COMMAND sh -c "\"$0\" \"$1\" --host \"$2\"; test $? -eq 1" $<TARGET_FILE:pe_check>
    ${RENT_RELEASE_DLL} ${RENT_PE_FIXTURE_DIR}/standin_without_push.dll)
