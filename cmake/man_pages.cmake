# SPDX-License-Identifier: GPL-3.0-or-later
# The manual pages: one scdoc source per program in docs/man/, made into
# build/man/NAME.1 and NAME.1.gz. Without scdoc the kit builds without them.
find_program(KIT_SCDOC scdoc)
find_program(KIT_GZIP gzip)
set(KIT_MAN_DIR "${CMAKE_BINARY_DIR}/man")
set(KIT_MAN_PAGES "")
if(KIT_SCDOC AND KIT_GZIP)
  file(MAKE_DIRECTORY "${KIT_MAN_DIR}")
  file(GLOB man_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/docs/man/*.scd")
  foreach(source IN LISTS man_sources)
    get_filename_component(page "${source}" NAME)
    string(REGEX REPLACE "\\.scd$" "" page "${page}")
    add_custom_command(
      OUTPUT "${KIT_MAN_DIR}/${page}" "${KIT_MAN_DIR}/${page}.gz"
      COMMAND "${CMAKE_COMMAND}" "-DSCDOC=${KIT_SCDOC}" "-DGZIP=${KIT_GZIP}"
              "-DSOURCE=${source}" "-DPAGE=${KIT_MAN_DIR}/${page}"
              -P "${CMAKE_SOURCE_DIR}/cmake/run_scdoc.cmake"
      DEPENDS "${source}" "${CMAKE_SOURCE_DIR}/cmake/run_scdoc.cmake"
      COMMENT "Making the manual page ${page}"
      VERBATIM)
    list(APPEND KIT_MAN_PAGES "${page}")
  endforeach()
  list(TRANSFORM KIT_MAN_PAGES PREPEND "${KIT_MAN_DIR}/" OUTPUT_VARIABLE man_outputs)
  add_custom_target(man_pages ALL DEPENDS ${man_outputs})
else()
  message(WARNING "scdoc or gzip not found: the manual pages are not made (scripts/deps.sh)")
endif()
