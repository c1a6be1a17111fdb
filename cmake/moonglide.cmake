# Helpers shared by every room of the tree.
include(GoogleTest)

# mg_library(NAME SOURCES... [LIBS libs...]): one static library per room.
function(mg_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES INTERPROCEDURAL_OPTIMIZATION ${MG_IPO})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# mg_test(NAME SOURCES... LIBS libs...): a GoogleTest executable registered with CTest.
function(mg_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "MGLIDE_BIN=$<TARGET_FILE:mglide>;MG_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# mg_bench(NAME SOURCES... LIBS libs...): a Google Benchmark executable (not a test).
function(mg_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES INTERPROCEDURAL_OPTIMIZATION ${MG_IPO})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
