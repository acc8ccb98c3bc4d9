# The rent simulator's tests: rentsim runs this build's plug-in and runner under Wine.
foreach(suite KnownScenarioTest:table SettingsTest:settings OutputTest:output BuildTest:build
    ErrorTest:errors)
  string(REPLACE ":" ";" suite "${suite}")
  list(GET suite 0 tests)
  list(GET suite 1 name)
  add_test(NAME rentsim.${name}
    COMMAND ${Python3_EXECUTABLE} -m unittest -v test_rentsim.${tests}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tools/rentsim/tests)
  set_tests_properties(rentsim.${name} PROPERTIES ENVIRONMENT RENTSIM_RUNNER=$<TARGET_FILE:runner>)
endforeach()
