# Installation and the Debian package.
#
# cmake --install build puts quil and quil-sim into bin/, their manual pages
# into share/man/man1/, the bundled example into share/quil/examples/, the
# README into share/doc/quil/, and the DOS executables, where this build
# makes them, into share/quil/dos/. cpack (tools/package) makes a .deb of
# the same files for /usr, its dependencies found by dpkg-shlibdeps.
include(GNUInstallDirs)

if(TARGET quil AND TARGET quil-sim)
  install(TARGETS quil quil-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES man/quil.1 man/quil-sim.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES examples/PROG.HEX examples/QUIL.SET DESTINATION ${CMAKE_INSTALL_DATADIR}/quil/examples)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The DOS program and its builds for the other 27010 wirings.
if(TARGET quil_dos)
  foreach(dos_program QUIL QUIL8 QUIL4 QUIL0 QUIL0X4)
    # OPTIONAL: a build of quil and quil-sim alone (tools/demo) leaves them out.
    install(FILES ${CMAKE_BINARY_DIR}/dos/${dos_program}.EXE DESTINATION ${CMAKE_INSTALL_DATADIR}/quil/dos OPTIONAL)
  endforeach()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quil)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "PC-side program of the Quillon EPROM emulator")
set(CPACK_PACKAGE_CONTACT "QUIL developers <quil@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}
 quil reads an assembler's output (Intel Hex, Motorola S, hex text, raw
 binary) into the image the emulated EPROMs must hold, keeps it in the cache
 file QUIL.BIN, edits it on a full-screen hex editor, keeps ten setups in
 QUIL.SET behind a full-screen setup menu with a wiring diagram, and sends
 the image to the emulator over a parallel port (Linux ppdev).
 .
 quil-sim is the same program with a model of the emulator on LPT1, for
 trying it without the hardware and for seeing what the emulator receives.")
include(CPack)
