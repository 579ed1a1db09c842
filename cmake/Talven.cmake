# Helpers shared by every folder's CMakeLists.
#
# Sources are collected by glob, so a new subsystem folder needs no edit here:
#   <folder>/**/*.cpp             -> the folder's static library
#   <folder>/**/tests/*.cpp       -> the folder's one GoogleTest executable
#   <folder>/main.cpp             -> left out (the program's entry point)
#   <folder>/**/testing/, fixtures/ -> left out (test support, built by the folder itself)

set(TLV_PCH_HEADERS <QtCore/QString> <QtCore/QByteArray> <QtCore/QList> <vector> <string> <functional> <cstdint>)
set(TLV_GUI_PCH_HEADERS ${TLV_PCH_HEADERS} <QtWidgets/QWidget> <QtGui/QPainter> <QtGui/QImage>)

function(tlv_collect_sources dir out_lib out_tests)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  set(lib "")
  set(tests "")
  foreach(f IN LISTS all)
    file(RELATIVE_PATH rel ${dir} ${f})
    if(rel MATCHES "(^|/)tests/")
      if(f MATCHES "\\.cpp$")
        list(APPEND tests ${f})
      endif()
    elseif(rel MATCHES "(^|/)(fixtures|testing)/")
    elseif(rel STREQUAL "main.cpp")
    else()
      list(APPEND lib ${f})
    endif()
  endforeach()
  set(${out_lib} ${lib} PARENT_SCOPE)
  set(${out_tests} ${tests} PARENT_SCOPE)
endfunction()

# tlv_library(name dir GUI|CORE deps...)
function(tlv_library name dir kind)
  tlv_collect_sources(${dir} lib tests)
  set(cpps ${lib})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(NOT cpps)
    set(empty ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${empty} "// no sources yet\n")
    list(APPEND lib ${empty})
  endif()
  add_library(${name} STATIC ${lib})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
  if(kind STREQUAL "GUI")
    target_precompile_headers(${name} PRIVATE ${TLV_GUI_PCH_HEADERS})
  else()
    target_precompile_headers(${name} PRIVATE ${TLV_PCH_HEADERS})
  endif()
  set(${name}_TESTS ${tests} PARENT_SCOPE)
endfunction()

# tlv_tests(name sources main_lib deps...): one GoogleTest executable, registered with CTest.
function(tlv_tests name sources testmain)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${testmain} ${ARGN} GTest::gtest GTest::gmock)
  target_precompile_headers(${name} PRIVATE ${TLV_PCH_HEADERS} <gtest/gtest.h>)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # No path of the checkout is compiled in: tests find the source folder from
  # the environment CTest gives them, or from the note beside the executables.
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TLV_SOURCE_DIR=${CMAKE_SOURCE_DIR}" TIMEOUT 600)
endfunction()
