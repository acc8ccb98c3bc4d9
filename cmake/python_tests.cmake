# Python suites: each one a CTest test that runs unittest on Linux, beside the programs (native,
# or Windows ones under Wine) the suite drives.
include_guard(GLOBAL)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# rent_python_test(NAME DIRECTORY TESTS [NAME=VALUE ...]): `python3 -m unittest -v TESTS` run in
# DIRECTORY of the source tree, with the environment variables given after it.
function(rent_python_test name directory tests)
  add_test(NAME ${name} COMMAND ${Python3_EXECUTABLE} -m unittest -v ${tests}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/${directory})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARGN}")
endfunction()

# rent_python_suites(PREFIX DIRECTORY SUITES ENVIRONMENT): a test PREFIX.NAME for each entry
# NAME:TESTS of the list SUITES, each with the list ENVIRONMENT of NAME=VALUE.
function(rent_python_suites prefix directory suites environment)
  foreach(suite ${suites})
    string(REPLACE ":" ";" suite "${suite}")
    list(GET suite 0 name)
    list(GET suite 1 tests)
    rent_python_test(${prefix}.${name} ${directory} ${tests} ${environment})
  endforeach()
endfunction()
