# SPDX-License-Identifier: GPL-3.0-or-later
# Reads debian/control, so that the package cpack makes says what the source package says.

# Sets <prefix>_<Field> to the value of each field of the control file's paragraphs (the
# source's and the one binary package's), continuation lines joined with "\n" and comment
# lines left out, as written, without the blank that starts a continuation line.
function(read_debian_control path prefix)
  file(READ "${path}" text)
  string(REPLACE ";" "\\;" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(field "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^#")
      continue()
    elseif(line MATCHES "^([A-Za-z0-9-]+):[ \t]*(.*)$")
      set(field "${CMAKE_MATCH_1}")
      set(${prefix}_${field} "${CMAKE_MATCH_2}")
    elseif(line MATCHES "^[ \t]+(.*)$" AND field)
      set(${prefix}_${field} "${${prefix}_${field}}\n${CMAKE_MATCH_1}")
    else()
      set(field "")
    endif()
    if(field)
      set(${prefix}_${field} "${${prefix}_${field}}" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

# The relations of a field (Depends, Recommends) as one line, without the substitution
# variables that only debhelper fills in (${shlibs:Depends}, ${misc:Depends}).
function(debian_relations value out)
  string(REPLACE "\n" " " value "${value}")
  string(REGEX REPLACE "\\$\\{[^}]*\\}[ \t]*,?" "" value "${value}")
  string(REGEX REPLACE "[ \t]*,[ \t]*" ", " value "${value}")
  string(REGEX REPLACE "^[ ,]+|[ ,]+$" "" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
