# velmora_library(NAME DIR <folder> [LIBS ...] [RESOURCES ...])
# One static library made of every source file below a folder, so that each
# folder builds on its own and a test links only what it needs. Every one is
# named in the global property VELMORA_LIBRARIES (the test `statics` reads
# them all).
function(velmora_library name)
  cmake_parse_arguments(ARG "" "DIR" "LIBS;RESOURCES" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       "${ARG_DIR}/*.cpp" "${ARG_DIR}/*.h")
  add_library(${name} STATIC ${srcs} ${ARG_RESOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  target_compile_definitions(${name} PUBLIC
      VELMORA_VERSION_TEXT="${VELMORA_VERSION_TEXT}")
  set_property(GLOBAL APPEND PROPERTY VELMORA_LIBRARIES ${name})
endfunction()

# velmora_test(NAME SOURCES ... LIBS ... [ARGS ...])
# A GoogleTest executable registered with CTest (run with ARGS). Every test
# runs with QT_QPA_PLATFORM=offscreen and a fresh VELMORA_HOME (tests/support).
function(velmora_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;ARGS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} velmora_testsupport
                        GTest::gtest Qt6::Test)
  add_test(NAME ${name} COMMAND ${name} ${ARG_ARGS})
  # Any test may read a workbook, through the reader.
  add_dependencies(${name} velmora-reader)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VELMORA_FIXTURES=${PROJECT_SOURCE_DIR}/tests/fixtures"
      TIMEOUT ${ARG_TIMEOUT})
endfunction()
