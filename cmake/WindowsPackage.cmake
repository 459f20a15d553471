# What the Windows build installs, and so what `cpack -G ZIP` packs into
# lirandel-VERSION-win64.zip: one folder that runs as it is unpacked.
#
#   Kestrun.exe yayun.exe   the console programs, the C++ runtime linked in
#   data.txt words.txt      the tables, beside the programs (yayun looks there on Windows),
#   pingshui.txt cilin.txt  the rhyme books, the 词谱 and the examples beside words.txt
#   ci-tunes.txt examples.txt
#   README.md               the project's README; data-README.md, the tables' sources
#   LICENSE.txt             the programs' licence; copyright.txt, every file's licence
#
# The windows (Lirandel.exe, yunshu.exe) go beside them when Qt for Windows builds them.
set(LIRANDEL_WINDOWS_PROGRAMS Kestrun yayun Lirandel yunshu)
set(LIRANDEL_WINDOWS_TABLES data/data.txt data/words.txt data/pingshui.txt data/cilin.txt
                            data/ci-tunes.txt data/examples.txt)

foreach(program IN LISTS LIRANDEL_WINDOWS_PROGRAMS)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION .)
  endif()
endforeach()
install(FILES ${LIRANDEL_WINDOWS_TABLES} README.md DESTINATION .)
# A compiled lexicon, where the build makes one beside words.txt.
install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/words.compiled DESTINATION . OPTIONAL)
install(FILES data/README.md DESTINATION . RENAME data-README.md)
install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES packaging/copyright DESTINATION . RENAME copyright.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME lirandel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME lirandel-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_STRIP_FILES ON)
# One top folder of the same name, so that unpacking never spills over the user's folder.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
