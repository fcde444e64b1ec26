# SPDX-License-Identifier: GPL-3.0-or-later
# kit_program(<target> <DOS name> <sources>...): a program of the kit, built into
# build/kit/ under the name the other programs call it by.
function(kit_program target dos_name)
  add_executable(${target} ${ARGN})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME "${dos_name}"
    RUNTIME_OUTPUT_DIRECTORY "${KIT_DIR}")
  # Every program of the kit is installed into the kit's folder (cmake/install.cmake).
  set_property(GLOBAL APPEND PROPERTY KIT_PROGRAM_TARGETS ${target})
endfunction()

# kit_test(<target> <sources>... [LIBS <libs>...] [ALONE <gtest patterns>...]):
# a GoogleTest binary. Tests learn where the kit and the corpus are from KIT_DIR
# and KIT_CORPUS_DIR. The tests ALONE names run with no other test at once.
function(kit_test target)
  if(NOT KIT_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "LIBS;ALONE" ${ARGN})
  add_executable(${target} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${target} PRIVATE ${T_LIBS} kit_dos_testing GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    KIT_DIR="${KIT_DIR}" KIT_CORPUS_DIR="${KIT_CORPUS_DIR}"
    KIT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # Every test keeps the kit's state (journals, records) in the build tree,
  # never in the home folder of whoever runs it.
  # Tests with "Corpus" in their names read the corpus: they are labelled so
  # that `ctest -L corpus` (or -LE corpus) picks them out.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST TEST_FILTER "*Corpus*"
    PROPERTIES LABELS corpus
               ENVIRONMENT "KIT_DIR=${KIT_DIR};KIT_CORPUS_DIR=${KIT_CORPUS_DIR};XDG_STATE_HOME=${CMAKE_BINARY_DIR}/test-state")
  set(others "-*Corpus*")
  if(T_ALONE)
    list(JOIN T_ALONE ":" alone)
    string(APPEND others ":${alone}")
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST TEST_FILTER "${alone}"
      PROPERTIES RUN_SERIAL TRUE
                 ENVIRONMENT "KIT_DIR=${KIT_DIR};KIT_CORPUS_DIR=${KIT_CORPUS_DIR};XDG_STATE_HOME=${CMAKE_BINARY_DIR}/test-state")
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST TEST_FILTER "${others}"
    PROPERTIES ENVIRONMENT "KIT_DIR=${KIT_DIR};KIT_CORPUS_DIR=${KIT_CORPUS_DIR};XDG_STATE_HOME=${CMAKE_BINARY_DIR}/test-state")
endfunction()

# kit_corpus_test(<name> <command>...): a test that is not a GoogleTest binary
# and reads the corpus; skipped, saying why, when the corpus is missing.
function(kit_corpus_test name)
  if(NOT KIT_TESTS)
    return()
  endif()
  add_test(NAME ${name}
    COMMAND sh -c "test -d \"$0\" || { echo \"skipped: no corpus at $0\"; exit 77; }; exec \"$@\""
            "${KIT_CORPUS_DIR}" ${ARGN})
  set_tests_properties(${name} PROPERTIES LABELS corpus SKIP_RETURN_CODE 77)
endfunction()

# kit_fuzz_target(<target> <sources>... LIBS <libs>... [SEEDS <dir> TEST <name>]):
# a fuzz target, built into build/fuzz/. With KIT_FUZZ it is a libFuzzer
# program; in the test build it runs the files and folders it is given instead,
# and the test FuzzSeeds.<name> replays SEEDS through it.
function(kit_fuzz_target target)
  cmake_parse_arguments(F "" "SEEDS;TEST" "LIBS" ${ARGN})
  if(KIT_FUZZ)
    add_executable(${target} ${F_UNPARSED_ARGUMENTS})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_targets ${target})
  elseif(KIT_TESTS)
    add_executable(${target} ${F_UNPARSED_ARGUMENTS}
                   "${CMAKE_SOURCE_DIR}/tests/support/fuzz_replay_main.cc")
  else()
    return()
  endif()
  target_link_libraries(${target} PRIVATE ${F_LIBS})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
  if(F_SEEDS AND NOT KIT_FUZZ)
    add_test(NAME FuzzSeeds.${F_TEST} COMMAND ${target} "${F_SEEDS}")
  endif()
endfunction()
