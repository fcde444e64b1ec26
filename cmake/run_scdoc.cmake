# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DSCDOC=... -DGZIP=... -DSOURCE=page.1.scd -DPAGE=build/man/page.1 -P run_scdoc.cmake
# Makes the manual page PAGE from its scdoc source, and PAGE.gz as it is shipped.
execute_process(COMMAND "${SCDOC}" INPUT_FILE "${SOURCE}" OUTPUT_FILE "${PAGE}.new"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${PAGE}.new")
  message(FATAL_ERROR "scdoc failed on ${SOURCE}")
endif()
file(RENAME "${PAGE}.new" "${PAGE}")
# -n: no name or time stamp in the archive, so the same page gives the same bytes.
execute_process(COMMAND "${GZIP}" -9 -n -c "${PAGE}" OUTPUT_FILE "${PAGE}.gz.new"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${PAGE}.gz.new")
  message(FATAL_ERROR "gzip failed on ${PAGE}")
endif()
file(RENAME "${PAGE}.gz.new" "${PAGE}.gz")
