# silva_library(<target> [EXCLUDE <subfolder>...] [ALONE <source>...] [DEPS <targets>...])
# Builds every .cpp below the calling folder into one static library, except
# the named subfolders (which are libraries of their own). Sources are globbed
# so that adding a file needs no edit here. ALONE names sources (relative to
# the folder) that keep an object file of their own in a unity build.
function(silva_library target)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;ALONE;DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${ex}/")
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    silva_unity(${target})
    # A unity chunk is linked whole, so a file whose global object acts when it
    # is constructed (gPakInterface publishing itself) must stay alone: only
    # the programs that name it may get it.
    foreach(src IN LISTS ARG_ALONE)
      set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${src} TARGET_DIRECTORY ${target}
                                  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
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
  if(relpath MATCHES "^playthrough(/|$)")
    # The play-through tests run the whole game's content: the top library.
    set(${out} silva_minigames PARENT_SCOPE)
  elseif(relpath MATCHES "^layout(/|$)")
    # The layout check reads the source tree as text and links no library.
    set(${out} "" PARENT_SCOPE)
  else()
    string(REGEX MATCH "^[^/]+" top "${relpath}")
    set(${out} silva_${top} PARENT_SCOPE)
  endif()
endfunction()

# silva_unity(<program>)
# Unity (jumbo) build of a program: its sources compile together in chunks of at
# most SILVA_UNITY_CHUNK files of one folder, so the headers they share are
# parsed and their inline code compiled once per chunk, not once per file.
# Chunks never span folders: a file can only clash (two helpers of one name in
# unnamed namespaces) with a neighbour in its own folder, and a file added to
# one folder changes no other folder's chunks.
option(SILVA_UNITY "Compile each folder's sources together in chunks" ON)
set(SILVA_UNITY_CHUNK 8 CACHE STRING "Most sources of one folder in one unity chunk")
function(silva_unity target)
  if(NOT SILVA_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(dirs "")
  foreach(src IN LISTS sources)
    get_filename_component(dir ${src} DIRECTORY)
    list(APPEND dirs ${dir})
    list(APPEND "files_${dir}" ${src})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(dir IN LISTS dirs)
    # Balanced chunks: n files in ceil(n / chunk) groups of nearly equal size.
    list(LENGTH "files_${dir}" n)
    math(EXPR groups "(${n} + ${SILVA_UNITY_CHUNK} - 1) / ${SILVA_UNITY_CHUNK}")
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    string(MAKE_C_IDENTIFIER "${rel}" group)
    set(i 0)
    foreach(src IN LISTS "files_${dir}")
      math(EXPR chunk "${i} * ${groups} / ${n}")
      set_source_files_properties(${src} TARGET_DIRECTORY ${target}
                                  PROPERTIES UNITY_GROUP "${group}_${chunk}")
      math(EXPR i "${i} + 1")
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # GCC takes an included source for a header and warns about classes holding
  # types of its unnamed namespace, which is fine in a source of its own.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()
