# The release players install: a version resource in the plug-in, and
# dist/RentPlugin-VERSION.zip with the plug-in, the settings check, the rent planner page, a
# sample rent_config.ini, the player README, the changelog and the licence. Plus the tests of the release.
enable_language(RC)

set(RENT_RELEASE_DIR ${CMAKE_SOURCE_DIR}/release)

# rent_version_resource(TARGET FILE_NAME FILE_TYPE DESCRIPTION): the version resource of a
# program players get, from the one template.
function(rent_version_resource target file_name file_type description)
  set(RENT_RC_NAME ${target})
  set(RENT_RC_FILE_NAME ${file_name})
  set(RENT_RC_FILE_TYPE ${file_type})
  set(RENT_RC_DESCRIPTION ${description})
  configure_file(${RENT_RELEASE_DIR}/version.rc.in ${CMAKE_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/${target}.rc)
endfunction()

# The version is set once, in project(); the resources and the README take it from there.
rent_version_resource(RentPlugin RentPlugin.asi VFT_DLL
  "RentPlugin: daily rent, debt and a bounty for unpaid rent")
rent_version_resource(RentConfigCheck RentConfigCheck.exe VFT_APP
  "RentConfigCheck: how RentPlugin reads rent_config.ini")
configure_file(${RENT_RELEASE_DIR}/RentPlugin-README.txt.in
  ${CMAKE_BINARY_DIR}/RentPlugin-README.txt @ONLY)

# Players extract the zip into the game's folder, beside other plug-ins' files: every text
# carries the plug-in's name, so it replaces no one else's, and none is named rent_config.ini,
# so an update replaces no player's settings.
set(RENT_ZIP_NAME RentPlugin-${PROJECT_VERSION}.zip)
set(RENT_ZIP ${RENT_DIST_DIR}/${RENT_ZIP_NAME})
set(RENT_ZIP_TEXTS
  # Not rent_config.ini: extracting an update must never replace the player's settings.
  RentPlugin-sample-rent_config.ini=${RENT_RELEASE_DIR}/rent_config.ini
  RentPlugin-README.txt=${CMAKE_BINARY_DIR}/RentPlugin-README.txt
  RentPlugin-CHANGELOG.txt=${CMAKE_SOURCE_DIR}/CHANGELOG.md
  RentPlugin-LICENSE.txt=${RENT_LICENSE})
set(RENT_ZIP_MEMBERS
  RentPlugin.asi=$<TARGET_FILE:RentPlugin>
  # The settings check players run in the game's folder (tools/config_check).
  RentConfigCheck.exe=$<TARGET_FILE:RentConfigCheck>)
# The rent planner page, which the wasm tree builds into dist/ (tools/planner): the preset names
# it, so that tree is built first (scripts/demo and scripts/test do). Empty: a zip without it.
# This tree has no rule for the page and must not claim one, or its clean would delete what the
# other tree built. So the zip does not name the page among its inputs, where ninja would stop
# at a missing one with "no known rule to make it": package.py lists it in the zip's depfile,
# which packs the zip again when the page changes, and says in one sentence which step was
# missed when it is not there.
set(RENT_PLANNER_PAGE "" CACHE FILEPATH "The rent planner page the release zip carries")
if(RENT_PLANNER_PAGE)
  set(RENT_PAGE_STEP "build the wasm preset first (npm ci --prefix tools/planner, cmake --preset \
wasm, cmake --build --preset wasm), as scripts/demo does")
  list(APPEND RENT_ZIP_MEMBERS --built-elsewhere ${RENT_PAGE_STEP}
    RentPlanner.html=${RENT_PLANNER_PAGE})
  if(NOT EXISTS ${RENT_PLANNER_PAGE})
    message(WARNING "${RENT_PLANNER_PAGE} is not built yet: the release zip carries it, so "
      "${RENT_PAGE_STEP}")
  endif()
endif()
set(RENT_ZIP_TEXT_SOURCES)
foreach(text ${RENT_ZIP_TEXTS})
  list(APPEND RENT_ZIP_MEMBERS --text ${text})
  string(REGEX REPLACE "^[^=]*=" "" source ${text})
  list(APPEND RENT_ZIP_TEXT_SOURCES ${source})
endforeach()
# The members are dated by SOURCE_DATE_EPOCH, else by HEAD's commit (release/package.py). Git
# appends to HEAD's log on every commit, checkout or reset: depending on it packs the zip again
# when HEAD moves. A change of SOURCE_DATE_EPOCH alone does not: set it before the build.
execute_process(
  COMMAND git -C ${CMAKE_SOURCE_DIR} rev-parse --path-format=absolute --git-path logs/HEAD
  OUTPUT_VARIABLE RENT_HEAD_LOG OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT RENT_HEAD_LOG OR NOT EXISTS "${RENT_HEAD_LOG}")
  set(RENT_HEAD_LOG)
endif()
set(RENT_ZIP_DEPFILE ${CMAKE_BINARY_DIR}/${RENT_ZIP_NAME}.d)
add_custom_command(
  OUTPUT ${RENT_ZIP}
  COMMAND ${Python3_EXECUTABLE} ${RENT_RELEASE_DIR}/package.py ${RENT_ZIP}
    --date-from-git ${CMAKE_SOURCE_DIR} --depfile ${RENT_ZIP_DEPFILE} ${RENT_ZIP_MEMBERS}
  DEPENDS RentPlugin RentConfigCheck ${RENT_RELEASE_DIR}/package.py ${RENT_ZIP_TEXT_SOURCES}
    ${RENT_HEAD_LOG}
  DEPFILE ${RENT_ZIP_DEPFILE}
  COMMENT "Release archive dist/${RENT_ZIP_NAME}"
  VERBATIM)
add_custom_target(release_zip ALL DEPENDS ${RENT_ZIP})

# The release, tested with this build's plug-in and runner under Wine.
set(RENT_RELEASE_TEST_ENVIRONMENT
  RENTSIM_RUNNER=$<TARGET_FILE:runner> RENT_VERSION=${PROJECT_VERSION}
  RENT_PLANNER_PAGE=${RENT_PLANNER_PAGE})
rent_python_test(release.zip release/tests test_release.ZipTest ${RENT_RELEASE_TEST_ENVIRONMENT})
rent_python_test(release.zip_date release/tests test_release.ZipDateTest
  ${RENT_RELEASE_TEST_ENVIRONMENT})
rent_python_test(release.sample_config release/tests test_release.SampleConfigTest
  ${RENT_RELEASE_TEST_ENVIRONMENT})
rent_python_test(release.reproducible_build release/tests test_release.ReproducibleBuildTest
  ${RENT_RELEASE_TEST_ENVIRONMENT})
rent_python_test(release.page_not_built release/tests test_release.PageNotBuiltTest
  ${RENT_RELEASE_TEST_ENVIRONMENT})
rent_python_test(release.optimised_from_an_empty_cache release/tests test_release.OptimisationTest
  ${RENT_RELEASE_TEST_ENVIRONMENT})
