# silva_library(<target> [EXCLUDE <subfolder>...] [DEPS <targets>...])
# Builds every .cpp below the calling folder into one static library, except
# the named subfolders (which are libraries of their own). Sources are globbed
# so that adding a file needs no edit here.
function(silva_library target)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${ex}/")
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Reads an optional link.txt (one target per line) beside a test, fuzz or
# benchmark folder, for the few that need a library above their own.
function(silva_extra_links dir out)
  set(libs "")
  if(EXISTS ${dir}/link.txt)
    file(STRINGS ${dir}/link.txt lines)
    foreach(l IN LISTS lines)
      string(STRIP "${l}" l)
      if(l AND NOT l MATCHES "^#")
        list(APPEND libs ${l})
      endif()
    endforeach()
  endif()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

# The library that a source folder (first path components) builds.
function(silva_library_for_path relpath out)
  if(relpath MATCHES "^app/main(/|$)")
    set(${out} silva_minigames PARENT_SCOPE)
  elseif(relpath MATCHES "^layout(/|$)")
    # The layout check reads the source tree as text and links no library.
    set(${out} "" PARENT_SCOPE)
  else()
    string(REGEX MATCH "^[^/]+" top "${relpath}")
    set(${out} silva_${top} PARENT_SCOPE)
  endif()
endfunction()
