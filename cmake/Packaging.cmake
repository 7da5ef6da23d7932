# A Debian package of the installed program: `cpack -G DEB` in the build folder.
# Its library dependencies are worked out from the binary by dpkg-shlibdeps, so installing it
# pulls in exactly the Qt libraries it links.
set(CPACK_PACKAGE_NAME "fiveinone")
set(CPACK_PACKAGE_VENDOR "Tavin's 5-in-1 Software contributors")
set(CPACK_PACKAGE_CONTACT "Tavin's 5-in-1 Software contributors <fiveinone@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Five small desktop tools in one window")
# Debian wants the long description in lines of under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "A plain-text editor with its own file browser, a statistics calculator,\n"
    "a file manager, an image viewer and a calendar with a running clock,\n"
    "in one maximized window.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "fiveinone")
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds its window-system plugins at run time, so no linked library names them; without
# them the program cannot open its window, even when recommended packages are left out.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The window's fonts are substituted by metric-compatible faces when they are there.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
# Only what the install rules name goes in: the program, its menu entry, metainfo and icons.
# The libraries, tests, benchmarks and build tools have no install rules.
# Installed beside the system's libraries, the program needs no run-time search path of its own.
set_target_properties(fiveinone PROPERTIES INSTALL_RPATH "")
include(CPack)
