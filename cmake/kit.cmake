# SPDX-License-Identifier: GPL-3.0-or-later
# The kit's programs are listed once, each where it is built, by kit_program (or
# kit_program_entry for one built another way). From that list the build makes
# the links of bin/ and of the completion, the static links, the completion
# script, and kit_programs.h, which the help, manual page and completion tests
# read.

# Where the build makes the completion script (from packaging/veskan-kit.bash.in).
set(KIT_COMPLETION_SCRIPT "${CMAKE_BINARY_DIR}/veskan-kit.bash")

# kit_program(<target> <name> [flags] <sources>...): a program of the kit, built
# into build/kit/ under the name the other programs call it by.
function(kit_program target name)
  cmake_parse_arguments(P "IN_BIN;STATIC;STATIC_RUNTIME;INTERNAL" "COMPLETES;SWITCHES" "" ${ARGN})
  add_executable(${target} ${P_UNPARSED_ARGUMENTS})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME "${name}"
    RUNTIME_OUTPUT_DIRECTORY "${KIT_DIR}")
  set(flags "")
  foreach(flag IN ITEMS IN_BIN STATIC STATIC_RUNTIME INTERNAL)
    if(P_${flag})
      list(APPEND flags ${flag})
    endif()
  endforeach()
  foreach(option IN ITEMS COMPLETES SWITCHES)
    if(DEFINED P_${option})
      list(APPEND flags ${option} "${P_${option}}")
    endif()
  endforeach()
  kit_program_entry(${target} "${name}" ${flags})
endfunction()

# kit_program_entry(<target> <name> [IN_BIN] [STATIC | STATIC_RUNTIME] [INTERNAL]
#                   [TOOL] [FILE <file name>] [COMPLETES "<extensions>"]
#                   [SWITCHES "<switches>"]): records a program built by <target>.
#   IN_BIN          a command a user types: linked from bin/
#   STATIC          linked wholly statically; STATIC_RUNTIME: the C++ runtime only
#   INTERNAL        started by the kit alone: no help, manual page or completion
#   TOOL            installed in bin/ itself, not in the kit's folder
#   FILE            the target is built under this file name and <name> is a link
#                   beside it; both are commands, the manual page is the file's
#   COMPLETES       completion offers the files of these extensions ("*": every
#                   file) and the folders on the way
#   SWITCHES        and these switches, for a word of "/" and a letter at most;
#                   a program without either has its completion, if any, written
#                   in packaging/veskan-kit.bash.in
function(kit_program_entry target name)
  cmake_parse_arguments(P "IN_BIN;STATIC;STATIC_RUNTIME;INTERNAL;TOOL" "FILE;COMPLETES;SWITCHES" ""
                        ${ARGN})
  if(P_TOOL)
    set_property(GLOBAL APPEND PROPERTY KIT_TOOL_TARGETS ${target})
  else()
    # Every program of the kit is installed into the kit's folder (cmake/install.cmake).
    set_property(GLOBAL APPEND PROPERTY KIT_PROGRAM_TARGETS ${target})
  endif()
  if(P_STATIC)
    set_property(GLOBAL APPEND PROPERTY KIT_STATIC_TARGETS ${target})
  elseif(P_STATIC_RUNTIME)
    set_property(GLOBAL APPEND PROPERTY KIT_STATIC_RUNTIME_TARGETS ${target})
  endif()
  set(names "${name}")
  if(P_FILE)
    set_property(GLOBAL APPEND PROPERTY KIT_PROGRAM_FILE_LINKS "${name}" "${P_FILE}")
    list(APPEND names "${P_FILE}")
  endif()
  if(P_IN_BIN)
    set_property(GLOBAL APPEND PROPERTY KIT_BIN_LINKS ${names})
  endif()
  if(P_INTERNAL)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY KIT_COMPLETED_NAMES ${names})
  if(DEFINED P_COMPLETES OR DEFINED P_SWITCHES)
    kit_completion_branch(branch "${names}" "${P_COMPLETES}" "${P_SWITCHES}")
    set_property(GLOBAL APPEND_STRING PROPERTY KIT_COMPLETION_BRANCHES "${branch}")
  endif()
  if(P_FILE)
    set(page "${P_FILE}")
  else()
    set(page "${name}")
  endif()
  if(P_TOOL)
    set(path "$<TARGET_FILE:${target}>")
  else()
    set(path "${KIT_DIR}/${name}")
  endif()
  set_property(GLOBAL APPEND_STRING PROPERTY KIT_PROGRAMS_TABLE
    "    {\"${name}\", \"${path}\", \"${page}\", \"${P_COMPLETES}\", \"${P_SWITCHES}\"},\n")
endfunction()

# Sets <out> to <word> as one word of bash: quoted unless it is plain.
function(kit_shell_word out word)
  if(NOT word MATCHES "^[A-Za-z0-9_./-]+$")
    string(REPLACE "'" "'\\''" word "${word}")
    set(word "'${word}'")
  endif()
  set(${out} "${word}" PARENT_SCOPE)
endfunction()

# Sets <out> to the completion script's `case` branch for a program known by
# <names>, offered <switches> and the files of <extensions>.
function(kit_completion_branch out names extensions switches)
  set(patterns "")
  foreach(name IN LISTS names)
    kit_shell_word(word "${name}")
    list(APPEND patterns "${word}")
  endforeach()
  list(JOIN patterns " | " patterns)
  set(offer_files "")
  if(extensions STREQUAL "*")
    set(offer_files "_veskan_files")
  elseif(NOT extensions STREQUAL "")
    set(offer_files "_veskan_files ${extensions}")
  endif()
  if(switches STREQUAL "")
    set(${out} "    ${patterns}) ${offer_files} ;;\n" PARENT_SCOPE)
    return()
  endif()
  set(branch "    ${patterns})\n")
  string(APPEND branch "      [[ \$cur == /* && \${#cur} -le 2 ]] && _veskan_words ${switches}\n")
  if(NOT offer_files STREQUAL "")
    string(APPEND branch "      ${offer_files}\n")
  endif()
  set(${out} "${branch}      ;;\n" PARENT_SCOPE)
endfunction()

# Makes the completion script from packaging/veskan-kit.bash.in: the branches of
# the programs declared with COMPLETES or SWITCHES, and every completed name on
# its complete line, in the order of the list.
function(kit_write_completion)
  get_property(KIT_COMPLETION_BRANCHES GLOBAL PROPERTY KIT_COMPLETION_BRANCHES)
  string(REGEX REPLACE "\n$" "" KIT_COMPLETION_BRANCHES "${KIT_COMPLETION_BRANCHES}")
  get_property(names GLOBAL PROPERTY KIT_COMPLETED_NAMES)
  # Lines of the complete command are kept under 100 columns.
  set(line "complete -F _veskan_kit")
  set(words "")
  foreach(name IN LISTS names)
    kit_shell_word(word "${name}")
    string(LENGTH "${line} ${word} \\" length)
    if(length GREATER 100)
      string(APPEND words " \\\n ")
      set(line " ")
    endif()
    string(APPEND words " ${word}")
    string(APPEND line " ${word}")
  endforeach()
  string(SUBSTRING "${words}" 1 -1 KIT_COMPLETED_WORDS)
  configure_file("${CMAKE_SOURCE_DIR}/packaging/veskan-kit.bash.in" "${KIT_COMPLETION_SCRIPT}" @ONLY)
endfunction()

# Writes kit_programs.h into the build tree and makes the target kit_programs,
# which builds every program (the tests that run FOLMA depend on it, since a
# run may start any of them); called once every part of the kit is known.
function(kit_write_program_list)
  get_property(table GLOBAL PROPERTY KIT_PROGRAMS_TABLE)
  get_property(targets GLOBAL PROPERTY KIT_PROGRAM_TARGETS)
  get_property(tools GLOBAL PROPERTY KIT_TOOL_TARGETS)
  get_property(completed GLOBAL PROPERTY KIT_COMPLETED_NAMES)
  list(JOIN completed "\", \"" completed)
  file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/kit_programs.h" CONTENT
"// Made by the build from the kit_program lines of the CMakeLists.txt files.
#pragma once

namespace kit_programs {

struct Program {
  const char* name;       // as --version names it
  const char* path;       // in the build tree
  const char* man_page;   // without its section
  const char* completes;  // the extensions of the files completion offers it, \"*\" for all
  const char* switches;   // the switches completion offers it
};

// Every program with a help text, a manual page and completion.
inline constexpr Program kAll[] = {
${table}};

// Every name the completion is installed under.
inline constexpr const char* kCompleted[] = {\"${completed}\"};

}  // namespace kit_programs
")
  add_custom_target(kit_programs DEPENDS ${targets} ${tools})
  kit_write_completion()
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
  # Test code may use tests/support, outside the layers (cmake/layers.cmake).
  set_property(TARGET ${target} PROPERTY KIT_TEST_CODE TRUE)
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
  set_property(TARGET ${target} PROPERTY KIT_TEST_CODE TRUE)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
  if(F_SEEDS AND NOT KIT_FUZZ)
    add_test(NAME FuzzSeeds.${F_TEST} COMMAND ${target} "${F_SEEDS}")
  endif()
endfunction()
