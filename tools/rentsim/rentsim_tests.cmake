# The rent simulator's tests: rentsim runs this build's plug-in and runner under Wine.
set(RENT_RENTSIM_TEST_ENVIRONMENT RENTSIM_RUNNER=$<TARGET_FILE:runner>)
foreach(suite table:KnownScenarioTest settings:SettingsTest output:OutputTest build:BuildTest
    errors:ErrorTest)
  string(REPLACE ":" ";" suite "${suite}")
  list(GET suite 0 name)
  list(GET suite 1 tests)
  rent_python_test(rentsim.${name} tools/rentsim/tests test_rentsim.${tests}
    ${RENT_RENTSIM_TEST_ENVIRONMENT})
endforeach()
