# Helpers shared by every folder of the suite.

set(KORVAN_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)

# korvan_core(<target> SOURCES ... [LIBS ...])
# A headless library: QtCore (and the suite's other cores) only.
function(korvan_core target)
  cmake_parse_arguments(K "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} STATIC ${K_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC Qt6::Core ${K_LIBS})
  target_compile_options(${target} PRIVATE ${KORVAN_WARNINGS})
endfunction()

# korvan_forms(<target> SOURCES ... [LIBS ...])
# The windows of a folder: QtWidgets on top of the folder's core.
function(korvan_forms target)
  cmake_parse_arguments(K "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} STATIC ${K_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets ${K_LIBS})
  target_compile_options(${target} PRIVATE ${KORVAN_WARNINGS})
endfunction()

# korvan_program(<target> SOURCES ... [LIBS ...])
function(korvan_program target)
  cmake_parse_arguments(K "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${K_SOURCES})
  target_link_libraries(${target} PRIVATE ${K_LIBS})
  target_compile_options(${target} PRIVATE ${KORVAN_WARNINGS})
endfunction()

# korvan_test(<name> SOURCES ... [LIBS ...] [TIMEOUT s])
# One test program, run headless by CTest. The environment points at the demo
# installation folder and the built programs; each test makes its own copies.
function(korvan_test name)
  cmake_parse_arguments(K "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT K_TIMEOUT)
    set(K_TIMEOUT 300)
  endif()
  add_executable(${name} ${K_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test korvan_testsupport ${K_LIBS})
  target_compile_options(${name} PRIVATE ${KORVAN_WARNINGS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${K_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KORVAN_DEMO_DIR=${PROJECT_SOURCE_DIR}/demo;KORVAN_BIN_DIR=${CMAKE_BINARY_DIR}/bin;KORVAN_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
