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
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 300)
  endif()
  # A private runtime folder per test program: lock files of one test never meet another's.
  set(runtime_dir ${CMAKE_CURRENT_BINARY_DIR}/${name}.runtime)
  file(MAKE_DIRECTORY ${runtime_dir})
  file(CHMOD ${runtime_dir} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${A_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TORMELIN_TEST=1;XDG_RUNTIME_DIR=${runtime_dir}")
endfunction()
