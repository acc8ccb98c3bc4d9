# Native (Linux) build: the plug-in's portable code against a test double of the host.
option(RENT_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" ON)
if(RENT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

find_package(GTest REQUIRED)
include(GoogleTest)

add_library(rent_core STATIC ${RENT_PORTABLE_SOURCES})
target_include_directories(rent_core PUBLIC ${CMAKE_SOURCE_DIR}/src)

add_library(host_double STATIC tests/support/host_double.cpp)
target_include_directories(host_double PUBLIC ${CMAKE_SOURCE_DIR}/tests/support)
target_link_libraries(host_double PUBLIC rent_core GTest::gtest)

file(GLOB RENT_NATIVE_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/native/*.cpp)
add_executable(native_tests ${RENT_NATIVE_TESTS})
target_link_libraries(native_tests PRIVATE host_double GTest::gtest_main)
gtest_discover_tests(native_tests DISCOVERY_MODE PRE_TEST)

# The code keeps the repository's format.
find_program(RENT_CLANG_FORMAT clang-format)
if(RENT_CLANG_FORMAT)
  file(GLOB_RECURSE RENT_FORMATTED_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h
    ${CMAKE_SOURCE_DIR}/tests/*.cpp ${CMAKE_SOURCE_DIR}/tests/*.h
    ${CMAKE_SOURCE_DIR}/tools/*.cpp ${CMAKE_SOURCE_DIR}/tools/*.h)
  add_test(NAME format COMMAND ${RENT_CLANG_FORMAT} --dry-run -Werror ${RENT_FORMATTED_SOURCES})
endif()
include(${CMAKE_SOURCE_DIR}/cmake/fuzz.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/pe_check.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/verify.cmake)
