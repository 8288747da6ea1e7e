# Shared target settings: warnings, sanitizers, include root, and the test helper.

function(kelvado_configure target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  if(KELVADO_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
  if(KELVADO_FUZZ)
    # Coverage for libFuzzer in every library the targets link. UBSan's `function` check
    # misfires on coroutines with clang 14.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link -fno-sanitize=function)
  endif()
endfunction()

# kelvado_library(NAME <target> SOURCES <files...> DEPS <targets...>)
function(kelvado_library)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_library(${ARG_NAME} STATIC ${ARG_SOURCES})
  kelvado_configure(${ARG_NAME})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY KELVADO_LIBRARIES ${ARG_NAME})
endfunction()

# kelvado_test(NAME <target> SOURCES <files...> DEPS <targets...>)
# One GoogleTest executable; every test case becomes a CTest test.
function(kelvado_test)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  kelvado_configure(${ARG_NAME})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${ARG_NAME} PRIVATE KELVADO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                  KELVADO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${ARG_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

# kelvado_bench(NAME <target> SOURCES <files...> DEPS <targets...>)
function(kelvado_bench)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  kelvado_configure(${ARG_NAME})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()

# kelvado_fuzz_target(NAME <name> SOURCES <files...> DEPS <targets...>)
# One fuzz target over LLVMFuzzerTestOneInput with its stored corpus in fuzz/corpus/<name>/.
# With KELVADO_FUZZ (the fuzz preset, clang) it is the libFuzzer binary fuzz_<name>; otherwise
# the replay driver feeds it every file of the corpus once, as the CTest test fuzz_<name>.
function(kelvado_fuzz_target)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  set(target fuzz_${ARG_NAME})
  set(corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/${ARG_NAME})
  if(KELVADO_FUZZ)
    add_executable(${target} ${ARG_SOURCES})
    kelvado_configure(${target})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${target} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/FuzzReplayMain.cpp)
    kelvado_configure(${target})
    add_test(NAME ${target} COMMAND ${target} ${corpus})
    set_tests_properties(${target} PROPERTIES TIMEOUT 60 LABELS fuzz)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY KELVADO_FUZZ_TARGETS ${target})
endfunction()

# Adds every immediate subfolder of `dir` that has a CMakeLists.txt, in name order.
function(kelvado_add_subfolders dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${dir} ${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${dir}/${child} AND EXISTS ${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()
