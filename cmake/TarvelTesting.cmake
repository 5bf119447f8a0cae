# Test helpers shared by every component.
#
#   tarvel_add_gtest(NAME <target> SOURCES <files...> [LIBS <libs...>]
#                    [ENVIRONMENT <VAR=value...>] [LABELS <labels...>])
#     A GoogleTest executable whose cases each become a CTest test.
#
#   tarvel_add_script_test(NAME <test> COMMAND <script> [args...]
#                          [ENVIRONMENT <VAR=value...>] [LABELS <labels...>]
#                          [TIMEOUT <seconds>])
#     A whole-program test. The script sees TARVEL_BIN (built programs),
#     TARVEL_LIB (built libraries), TARVEL_SOURCE_DIR, TARVEL_BUILD_DIR and
#     TARVEL_TESTLIB (tests/lib). Exit status 77 marks the test skipped.

find_package(GTest REQUIRED)
include(GoogleTest)

set(TARVEL_TEST_ENVIRONMENT
  "TARVEL_BIN=${CMAKE_BINARY_DIR}/bin"
  "TARVEL_LIB=${CMAKE_BINARY_DIR}/lib"
  "TARVEL_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
  "TARVEL_BUILD_DIR=${CMAKE_BINARY_DIR}"
  "TARVEL_TESTLIB=${CMAKE_SOURCE_DIR}/tests/lib"
  "LC_ALL=C")

#   -DTARVEL_SANITIZE=ON (see `make sanitize`) builds everything with the
#   address, undefined-behaviour and leak sanitizers; every test then runs with
#   the options below and the leak suppressions of tests/lib/sanitizer.
#   Tests see two more variables, both empty in other builds:
#   TARVEL_SANITIZER_FLAGS, for a helper a test compiles against the tree's
#   sanitized libraries, and TARVEL_SANITIZER_PRELOAD, the runtime that must
#   come first in LD_PRELOAD when a test preloads another library or runs a
#   program of the machine on a sanitized library.
option(TARVEL_SANITIZE "Build with the address, undefined-behaviour and leak sanitizers" OFF)
set(TARVEL_SANITIZER_DIR "${CMAKE_SOURCE_DIR}/tests/lib/sanitizer")
set(TARVEL_SANITIZER_FLAGS "")
set(TARVEL_SANITIZER_PRELOAD "")
if(TARVEL_SANITIZE)
  # The runtime is clang's shared one, as one copy for the programs, the
  # libraries they load and the machine's programs a test preloads it into.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-resource-dir
    OUTPUT_VARIABLE clang_resource_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(sanitizer_runtime_dir "${clang_resource_dir}/lib/linux")
  set(asan_runtime "${sanitizer_runtime_dir}/libclang_rt.asan-${CMAKE_SYSTEM_PROCESSOR}.so")
  if(NOT EXISTS "${asan_runtime}")
    message(FATAL_ERROR "sanitized build: clang's runtime ${asan_runtime} is missing (package libclang-rt-14-dev)")
  endif()
  set(sanitizers -fsanitize=address,undefined,leak -fno-sanitize-recover=all)
  set(sanitizer_link -shared-libsan "-Wl,-rpath,${sanitizer_runtime_dir}")
  add_compile_options(${sanitizers} -fno-omit-frame-pointer)
  add_link_options(${sanitizers} ${sanitizer_link})
  list(JOIN sanitizers " " TARVEL_SANITIZER_FLAGS)
  list(JOIN sanitizer_link " " sanitizer_link_text)
  string(APPEND TARVEL_SANITIZER_FLAGS " ${sanitizer_link_text}")
  set(TARVEL_SANITIZER_PRELOAD "${asan_runtime}:")
  # The tree handles a failed allocation itself, so the allocator returns
  # null instead of ending the program.
  list(APPEND TARVEL_TEST_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${TARVEL_SANITIZER_DIR}/lsan.supp:print_suppressions=0")
endif()
list(APPEND TARVEL_TEST_ENVIRONMENT
  "TARVEL_SANITIZER_FLAGS=${TARVEL_SANITIZER_FLAGS}"
  "TARVEL_SANITIZER_PRELOAD=${TARVEL_SANITIZER_PRELOAD}")

function(tarvel_add_gtest)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;ENVIRONMENT;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE GTest::gtest GTest::gtest_main ${T_LIBS})
  # Test discovery runs the executable through its CROSSCOMPILING_EMULATOR,
  # which here is env(1) with the test environment: discovery and every case
  # then see the same variables (a list-valued ENVIRONMENT property does not
  # survive test discovery intact).
  set_target_properties(${T_NAME} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests"
    CROSSCOMPILING_EMULATOR "env;${TARVEL_TEST_ENVIRONMENT};${T_ENVIRONMENT}")
  set(properties TIMEOUT 300)
  if(T_LABELS)
    list(APPEND properties LABELS "${T_LABELS}")
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "${T_NAME}."
    PROPERTIES ${properties})
endfunction()

function(tarvel_add_script_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "COMMAND;ENVIRONMENT;LABELS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_COMMAND})
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "${TARVEL_TEST_ENVIRONMENT};${T_ENVIRONMENT}"
    SKIP_RETURN_CODE 77
    TIMEOUT ${T_TIMEOUT})
  if(T_LABELS)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

#   tarvel_add_fuzz_target(NAME <target> SOURCES <files...> [LIBS <libs...>]
#                          CORPUS <directory>)
#     A fuzz target defining LLVMFuzzerTestOneInput. In the normal build it is
#     linked with a replay driver and CTest runs it over the seed corpus; with
#     -DTARVEL_LIBFUZZER=ON (clang, see `make fuzz`) it is a libFuzzer binary.
#     Its sources find the shared helpers of tests/lib/fuzz (fuzz_words.h).

option(TARVEL_LIBFUZZER "Build fuzz targets as libFuzzer binaries (needs clang)" OFF)
if(TARVEL_LIBFUZZER)
  # The libraries the targets exercise get coverage and sanitizers too; any
  # undefined behaviour stops the target like a crash.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

#   tarvel_forbid_undefined(<target>)
#     Links a shared library with -Wl,--no-undefined. Under libFuzzer the
#     sanitizer runtime is part of the executable, so there a library leaves
#     its calls into the runtime undefined and the check is left out.
function(tarvel_forbid_undefined target)
  if(TARVEL_LIBFUZZER)
    return()
  endif()
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
endfunction()

function(tarvel_add_fuzz_target)
  cmake_parse_arguments(T "" "NAME;CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS})
  target_include_directories(${T_NAME} PRIVATE "${CMAKE_SOURCE_DIR}/tests/lib/fuzz")
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
  if(TARVEL_LIBFUZZER)
    target_compile_options(${T_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${T_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
  else()
    target_sources(${T_NAME} PRIVATE "${CMAKE_SOURCE_DIR}/tests/lib/fuzz_replay_main.cpp")
    add_test(NAME ${T_NAME}.corpus COMMAND ${T_NAME} "${T_CORPUS}")
    set_tests_properties(${T_NAME}.corpus PROPERTIES TIMEOUT 300 ENVIRONMENT "${TARVEL_TEST_ENVIRONMENT}")
  endif()
  set_property(GLOBAL APPEND PROPERTY TARVEL_FUZZ_TARGETS "${T_NAME}=${T_CORPUS}")
  get_property(targets GLOBAL PROPERTY TARVEL_FUZZ_TARGETS)
  string(REPLACE ";" "\n" listing "${targets}")
  file(WRITE "${CMAKE_BINARY_DIR}/fuzz-targets.txt" "${listing}\n")
endfunction()
