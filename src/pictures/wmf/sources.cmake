# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows metafile player's sources, shared by the pictures library and the fuzzer: the
# player itself, and the bitmap decoder and limits it shares with the BMP reader.
set(WMF_SOURCES
  wmf.h wmf.cpp
  wmfrecords.h wmfrecords.cpp
  wmfstate.h wmfstate.cpp
  wmfbitmap.h wmfbitmap.cpp
  wmfplayer.h wmfplayer.cpp wmfobjects.cpp wmfshapes.cpp wmftext.cpp wmfblits.cpp
  wmfwork.cpp
  wmfcharset.h wmfcharset.cpp
  wmffaces.h wmffaces.cpp
  wmfsymbols.h wmfsymbols.cpp
  wmfembedded.cpp
  ../dib.h ../dib.cpp ../limits.h
)
list(TRANSFORM WMF_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
