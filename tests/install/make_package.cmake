# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DCPACK=... -DCONFIG=.../CPackConfig.cmake -DDIR=... -P make_package.cmake
# Makes the kit's Debian package afresh in DIR, for the tests of the package.
# Without the Debian tools it makes none, and those tests skip.
file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}")
find_program(dpkg_deb dpkg-deb)
find_program(dpkg_shlibdeps dpkg-shlibdeps)
if(NOT dpkg_deb OR NOT dpkg_shlibdeps)
  message(STATUS "no package made: dpkg-deb and dpkg-shlibdeps (dpkg-dev) are needed")
  return()
endif()
execute_process(COMMAND "${CPACK}" -G DEB --config "${CONFIG}" -B "${DIR}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed")
endif()
