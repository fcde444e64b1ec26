# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DKIT_SOURCE_DIR=<repository> -DTREE=<small tree> [-DBUILD=<folder>] -P expect_faults.cmake:
# runs the layer check on a small tree made to break the layers (the include
# check, with the tree's libraries.txt for the folders' libraries, or with BUILD
# the link check of its configuration) and fails unless
# the check fails naming exactly the faults of the tree's expected.txt.
if(BUILD)
  file(REMOVE_RECURSE "${BUILD}")
  set(command "${CMAKE_COMMAND}" -S "${TREE}" -B "${BUILD}" "-DKIT_SOURCE_DIR=${KIT_SOURCE_DIR}")
else()
  set(command "${CMAKE_COMMAND}" "-DROOT=${TREE}" "-DLIBRARIES=${TREE}/libraries.txt"
      -P "${KIT_SOURCE_DIR}/cmake/check_layers.cmake")
endif()
execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE said)
if(BUILD)
  file(REMOVE_RECURSE "${BUILD}")
endif()
if(status EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that breaks the layers")
endif()
# The faults: the lines written before CMake's own error.
string(FIND "${said}" "CMake Error" end)
string(SUBSTRING "${said}" 0 ${end} said)
string(REGEX REPLACE "\n+$" "" said "${said}")
string(REPLACE "\n" ";" named "${said}")
file(STRINGS "${TREE}/expected.txt" expected)
list(SORT named)
list(SORT expected)
if(NOT named STREQUAL expected)
  list(JOIN named "\n  " named)
  list(JOIN expected "\n  " expected)
  message(FATAL_ERROR "the check named:\n  ${named}\nand should have named:\n  ${expected}")
endif()
