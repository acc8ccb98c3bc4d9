# The rent simulator's tests: rentsim runs this build's plug-in and runner under Wine. Each entry
# is NAME:TESTS, TESTS as `python3 -m unittest` takes them.
set(RENT_RENTSIM_TEST_ENVIRONMENT RENTSIM_RUNNER=$<TARGET_FILE:runner>)
set(RENT_RENTSIM_SUITES table:test_rentsim.KnownScenarioTest settings:test_rentsim.SettingsTest
  output:test_rentsim.OutputTest folders:test_rentsim.FolderNameTest
  build:test_rentsim.BuildTest errors:test_rentsim.ErrorTest
  output_failures:test_rentsim.OutputFailureTest)
rent_python_suites(rentsim tools/rentsim/tests "${RENT_RENTSIM_SUITES}"
  "${RENT_RENTSIM_TEST_ENVIRONMENT}")
