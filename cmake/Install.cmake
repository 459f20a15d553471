# What `cmake --install` puts where, for any prefix, and so what the Debian package holds.
#
#   lib/lirandel/   Lirandel and Kestrun side by side: the window runs the filter beside itself.
#                   Literally lib/, whatever the platform's LIBDIR, so that the launcher finds
#                   the window at the same place relative to itself everywhere.
#   bin/            the launcher lirandel, a link to Kestrun, and the other console programs
#   share/lirandel/ the shipped tables and their README
#   share/...       menu entries, icons, AppStream metadata, manual pages, the licence terms
#
# A new program, table, manual page or menu entry is one entry in the lists below.
include(GNUInstallDirs)

# The same modes whatever the umask of whoever installs or packages.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(LIRANDEL_INSTALL_PROGRAMDIR lib/lirandel)
set(LIRANDEL_INSTALL_TABLEDIR ${CMAKE_INSTALL_DATADIR}/lirandel)
# Debian's name for the folder, not GNUInstallDirs' share/doc/Lirandel.
set(LIRANDEL_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/lirandel)

# Programs of their own that go straight into bin/ (a window's only when the window is built).
set(LIRANDEL_BIN_PROGRAMS yayun yunshu)
# The shipped tables (each is also checked for glyphs by tests/fonts) and their README. The
# rhyme books and the examples lie beside words.txt, where the programs look for them
# (rhymes::rhymeBookPath, rhymes::examplesPath).
set(LIRANDEL_TABLES data/data.txt data/words.txt data/pingshui.txt data/cilin.txt data/examples.txt
                    data/ci-tunes.txt)
# A manual page for every program in bin/, packaging/man/NAME.SECTION; @PROJECT_VERSION@ in
# a page is replaced by the version.
set(LIRANDEL_MANUAL_PAGES Kestrun.1 lirandel.1 yayun.1 yunshu.1)
# Menu entries and their AppStream metadata, named ID.metainfo.xml.
set(LIRANDEL_DESKTOP_ENTRIES packaging/lirandel.desktop packaging/yunshu.desktop)
set(LIRANDEL_METAINFO packaging/example.c_seed_f1801c48.lirandel.metainfo.xml
                      packaging/example.c_seed_f1801c48.yunshu.metainfo.xml)

# Every installed program, as a path under the prefix, for the stripped install below.
set(installed_programs ${LIRANDEL_INSTALL_PROGRAMDIR}/Kestrun)
install(TARGETS Kestrun RUNTIME DESTINATION ${LIRANDEL_INSTALL_PROGRAMDIR})
foreach(program IN LISTS LIRANDEL_BIN_PROGRAMS)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    list(APPEND installed_programs ${CMAKE_INSTALL_BINDIR}/${program})
  endif()
endforeach()
install(FILES ${LIRANDEL_TABLES} data/README.md DESTINATION ${LIRANDEL_INSTALL_TABLEDIR})
# The shipped lexicon's compiled form, made by the build (rhymes/CMakeLists.txt) beside words.txt.
if(EXISTS ${PROJECT_SOURCE_DIR}/data/words.txt)
  install(FILES ${CMAKE_BINARY_DIR}/share/lirandel/words.compiled DESTINATION ${LIRANDEL_INSTALL_TABLEDIR})
endif()

# bin/NAME, a relative link to the program of that name in lib/lirandel/: it runs by hand
# from the PATH, and its real file stays beside the window.
function(lirandel_install_program_link name)
  cmake_path(ABSOLUTE_PATH LIRANDEL_INSTALL_PROGRAMDIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
    OUTPUT_VARIABLE programs)
  file(RELATIVE_PATH target ${CMAKE_INSTALL_FULL_BINDIR} ${programs}/${name})
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${name}\")
    message(STATUS \"Installing: \${link} -> ${target}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(CREATE_LINK \"${target}\" \"\${link}\" SYMBOLIC COPY_ON_ERROR)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${link}\")")
endfunction()

# Debian compresses manual pages and changelogs with gzip -9n: no name and no time in the
# header, so the package is the same on every build. Without gzip they are installed as
# they are.
find_program(LIRANDEL_GZIP gzip)
function(lirandel_compressed source output_variable)
  cmake_path(GET source FILENAME name)
  if(LIRANDEL_GZIP)
    set(compressed ${CMAKE_BINARY_DIR}/compressed/${name}.gz)
    # The shell's redirection cannot make the folder, and Make, unlike Ninja, does not either.
    add_custom_command(OUTPUT ${compressed}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/compressed
      COMMAND ${LIRANDEL_GZIP} -9n -c ${source} > ${compressed}
      DEPENDS ${source}
      COMMENT "Compressing ${name}")
    set(${output_variable} ${compressed} PARENT_SCOPE)
  else()
    set(${output_variable} ${source} PARENT_SCOPE)
  endif()
endfunction()

set(compressed_files)
foreach(page IN LISTS LIRANDEL_MANUAL_PAGES)
  cmake_path(GET page EXTENSION LAST_ONLY section)
  string(SUBSTRING ${section} 1 -1 section)
  configure_file(packaging/man/${page} ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  lirandel_compressed(${CMAKE_BINARY_DIR}/man/${page} compressed)
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  list(APPEND compressed_files ${compressed})
endforeach()

lirandel_compressed(${PROJECT_SOURCE_DIR}/packaging/changelog compressed)
install(FILES ${compressed} DESTINATION ${LIRANDEL_INSTALL_DOCDIR})
list(APPEND compressed_files ${compressed})
install(FILES packaging/copyright DESTINATION ${LIRANDEL_INSTALL_DOCDIR})
add_custom_target(lirandel-compressed ALL DEPENDS ${compressed_files})

if(TARGET Lirandel)
  install(TARGETS Lirandel RUNTIME DESTINATION ${LIRANDEL_INSTALL_PROGRAMDIR})
  list(APPEND installed_programs ${LIRANDEL_INSTALL_PROGRAMDIR}/Lirandel)
  install(FILES ${LIRANDEL_DESKTOP_ENTRIES} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${LIRANDEL_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  add_subdirectory(packaging)
endif()
lirandel_install_program_link(Kestrun)

# A stripped install (cpack, cmake --install --strip) drops the compiler's .comment section
# too, as Debian's own packaging does: it only names the compiler and its version.
if(CMAKE_OBJCOPY)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      foreach(program IN ITEMS ${installed_programs})
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\" COMMAND_ERROR_IS_FATAL ANY)
      endforeach()
    endif()")
endif()
