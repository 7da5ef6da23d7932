# A Debian package of the installed program: `cpack -G DEB` in the build folder.
# Its library dependencies are worked out from the binary by dpkg-shlibdeps, so installing it
# pulls in exactly the Qt libraries it links.
set(CPACK_PACKAGE_NAME "fiveinone")
set(CPACK_PACKAGE_VENDOR "Tavin's 5-in-1 Software contributors")
set(CPACK_PACKAGE_CONTACT "Tavin's 5-in-1 Software contributors <fiveinone@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Five small desktop tools in one window")
set(CPACK_PACKAGE_DESCRIPTION
    "A plain-text editor with its own file browser, a statistics calculator, a file manager, an image viewer and a calendar with a running clock, in one maximized window.")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "fiveinone")
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
include(CPack)
