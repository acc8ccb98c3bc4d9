# The plug-in's portable code as a library, built as the DLL is, for every build that links it
# to a host other than the game's. The native host still ends a suspended script by throwing
# from its scriptWait: the plug-in's frames carry unwind tables (the x86-64 default), so the
# throw passes through them.
add_library(rent_core STATIC ${RENT_PORTABLE_SOURCES})
target_include_directories(rent_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(rent_core PRIVATE ${RENT_PLUGIN_COMPILE_OPTIONS})
