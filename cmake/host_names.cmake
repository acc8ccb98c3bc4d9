# The host's decorated names, written once in src/host/host_names.txt, and what the build makes
# from them in generated/ (cmake/generated.cmake): the header host/host_names.h and .def files
# (rent_host_def).

# RENT_HOST_FUNCTIONS: the six functions by the names script_host.h gives them, in the list's
# order; RENT_HOST_NAME_<function>: each one's decorated name; RENT_HOST_NAMES: all of those.
set(RENT_HOST_NAMES_FILE ${CMAKE_SOURCE_DIR}/src/host/host_names.txt)
rent_read_list(${RENT_HOST_NAMES_FILE} lines)
set(RENT_HOST_FUNCTIONS)
set(RENT_HOST_NAMES)
set(defines)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)[ \t]+(\\?[^ \t]+)$")
    message(FATAL_ERROR "${RENT_HOST_NAMES_FILE}: \"${line}\" is not \"function ?decorated\"")
  endif()
  list(APPEND RENT_HOST_FUNCTIONS ${CMAKE_MATCH_1})
  set(RENT_HOST_NAME_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  list(APPEND RENT_HOST_NAMES "${CMAKE_MATCH_2}")
  string(APPEND defines "#define RENT_HOST_NAME_${CMAKE_MATCH_1} \"${CMAKE_MATCH_2}\"\n")
endforeach()
list(TRANSFORM RENT_HOST_FUNCTIONS PREPEND RENT_HOST_NAME_ OUTPUT_VARIABLE macros)
list(JOIN macros ", " macros)
string(CONCAT header
  "// Made by the build from src/host/host_names.txt: change that list, not this file.\n"
  "#pragma once\n\n${defines}\n// All of them, in the list's order.\n"
  "#define RENT_HOST_NAMES ${macros}\n")
rent_generate(${RENT_GENERATED_DIR}/host/host_names.h "${header}")

# rent_host_def(FILE [ALIASED] [LINE FUNCTION TEXT] [EXPORTS NAME...]): a .def file for
# ScriptHookRDR2.dll that exports the six decorated names. ALIASED exports each from the function
# of the plain name (a stand-in's definitions); LINE writes TEXT in place of FUNCTION's line (a
# fixture that breaks it); EXPORTS adds names.
function(rent_host_def file)
  cmake_parse_arguments(PARSE_ARGV 1 arg "ALIASED" "" "LINE;EXPORTS")
  set(replaced "")
  if(arg_LINE)
    list(GET arg_LINE 0 replaced)
    list(GET arg_LINE 1 replacement)
  endif()
  set(content "; Made by the build from src/host/host_names.txt.\nLIBRARY ScriptHookRDR2.dll\n")
  string(APPEND content "EXPORTS\n")
  foreach(function IN LISTS RENT_HOST_FUNCTIONS)
    set(line "${RENT_HOST_NAME_${function}}")
    if(arg_ALIASED)
      string(APPEND line "=${function}")
    endif()
    if(function STREQUAL replaced)
      set(line "${replacement}")
    endif()
    string(APPEND content "    ${line}\n")
  endforeach()
  foreach(name IN LISTS arg_EXPORTS)
    string(APPEND content "    ${name}\n")
  endforeach()
  rent_generate(${file} "${content}")
endfunction()

# rent_host_names_test(): the test that holds the list to an independent mangler, clang's MSVC
# x64 target; skipped, saying why, without clang, unless RENT_REQUIRE_CLANG=1 (scripts/test).
# A second test runs the check where no clang++ can be found and requires that it fails when
# RENT_REQUIRE_CLANG=1 and skips when it is not set.
function(rent_host_names_test)
  set(check ${CMAKE_SOURCE_DIR}/tests/host_names/check-host-names)
  add_test(NAME host.decorated_names COMMAND ${check} ${RENT_HOST_NAMES})
  set_tests_properties(host.decorated_names PROPERTIES SKIP_RETURN_CODE 77)
  add_test(NAME host.decorated_names_without_clang
    COMMAND sh -c "env -i PATH=/nonexistent RENT_REQUIRE_CLANG=1 /bin/bash \"$0\" name; \
test $? -eq 1 && env -i PATH=/nonexistent /bin/bash \"$0\" name; test $? -eq 77" ${check})
endfunction()
