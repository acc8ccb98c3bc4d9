# The rent simulator's tests: rentsim runs this build's plug-in and runner under Wine. Each entry
# is NAME:TESTS, TESTS as `python3 -m unittest` takes them.
set(RENT_RENTSIM_TEST_ENVIRONMENT RENTSIM_RUNNER=$<TARGET_FILE:runner>)
foreach(suite table:test_rentsim.KnownScenarioTest settings:test_rentsim.SettingsTest
    output:test_rentsim.OutputTest folders:test_rentsim.FolderNameTest
    build:test_rentsim.BuildTest errors:test_rentsim.ErrorTest
    output_failures:test_rentsim.OutputFailureTest)
  string(REPLACE ":" ";" suite "${suite}")
  list(GET suite 0 name)
  list(GET suite 1 tests)
  rent_python_test(rentsim.${name} tools/rentsim/tests ${tests} ${RENT_RENTSIM_TEST_ENVIRONMENT})
endforeach()
