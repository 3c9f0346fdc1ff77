# `cmake --install` lays the game out as a Linux package does: the binary in
# bin/, its window module in lib/liftsiege/, its files under share/liftsiege/
# (found from bin/ as ../share/liftsiege), a desktop entry and an icon.
# `cpack -G DEB` in the build folder packs the same tree.

install(TARGETS liftsiege RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# the window module where the binary looks for it: ../lib/liftsiege from bin/
install(TARGETS liftsiege-sdl LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/liftsiege)
install(DIRECTORY ${LIFTSIEGE_ROOT}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/liftsiege
        PATTERN "*.md" EXCLUDE)
install(FILES ${LIFTSIEGE_ROOT}/cmake/packaging/liftsiege.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${LIFTSIEGE_ROOT}/cmake/packaging/liftsiege.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# the licence, where a Debian package keeps it (the repository's LICENSE in that format)
install(FILES ${LIFTSIEGE_ROOT}/cmake/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/liftsiege)

set(CPACK_PACKAGE_NAME liftsiege)
set(CPACK_PACKAGE_VENDOR "Lift Siege")
set(CPACK_PACKAGE_CONTACT "Lift Siege developers <liftsiege@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Arcade shooter for upright screens: fire the swinging launcher, climb the tower")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${LIFTSIEGE_ROOT}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# the shared libraries come from dpkg-shlibdeps; the fonts the text is drawn
# with are files, not libraries, so they are named here
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# links in the shop open with xdg-open
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
