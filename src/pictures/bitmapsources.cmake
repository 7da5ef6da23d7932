# SPDX-License-Identifier: GPL-3.0-or-later
# The BMP and icon readers' sources, shared by the pictures library and their fuzzer: the
# readers, the sampling of rows and runs, and the PNG reader that icons' entries go through.
# The bitmap decoder they use (dib) comes with the metafile player's sources.
set(BITMAP_SOURCES
  reasons.h
  bitmapfile.h bitmapfile.cpp
  sampling.h
  bitmaprows.h bitmaprows.cpp
  runlength.h runlength.cpp
  iconfile.h iconfile.cpp
  pngfile.h pngfile.cpp
)
list(TRANSFORM BITMAP_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
