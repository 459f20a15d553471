# A test whose tool is missing on this machine still appears in every run, as skipped and
# with the reason, instead of failing configure or vanishing unnoticed.
function(lirandel_skipped_test name reason)
  message(STATUS "Skipping ${name}: ${reason}")
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "skipped: ${reason}")
  set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped: " ${ARGN})
endfunction()
