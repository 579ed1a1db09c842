# Helpers shared by every folder's CMakeLists.
#
# Sources are collected by glob, so a new subsystem folder needs no edit here:
#   <folder>/**/*.cpp             -> the folder's static library
#   <folder>/**/tests/*.cpp       -> the folder's one GoogleTest executable
#   <folder>/main.cpp             -> left out (the program's entry point)
#   <folder>/**/testing/, fixtures/ -> left out (test support, built by the folder itself)

# Tests of the code that reads files and other outside input are named
# (suite or test) so that this pattern finds them; the sanitizer pass runs
# just these.
set(TLV_READER_SUITES "Files|Reader|Records|Import|Library|Libraries")
set(TLV_SANITIZE_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)

# The sanitized reader tests are compiled and linked with clang when the build
# itself uses GCC: the test command so keeps the code compiling with both
# compilers at no extra compile (cmake/with_clang.sh).
option(TLV_READERS_CLANG "Compile the sanitized reader tests with clang" ON)
set(TLV_CLANG_LAUNCHER "")
if(TLV_READERS_CLANG AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  find_program(TLV_CLANGXX clang++)
  if(NOT TLV_CLANGXX)
    message(FATAL_ERROR "clang++ is missing (Debian package clang, scripts/setup.sh installs it); "
                        "-DTLV_READERS_CLANG=OFF compiles the sanitized reader tests with GCC")
  endif()
  set(TLV_CLANG_LAUNCHER ${CMAKE_SOURCE_DIR}/cmake/with_clang.sh)
endif()

set(TLV_PCH_HEADERS <QtCore/QString> <QtCore/QByteArray> <QtCore/QList> <vector> <string> <functional> <cstdint>)
set(TLV_GUI_PCH_HEADERS ${TLV_PCH_HEADERS} <QtWidgets/QWidget> <QtGui/QPainter> <QtGui/QImage>)

# The libraries, the test programs and the sanitized programs are compiled a
# few files to a translation unit: their headers are read once for the group,
# not once a file (cmake/unity_groups.py picks runs of files that cannot
# clash; the tests keep their order). The build is configured again when one
# of the files changes, so the groups follow. SKIP_UNITY_BUILD_INCLUSION on a
# source keeps it alone; -DTLV_UNITY=OFF compiles every file alone.
find_program(TLV_PYTHON3 python3)
option(TLV_UNITY "Compile sources in groups (unity files)" ON)
set(TLV_UNITY_BATCH 8 CACHE STRING "Most sources in one unity file")

# tlv_unity_sources(out prefix [FOLDERS] sources...): the translation units of
# sources; FOLDERS keeps each group to one folder.
function(tlv_unity_sources out prefix)
  cmake_parse_arguments(U "FOLDERS" "" "" ${ARGN})
  set(files ${U_UNPARSED_ARGUMENTS})
  list(FILTER files INCLUDE REGEX "\\.cpp$")
  if(NOT TLV_UNITY OR NOT TLV_PYTHON3 OR NOT files)
    set(${out} ${U_UNPARSED_ARGUMENTS} PARENT_SCOPE)
    return()
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/unity_groups.py)
  # A source with options of its own (or SKIP_UNITY_BUILD_INCLUSION) stays
  # alone (marked "!").
  set(args "")
  if(U_FOLDERS)
    set(args --folders)
  endif()
  foreach(f IN LISTS files)
    set(own "")
    foreach(p COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES SKIP_PRECOMPILE_HEADERS SKIP_UNITY_BUILD_INCLUSION)
      get_source_file_property(v ${f} ${p})
      if(v)
        set(own 1)
      endif()
    endforeach()
    if(own)
      list(APPEND args "!${f}")
    else()
      list(APPEND args ${f})
    endif()
  endforeach()
  execute_process(
    COMMAND ${TLV_PYTHON3} ${CMAKE_SOURCE_DIR}/cmake/unity_groups.py ${CMAKE_CURRENT_BINARY_DIR}/unity
            ${prefix} ${TLV_UNITY_BATCH} ${CMAKE_SOURCE_DIR} ${args}
    OUTPUT_VARIABLE units RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake/unity_groups.py failed for ${prefix}")
  endif()
  string(STRIP "${units}" units)
  string(REPLACE "\n" ";" units "${units}")
  set(${out} ${units} PARENT_SCOPE)
endfunction()

# tlv_shared_pch(target key headers...): targets compiled with the same
# flags share one precompiled header, made with the first of them.
# What every test file is compiled with besides the library headers:
# GoogleTest, and its printers for Qt's strings (a failing row then shows a
# QString or QStringList as its text).
set(TLV_TEST_PCH_HEADERS <gtest/gtest.h> ${CMAKE_SOURCE_DIR}/base/testing/qt_printers.h)

function(tlv_shared_pch target key)
  get_property(owner GLOBAL PROPERTY TLV_PCH_OWNER_${key})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    set_property(GLOBAL PROPERTY TLV_PCH_OWNER_${key} ${target})
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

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

# Moc runs only for targets that declare Qt objects: a moc step costs every
# build a scan of the target's sources.
function(tlv_automoc_if_needed target sources)
  foreach(f IN LISTS sources)
    if(f MATCHES "\\.(h|cpp)$")
      file(STRINGS ${f} hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
      if(hits)
        set_target_properties(${target} PROPERTIES AUTOMOC ON)
        return()
      endif()
    endif()
  endforeach()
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
  # The headers stay listed for moc; the sources go in unity groups of one
  # folder each (the sanitized programs compile some folders apart and take
  # the rest from this library, a group whole).
  set(headers ${lib})
  list(FILTER headers EXCLUDE REGEX "\\.cpp$")
  tlv_unity_sources(units ${name} FOLDERS ${lib})
  add_library(${name} STATIC ${units} ${headers})
  tlv_automoc_if_needed(${name} "${lib}")
  set_property(GLOBAL PROPERTY ${name}_SOURCES "${lib}")
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
  if(kind STREQUAL "GUI")
    tlv_shared_pch(${name} gui_lib ${TLV_GUI_PCH_HEADERS})
  else()
    target_precompile_headers(${name} PRIVATE ${TLV_PCH_HEADERS})
  endif()
  set(${name}_TESTS ${tests} PARENT_SCOPE)
endfunction()

# tlv_tests(name sources main_lib deps... [READERS lib|ALL lib]): one GoogleTest
# executable, registered with CTest.
#
# READERS lib also defines <name>_readers_asan (not built by default): the test
# files holding reader suites and the sources of the folders they test (the
# folder above each tests/), compiled with AddressSanitizer and
# UndefinedBehaviorSanitizer, linked against the ordinary libraries for the
# rest. ALL lib does the same with every test file and every source of lib.
function(tlv_tests name sources testmain)
  if(NOT sources)
    return()
  endif()
  cmake_parse_arguments(T "" "READERS;ALL;SHARDS;SHARD_VARIABLE;COST" "" ${ARGN})
  set(deps ${T_UNPARSED_ARGUMENTS})
  tlv_unity_sources(units ${name} ${sources})
  add_executable(${name} ${units})
  tlv_automoc_if_needed(${name} "${sources}")
  target_link_libraries(${name} PRIVATE ${testmain} ${deps} GTest::gtest GTest::gmock)
  if(testmain STREQUAL "tlv_gui_testmain")
    # Test programs whose libraries define macros of their own (the OSMESA
    # reference) have one of their own: a precompiled header is used only
    # with the macros it was made with.
    set(key gui_tests)
    foreach(d IN LISTS deps)
      if(TARGET ${d})
        get_target_property(defs ${d} INTERFACE_COMPILE_DEFINITIONS)
        if(defs)
          string(MAKE_C_IDENTIFIER "${defs}" defs)
          string(APPEND key _${defs})
        endif()
      endif()
    endforeach()
    tlv_shared_pch(${name} ${key} ${TLV_GUI_PCH_HEADERS} ${TLV_TEST_PCH_HEADERS})
  else()
    target_precompile_headers(${name} PRIVATE ${TLV_PCH_HEADERS} ${TLV_TEST_PCH_HEADERS})
  endif()
  # The test files themselves are compiled without optimization (a third less
  # compile time; the code under test keeps the build's own flags).
  target_compile_options(${name} PRIVATE -O0)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # No path of the checkout is compiled in: tests find the source folder from
  # the environment CTest gives them, or from the note beside the executables.
  set(env "QT_QPA_PLATFORM=offscreen;TLV_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(NOT T_COST)
    set(T_COST 0)
  endif()
  if(T_SHARDS)
    # SHARDS n: CTest runs the program as n tests side by side, each a
    # share of the tests (GoogleTest's sharding, or the program's own
    # SHARD_VARIABLE set to "k/n"; GoogleTest's would also empty a test that
    # starts the program anew with a filter). COST: about the seconds one
    # takes, so the long ones start first.
    math(EXPR last "${T_SHARDS} - 1")
    foreach(k RANGE ${last})
      if(T_SHARD_VARIABLE)
        set(shard "${T_SHARD_VARIABLE}=${k}/${T_SHARDS}")
      else()
        set(shard "GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${k}")
      endif()
      add_test(NAME ${name}_${k} COMMAND ${name} --gtest_brief=1)
      set_tests_properties(${name}_${k} PROPERTIES ENVIRONMENT "${env};${shard}" TIMEOUT 600 COST ${T_COST})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600 COST ${T_COST})
  endif()

  if(T_ALL)
    get_property(code GLOBAL PROPERTY ${T_ALL}_SOURCES)
    set(reader_tests ${sources})
  elseif(T_READERS)
    get_property(lib_sources GLOBAL PROPERTY ${T_READERS}_SOURCES)
    set(reader_tests "")
    set(code "")
    foreach(f IN LISTS sources)
      file(STRINGS ${f} hits REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST)\\(.*(${TLV_READER_SUITES})")
      if(hits)
        list(APPEND reader_tests ${f})
        get_filename_component(tests_dir ${f} DIRECTORY)
        get_filename_component(dir ${tests_dir} DIRECTORY)
        foreach(c IN LISTS lib_sources)
          get_filename_component(cdir ${c} DIRECTORY)
          if(cdir STREQUAL dir AND c MATCHES "\\.cpp$")
            list(APPEND code ${c})
          endif()
        endforeach()
      endif()
    endforeach()
    list(REMOVE_DUPLICATES code)
  else()
    return()
  endif()
  if(NOT reader_tests)
    return()
  endif()
  # The sanitized objects come first on the link line, so the libraries' own
  # copies of the same sources are never taken from the archives. The code
  # under test is compiled apart from the tests, without moc (its Qt objects'
  # meta code stays in the library), and both without optimization: the
  # sanitizers' instrumentation costs several times the compile time at -O2.
  set(san ${name}_readers_asan)
  tlv_unity_sources(san_units ${san} ${reader_tests})
  add_executable(${san} EXCLUDE_FROM_ALL ${san_units})
  tlv_automoc_if_needed(${san} "${reader_tests}")
  target_link_libraries(${san} PRIVATE ${testmain} ${deps} GTest::gtest GTest::gmock)
  target_compile_options(${san} PRIVATE ${TLV_SANITIZE_FLAGS} -O0)
  target_link_options(${san} PRIVATE -fsanitize=address,undefined)
  set_target_properties(${san} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(pch_owner ${san})
  if(code)
    set(pch_owner ${san}_code)
    tlv_unity_sources(code_units ${san}_code ${code})
    add_library(${san}_code OBJECT ${code_units})
    set_target_properties(${san}_code PROPERTIES AUTOMOC OFF EXCLUDE_FROM_ALL TRUE)
    target_link_libraries(${san}_code PRIVATE ${deps} GTest::gtest)
    target_compile_options(${san}_code PRIVATE ${TLV_SANITIZE_FLAGS} -O0)
    target_link_libraries(${san} PRIVATE ${san}_code)
    target_precompile_headers(${san} REUSE_FROM ${san}_code)
  endif()
  if(testmain STREQUAL "tlv_gui_testmain")
    target_precompile_headers(${pch_owner} PRIVATE ${TLV_GUI_PCH_HEADERS} ${TLV_TEST_PCH_HEADERS})
  else()
    target_precompile_headers(${pch_owner} PRIVATE ${TLV_PCH_HEADERS} ${TLV_TEST_PCH_HEADERS})
  endif()
  if(TLV_CLANG_LAUNCHER)
    set_target_properties(${san} PROPERTIES CXX_COMPILER_LAUNCHER "${TLV_CLANG_LAUNCHER};compile"
                                            CXX_LINKER_LAUNCHER "${TLV_CLANG_LAUNCHER};link")
    if(code)
      set_target_properties(${san}_code PROPERTIES CXX_COMPILER_LAUNCHER "${TLV_CLANG_LAUNCHER};compile")
    endif()
  endif()
  set_property(GLOBAL APPEND PROPERTY TLV_READER_SANITIZE_TARGETS ${san})
endfunction()
