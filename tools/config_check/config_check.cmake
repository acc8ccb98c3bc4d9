# RentConfigCheck: the settings check players run beside the plug-in. Its logic is portable and
# built and tested natively too; only the console wait differs on Windows.
set(RENT_CONFIG_CHECK_DIR ${CMAKE_SOURCE_DIR}/tools/config_check)
include(${CMAKE_SOURCE_DIR}/tools/text_kit/text_kit.cmake)

# nlohmann/json is header-only. The cross build must not put the host's /usr/include, with its
# C library headers, on the include path: a directory of the build tree holds just a link to it.
find_path(RENT_NLOHMANN_JSON_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
  REQUIRED)
set(RENT_NLOHMANN_INCLUDE ${CMAKE_BINARY_DIR}/nlohmann-include)
file(MAKE_DIRECTORY ${RENT_NLOHMANN_INCLUDE})
file(CREATE_LINK ${RENT_NLOHMANN_JSON_DIR}/nlohmann ${RENT_NLOHMANN_INCLUDE}/nlohmann SYMBOLIC)

if(WIN32)
  set(RENT_CONFIG_CHECK_PLATFORM ${RENT_CONFIG_CHECK_DIR}/platform.windows.cpp)
else()
  # With the code pages' tables, which Windows has of its own.
  set(RENT_CONFIG_CHECK_PLATFORM ${RENT_CONFIG_CHECK_DIR}/platform.posix.cpp
    ${RENT_CONFIG_CHECK_DIR}/code_pages.cpp)
endif()
# What reads a settings file and reports on it; the fuzzer compiles these in too.
set(RENT_CONFIG_CHECK_SOURCES
  ${RENT_CONFIG_CHECK_DIR}/text.cpp
  ${RENT_CONFIG_CHECK_DIR}/unicode_forms.cpp
  ${RENT_CONFIG_CHECK_DIR}/line_model.cpp
  ${RENT_CONFIG_CHECK_DIR}/unit_words.cpp
  ${RENT_CONFIG_CHECK_DIR}/wording.cpp
  ${RENT_CONFIG_CHECK_DIR}/guess.cpp
  ${RENT_CONFIG_CHECK_DIR}/advice.cpp
  ${RENT_CONFIG_CHECK_DIR}/line_list.cpp
  ${RENT_CONFIG_CHECK_DIR}/read_file.cpp
  ${RENT_CONFIG_CHECK_DIR}/resaving.cpp
  ${RENT_CONFIG_CHECK_DIR}/report.cpp
  ${RENT_CONFIG_CHECK_DIR}/report_text.cpp
  ${RENT_CONFIG_CHECK_DIR}/report_json.cpp
  ${RENT_CONFIG_CHECK_DIR}/named_file.cpp
  ${RENT_CONFIG_CHECK_DIR}/platform.cpp
  ${RENT_CONFIG_CHECK_PLATFORM}
  ${RENT_TEXT_KIT_SOURCES}
  # The dollar texts exactly as the plug-in's notices show them.
  ${CMAKE_SOURCE_DIR}/src/rent/dollars.cpp)
add_library(config_check_lib STATIC ${RENT_CONFIG_CHECK_SOURCES} ${RENT_CONFIG_CHECK_DIR}/program.cpp)
target_compile_definitions(config_check_lib PRIVATE RENT_VERSION="${PROJECT_VERSION}")
target_include_directories(config_check_lib PUBLIC ${CMAKE_SOURCE_DIR}/src ${RENT_CONFIG_CHECK_DIR}
  ${RENT_TEXT_KIT_DIR})
target_include_directories(config_check_lib SYSTEM PRIVATE ${RENT_NLOHMANN_INCLUDE})
# GCC 12 at -O3 warns about "literal" + std::string that cannot overlap (its bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(config_check_lib PRIVATE -Wno-restrict)
endif()

add_executable(RentConfigCheck ${RENT_CONFIG_CHECK_DIR}/main.cpp)
target_link_libraries(RentConfigCheck PRIVATE config_check_lib)

if(WIN32)
  # Shipped in the zip beside the plug-in (its version resource: release/release.cmake), with the
  # same static runtime: players have no MinGW DLLs.
  set_target_properties(RentConfigCheck PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${RENT_DIST_DIR})
  # wmain: arguments arrive as wide text, whatever the ANSI code page.
  target_link_options(RentConfigCheck PRIVATE ${RENT_SHIPPED_LINK_OPTIONS} -municode)
endif()

if(WIN32)
  # The check under Wine: it agrees with the real plug-in on every tested settings file, and
  # never waits for Enter without a console.
  rent_python_test(config_check.wine.agreement tools/config_check/tests
    test_config_check_wine.AgreementTest CONFIG_CHECK_RUNNER=$<TARGET_FILE:test_runner>)
  rent_python_test(config_check.wine.console tools/config_check/tests
    test_config_check_wine.ConsoleTest CONFIG_CHECK_RUNNER=$<TARGET_FILE:test_runner>)
  # In a console of its own: it waits for Enter only when the report would vanish.
  rent_python_test(config_check.wine.own_console tools/config_check/tests
    test_config_check_console.OwnConsoleTest)
  # A file saved as "ANSI" under code pages other than 1252, shown as written.
  rent_python_test(config_check.wine.code_pages tools/config_check/tests
    test_config_check_code_pages.CodePageTest)
  # Folders and file names outside the ANSI code page, as players have them.
  rent_python_test(config_check.wine.folders tools/config_check/tests
    test_config_check_folders.FolderTest CONFIG_CHECK_RUNNER=$<TARGET_FILE:test_runner>)
endif()

# Names that lead to no readable file, and output that cannot be written: the same table on the
# native build and the Windows one under Wine (the WebAssembly build has no command line).
include(${CMAKE_SOURCE_DIR}/cmake/python_tests.cmake)
if(WIN32)
  rent_python_test(config_check.wine.names tools/config_check/tests test_config_check_names
    CONFIG_CHECK_PROGRAM=$<TARGET_FILE:RentConfigCheck> CONFIG_CHECK_WINE=1)
elseif(NOT EMSCRIPTEN)
  rent_python_test(config_check.names tools/config_check/tests test_config_check_names
    CONFIG_CHECK_PROGRAM=$<TARGET_FILE:RentConfigCheck>)
endif()
