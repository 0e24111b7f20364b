# tormelin_library(NAME SOURCES ... LIBS ...): a static library of the project.
# With no sources it is an interface library, so an area can exist before its code does.
function(tormelin_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  if(A_SOURCES)
    add_library(${name} STATIC ${A_SOURCES})
    target_link_libraries(${name} PUBLIC tormelin_options ${A_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE tormelin_options ${A_LIBS})
  endif()
endfunction()

# tormelin_test(NAME SOURCES ... LIBS ... [GTEST] [TIMEOUT s]): one test executable, one ctest entry.
# GTEST tests link gtest_main; the others are QTest programs with their own main.
# Every test runs offscreen with a private runtime folder.
function(tormelin_test name)
  cmake_parse_arguments(A "GTEST" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE tormelin_options ${A_LIBS})
  if(A_GTEST)
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  else()
    target_link_libraries(${name} PRIVATE Qt6::Test)
  endif()
  target_compile_definitions(${name} PRIVATE
    TORMELIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TORMELIN_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  tormelin_test_program(${name} ${name})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  # A private runtime folder per test program: lock files of one test never meet another's.
  set(runtime_dir ${CMAKE_CURRENT_BINARY_DIR}/${name}.runtime)
  file(MAKE_DIRECTORY ${runtime_dir})
  file(CHMOD ${runtime_dir} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${A_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${runtime_dir}")
endfunction()

# tormelin_test_program(TEST TARGET): TARGET is the program TEST runs (see tormelin_label_core).
function(tormelin_test_program test target)
  # Arguments of a deferred call are read when it runs: put the values in now.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL tormelin_label_core [[${test}]] [[${target}]])")
endfunction()

# True when TARGET links widgets, directly or through the project's libraries, or needs a
# target that does (the window program started by a test).
function(tormelin_uses_widgets target result)
  set(${result} FALSE PARENT_SCOPE)
  get_target_property(type ${target} TYPE)
  set(deps "")
  foreach(property INTERFACE_LINK_LIBRARIES LINK_LIBRARIES MANUALLY_ADDED_DEPENDENCIES)
    if(property STREQUAL "LINK_LIBRARIES" AND type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    get_target_property(values ${target} ${property})
    if(values)
      list(APPEND deps ${values})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES deps)
  foreach(dep IN LISTS deps)
    if(dep STREQUAL "Qt6::Widgets")
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
    if(TARGET ${dep} AND NOT dep MATCHES "::")
      tormelin_uses_widgets(${dep} sub)
      if(sub)
        set(${result} TRUE PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
endfunction()

# Deferred to the end of the test's folder, after its add_dependencies: a test whose program
# uses no widgets gets the label "core" and joins the target core_tests, which the sanitizer
# build builds and runs.
function(tormelin_label_core test target)
  tormelin_uses_widgets(${target} widgets)
  if(NOT widgets)
    set_property(TEST ${test} APPEND PROPERTY LABELS core)
    set_property(GLOBAL APPEND PROPERTY TORMELIN_CORE_TEST_TARGETS ${target})
  endif()
endfunction()
