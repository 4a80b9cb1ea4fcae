# The source tree has three layers: the machine (pc98, msdos), the program
# (app, convert, settings, screen, input, system) and the host. Each library
# sees only the include roots of its own layer and the layers below it, so an
# include that points upwards does not build. The roots are folders of links
# made at configure time, one per layer.

set(KXCV_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)
set(KXCV_LAYER_machine pc98 msdos)
set(KXCV_LAYER_program app convert settings screen input system)
set(KXCV_LAYER_host host)

foreach(layer machine program host)
  file(MAKE_DIRECTORY ${KXCV_INCLUDE_ROOT}/${layer})
  foreach(folder IN LISTS KXCV_LAYER_${layer})
    if(EXISTS ${CMAKE_SOURCE_DIR}/src/${folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder}
           ${KXCV_INCLUDE_ROOT}/${layer}/${folder} SYMBOLIC)
    endif()
  endforeach()
endforeach()

function(kxcv_layer_roots layer out)
  if(layer STREQUAL "machine")
    set(${out} ${KXCV_INCLUDE_ROOT}/machine PARENT_SCOPE)
  elseif(layer STREQUAL "program")
    set(${out} ${KXCV_INCLUDE_ROOT}/machine ${KXCV_INCLUDE_ROOT}/program PARENT_SCOPE)
  else()
    set(${out} ${KXCV_INCLUDE_ROOT}/machine ${KXCV_INCLUDE_ROOT}/program
        ${KXCV_INCLUDE_ROOT}/host PARENT_SCOPE)
  endif()
endfunction()

# kxcv_library(NAME LAYER layer [DEPS libs...] [PACKAGES imported-targets...]
#              [FOLDERS subfolders...])
# One static library per source folder: every *.cpp but the *_test.cpp files,
# with those of the FOLDERS named (folders that group a library's files for
# the reader and need no outside library of their own). The *_test.cpp files
# become the test program NAME_tests.
function(kxcv_library name)
  cmake_parse_arguments(ARG "" "LAYER" "DEPS;PACKAGES;FOLDERS" ${ARGN})
  set(sources)
  set(tests)
  foreach(folder . ${ARG_FOLDERS})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    file(GLOB found_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.cpp)
    list(APPEND sources ${found})
    list(APPEND tests ${found_tests})
  endforeach()
  if(tests)
    list(REMOVE_ITEM sources ${tests})
  endif()
  kxcv_layer_roots(${ARG_LAYER} roots)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${roots})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_PACKAGES})
  if(KXCV_TESTS AND tests)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE ${name} kxcv_test_machine GTest::gtest_main)
    if(ARG_LAYER STREQUAL "program")
      target_link_libraries(${name}_tests PRIVATE kxcv_program)
    endif()
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 30
                         PROPERTIES ENVIRONMENT "KXCV_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  endif()
endfunction()

# The program's folders call one another (the engine reports through the
# message box, the shell runs the engine), so they link as one group.
# wasm-ld, like lld, finds symbols in archives named earlier without
# rescanning; it takes the group options and ignores them.
if(EMSCRIPTEN)
  set(CMAKE_LINK_GROUP_USING_RESCAN "LINKER:--start-group" "LINKER:--end-group")
  set(CMAKE_LINK_GROUP_USING_RESCAN_SUPPORTED TRUE)
endif()

function(kxcv_program_group)
  set(present)
  foreach(folder IN LISTS KXCV_LAYER_program)
    if(TARGET ${folder})
      list(APPEND present ${folder})
    endif()
  endforeach()
  list(JOIN present "," joined)
  add_library(kxcv_program INTERFACE)
  target_link_libraries(kxcv_program INTERFACE "$<LINK_GROUP:RESCAN,${joined}>")
endfunction()
