// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/wmf/wmfcharset.h"

#include <optional>
#include <QByteArrayView>

namespace pictures::wmf {

// What is known of a face that metafiles often name, beyond its name: the character set of
// the Chinese, Japanese and Korean faces, in which their text is written whatever set the file
// declares; and, where the face's published metrics give them, how far its cell reaches above
// and below the baseline, so that text set by its top or bottom stays in place when another
// face stands in for it.
struct KnownFace
{
    quint8 charSet = AnsiCharSet;
    double ascent = 0;  // per em; 0 where it is not known
    double descent = 0; // per em
};

// The face that a font record's face-name bytes name, in Latin letters or in the face's own
// script and code page; none for the faces not known here.
std::optional<KnownFace> knownFace(QByteArrayView faceBytes, TextDecoder& decoder);

} // namespace pictures::wmf
