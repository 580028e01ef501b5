# Shared helpers of the build.

# Collects the C++ sources below the given folders (relative to the source root).
# Globbing keeps the folders independent: a new file needs no edit here.
function(toyphone_glob out)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

function(toyphone_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# One gtest executable per folder under tests/, registered with ctest.
function(toyphone_test_folder name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE toyphone_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  toyphone_warnings(test_${name})
  set(env "TOYPHONE_ASSET_DIR=${TOYPHONE_ASSET_DIR};TOYPHONE_SOURCE_DIR=${CMAKE_SOURCE_DIR};TOYPHONE_BINARY_DIR=${CMAKE_BINARY_DIR};SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
  # A folder may add build steps for its program (test_${name}) and
  # environment entries (TOYPHONE_TEST_ENVIRONMENT) in tests/<name>/folder.cmake, and a regular
  # expression of output that fails a test whatever its status (TOYPHONE_TEST_FAIL_OUTPUT).
  set(TOYPHONE_TEST_ENVIRONMENT)
  set(TOYPHONE_TEST_FAIL_OUTPUT)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/folder.cmake)
    include(${CMAKE_CURRENT_SOURCE_DIR}/${name}/folder.cmake)
    list(APPEND env ${TOYPHONE_TEST_ENVIRONMENT})
  endif()
  gtest_discover_tests(test_${name}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60
    TEST_LIST toyphone_tests_${name})
  # The environment is set from a script ctest reads after the discovered
  # tests: passed through gtest_discover_tests, a list keeps only its first entry.
  set(script ${CMAKE_CURRENT_BINARY_DIR}/test_${name}_environment.cmake)
  set(fail "")
  if(TOYPHONE_TEST_FAIL_OUTPUT)
    set(fail " FAIL_REGULAR_EXPRESSION [==[${TOYPHONE_TEST_FAIL_OUTPUT}]==]")
  endif()
  file(WRITE ${script} "if(toyphone_tests_${name})\n"
    "  set_tests_properties(\${toyphone_tests_${name}} PROPERTIES ENVIRONMENT [==[${env}]==]${fail})\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
