# SPDX-License-Identifier: GPL-3.0-or-later
# A Debian package of the installed program: `cpack -G DEB` in the build folder.
# Its library dependencies are worked out from the binary by dpkg-shlibdeps, so installing it
# pulls in exactly the Qt libraries it links.
# Its name, section, maintainer, description, dependencies and recommendations are those of
# the source package, debian/control, which dpkg-buildpackage builds the same package from.
include(${CMAKE_CURRENT_LIST_DIR}/DebianControl.cmake)
read_debian_control(${PROJECT_SOURCE_DIR}/debian/control control)
set(CPACK_PACKAGE_NAME "${control_Package}")
set(CPACK_PACKAGE_VENDOR "Tavin's 5-in-1 Software contributors")
set(CPACK_PACKAGE_CONTACT "${control_Maintainer}")
# The description's first line is its summary; the lines after it, its long form.
string(REPLACE "\n" ";" description_lines "${control_Description}")
list(POP_FRONT description_lines CPACK_PACKAGE_DESCRIPTION_SUMMARY)
list(JOIN description_lines "\n" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
# The first packaging of this version: the package is 1.0.0-1, and its history is
# /usr/share/doc/fiveinone/changelog.Debian.gz (debian/changelog).
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "fiveinone")
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "${control_Section}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "${control_Priority}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
debian_relations("${control_Depends}" CPACK_DEBIAN_PACKAGE_DEPENDS)
debian_relations("${control_Recommends}" CPACK_DEBIAN_PACKAGE_RECOMMENDS)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
# Only what the install rules name goes in: the program, its manual page, its menu entry,
# metainfo and icons, and the copyright and changelog files.
# The libraries, tests, benchmarks and build tools have no install rules.
# Installed beside the system's libraries, the program needs no run-time search path of its own.
set_target_properties(fiveinone PROPERTIES INSTALL_RPATH "")
# Relocations resolved at start-up, then made read-only, as Debian's own builds link programs.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  target_link_options(fiveinone PRIVATE "LINKER:-z,relro" "LINKER:-z,now")
endif()
include(CPack)
