# Every text of the window's sources has a finished translation in TS_FILE: a copy of it is
# brought up to date from SOURCE_DIR with LUPDATE, and must then hold no unfinished message.
get_filename_component(name "${TS_FILE}" NAME)
set(copy "${WORK_DIR}/${name}")
file(MAKE_DIRECTORY "${WORK_DIR}")
configure_file("${TS_FILE}" "${copy}" COPYONLY)
execute_process(COMMAND "${LUPDATE}" "${SOURCE_DIR}" -ts "${copy}" -no-obsolete -locations none -silent
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lupdate failed: ${result}")
endif()
file(STRINGS "${copy}" unfinished REGEX "type=\"unfinished\"")
if(unfinished)
  message(FATAL_ERROR "${TS_FILE} lacks translations; run `cmake --build <build> --target yunshu_window_lupdate` "
                      "and translate what it marks unfinished")
endif()
