# formatDollars against glibc's printf (tools/verify): every build tests a fixed sample;
# scripts/verify goes through all 2^32 amounts, natively and under Wine.
set(RENT_VERIFY_DIR ${CMAKE_SOURCE_DIR}/tools/verify)

if(WIN32)
  return()
endif()

find_package(Threads REQUIRED)

# Nothing of the plug-in's code is linked into the oracle.
add_library(printf_oracle STATIC ${RENT_VERIFY_DIR}/printf_oracle.cpp)

add_executable(dollars_verify ${RENT_VERIFY_DIR}/dollars_verify.cpp ${RENT_VERIFY_DIR}/sweep.cpp)
target_include_directories(dollars_verify PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
target_link_libraries(dollars_verify PRIVATE rent_core printf_oracle Threads::Threads)

add_test(NAME verify.oracle_table COMMAND dollars_verify table)
add_test(NAME verify.dollars_sample COMMAND dollars_verify sample)
