# SPDX-License-Identifier: GPL-3.0-or-later
# Runs lupdate over the sources into a copy of the .ts file and fails when
# the copy holds a text with no translation (type="unfinished") or one the
# sources no longer have (type="vanished" or "obsolete").
# Variables: LUPDATE, TS_FILE, WORK_DIR, SOURCES, OPTIONS, INCLUDE_DIR.
get_filename_component(ts_name ${TS_FILE} NAME)
set(copy ${WORK_DIR}/check-${ts_name})
file(COPY_FILE ${TS_FILE} ${copy})
# lupdate takes its list of sources from a file: the list is long.
string(REPLACE ";" "\n" source_lines "${SOURCES}")
file(WRITE ${WORK_DIR}/check-sources.lst "${source_lines}\n")
execute_process(
    COMMAND ${LUPDATE} ${OPTIONS} -I ${INCLUDE_DIR} @${WORK_DIR}/check-sources.lst -ts ${copy}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lupdate failed:\n${output}")
endif()
file(STRINGS ${copy} open_entries REGEX "type=\"(unfinished|vanished|obsolete)\"")
if(open_entries)
    file(READ ${copy} contents)
    string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*<translation type=\"(unfinished|vanished|obsolete)\""
           found "${contents}")
    string(REPLACE ";" "\n" found "${found}")
    message(FATAL_ERROR "${ts_name} is not up to date with the sources (run the "
                        "kvelmar_ui_lupdate target and translate the new texts):\n${found}")
endif()
message(STATUS "${ts_name}: every text translated")
