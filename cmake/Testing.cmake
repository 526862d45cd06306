# game_test(name LABEL l LIBS ... SOURCES ...): one GoogleTest executable with its CTest label.
find_package(GTest REQUIRED)
function(game_test name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "LIBS;SOURCES" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/test_main.cpp)
  game_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE GAME_ROOT_DIR="${GAME_ROOT_DIR}"
    GAME_BINARY_DIR="${CMAKE_BINARY_DIR}" GAME_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_dependencies(${name} root)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT})
endfunction()
