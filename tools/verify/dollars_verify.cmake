# formatDollars against glibc's printf, natively: dollars_verify checks the oracle against the
# money table and the plug-in's dollar texts on a fixed sample in every build, and over all 2^32
# amounts in scripts/verify; its sample hashes are what the Windows build's hasher must give
# (tools/verify/dollar_hashes.cmake).
find_package(Threads REQUIRED)

# Nothing of the plug-in's code is linked into the oracle.
add_library(printf_oracle STATIC ${CMAKE_SOURCE_DIR}/tools/verify/printf_oracle.cpp)

add_executable(dollars_verify
  ${CMAKE_SOURCE_DIR}/tools/verify/dollars_verify.cpp ${CMAKE_SOURCE_DIR}/tools/verify/sweep.cpp)
target_include_directories(dollars_verify PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
target_link_libraries(dollars_verify PRIVATE rent_core printf_oracle Threads::Threads)

add_test(NAME verify.oracle_table COMMAND dollars_verify table)
add_test(NAME verify.dollars_sample COMMAND dollars_verify sample)
