# Files the build makes from lists kept in the sources, in generated/ of the build tree, which
# every target has on its include path.
set(RENT_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
include_directories(${RENT_GENERATED_DIR})

# rent_read_list(FILE VAR): the lines of FILE, stripped, without blank lines and comments ('#').
# A change of FILE configures the tree again.
function(rent_read_list file var)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(STRINGS ${file} lines)
  set(result)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line AND NOT line MATCHES "^#")
      list(APPEND result "${line}")
    endif()
  endforeach()
  set(${var} ${result} PARENT_SCOPE)
endfunction()

# rent_generate(FILE CONTENT): writes FILE, but only when CONTENT differs from what it holds, so
# that a configure rebuilds nothing that did not change.
function(rent_generate file content)
  file(WRITE ${file}.new "${content}")
  configure_file(${file}.new ${file} COPYONLY)
endfunction()
