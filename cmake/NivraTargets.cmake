# Shared target settings: standard, warnings, sanitizers.
function(nivra_set_options target)
  target_compile_features(${target} PRIVATE cxx_std_20)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wnon-virtual-dtor -Wcast-align -Wunused -Woverloaded-virtual -Wnull-dereference
    -Wno-missing-field-initializers)
  if(NIVRA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(NIVRA_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(NIVRA_FUZZ)
    # The model libraries carry coverage instrumentation in a fuzz build
    # (fuzz/CMakeLists.txt); every program linking them, not only the fuzz
    # targets, needs the runtime that answers it, which clang links for
    # this flag (without libFuzzer's main).
    get_target_property(kind ${target} TYPE)
    if(kind STREQUAL "EXECUTABLE")
      target_link_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
  endif()
endfunction()

# nivra_add_library(NAME [DEPS...]): library nivra_NAME from every .cpp below
# src/NAME. Sources are globbed so that a new file needs no CMake edit.
function(nivra_add_library name)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
  set(deps)
  foreach(dep ${ARGN})
    if(TARGET nivra_${dep})
      list(APPEND deps nivra_${dep})
    else()
      list(APPEND deps ${dep})
    endif()
  endforeach()
  if(srcs)
    add_library(nivra_${name} STATIC ${srcs})
    nivra_set_options(nivra_${name})
    target_include_directories(nivra_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(nivra_${name} PUBLIC ${deps})
    if(name STREQUAL "tui")
      # Only the terminal back end includes curses.
      target_include_directories(nivra_tui PRIVATE ${CURSES_INCLUDE_DIRS})
    endif()
  else()
    add_library(nivra_${name} INTERFACE)
    target_include_directories(nivra_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(nivra_${name} INTERFACE ${deps})
  endif()
endfunction()

# nivra_add_test(AREA [DEPS...]): test_AREA from every .cpp below tests/AREA.
function(nivra_add_test area)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${area}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${area} ${srcs})
  nivra_set_options(test_${area})
  target_link_libraries(test_${area} PRIVATE ${ARGN} nivra_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  # NIVRA_TEST_TIMEOUT_<AREA> gives an area's tests more than the test
  # command's default limit (the package build compiles the whole tree).
  # No test writes the catalog in the user's home; those that need one
  # name their own; nor the history of input lines.
  set(props LABELS ${area} ENVIRONMENT NIVRA_CATALOG=NO ENVIRONMENT_MODIFICATION NIVRA_HISTORY=set:NO)
  if(DEFINED NIVRA_TEST_TIMEOUT_${area})
    list(APPEND props TIMEOUT ${NIVRA_TEST_TIMEOUT_${area}})
  endif()
  gtest_discover_tests(test_${area} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()
