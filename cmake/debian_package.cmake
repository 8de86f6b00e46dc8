# The Debian package (cpack -G DEB in a build configured with
# -DCMAKE_INSTALL_PREFIX=/usr; scripts/package.sh does it all). dpkg-shlibdeps
# finds the libraries the programs link (SDL2, JACK, ALSA, libpng, zlib, the C++
# runtime); the data they read at run time is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME timbrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "TIMBRIX maintainers <maintainers@users.noreply.c-seed-0cb87747.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tone editor and sysex dump utility for the Roland JX-8P")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "tone editor and sysex dump utility for the Roland JX-8P\n\
 TIMBRIX edits every parameter of the JX-8P's tone on one screen and sends each\n\
 change at once; it loads, saves and backs up tones and banks. SYXDUMP moves\n\
 system exclusive dumps between files and the synthesizer. vjx8p is a JX-8P as\n\
 a program on a JACK server, for trying it all without the instrument.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Fonts 1-4 of the editor are the Hershey fonts; font 0 is the console font,
# with a few glyphs of the editor's own in its place when it is missing.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "hershey-fonts-data")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "console-setup-linux")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "jackd2, alsa-utils")
include(CPack)
