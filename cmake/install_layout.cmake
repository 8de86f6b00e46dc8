# Where an install puts everything (the file-system layout of a Linux system):
# the programs in bin/, the sample tone in share/timbrix/ (the editor finds it
# there from bin/), the manual pages, the menu entry and its icons, and the
# documentation in share/doc/timbrix/.
include(GNUInstallDirs)
install(TARGETS timbrix syxdump RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/TIMBRIX.SYX DESTINATION ${CMAKE_INSTALL_DATADIR}/timbrix)
install(FILES ${CMAKE_SOURCE_DIR}/data/timbrix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 48 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/data/icons/timbrix-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME timbrix.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs
        PATTERN man EXCLUDE)

# The manual pages, compressed as Debian keeps them (gzip -n: no name or date in
# the file, so the same page gives the same bytes).
find_program(GZIP_PROGRAM gzip REQUIRED)
set(manual_pages timbrix syxdump vjx8p)
set(compressed_pages)
foreach(page ${manual_pages})
  set(source ${CMAKE_SOURCE_DIR}/docs/man/${page}.1)
  set(compressed ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${source} > ${compressed}
    DEPENDS ${source} VERBATIM)
  list(APPEND compressed_pages ${compressed})
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${compressed_pages})
install(FILES ${compressed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
