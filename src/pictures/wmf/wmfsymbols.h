// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

namespace pictures::wmf {

// The symbol fonts whose code points stand for pictures rather than letters; text in them is
// drawn as the Unicode characters the pictures are.
enum class SymbolSet
{
    None,
    Symbol,
    Wingdings,
    Wingdings2,
    Wingdings3,
    Webdings,
    MtExtra,
};

// The symbol set of a face name, compared without case; None for every other face.
SymbolSet symbolSetForFace(QStringView face);

// The Unicode character the code point of a symbol set shows; a space for code points the set
// leaves empty.
char32_t symbolCharacter(SymbolSet set, unsigned char code);

// A common character of nearly the same shape, for a symbol that few faces have (arrows,
// stars, hands, ballot boxes and the like); 0 when there is none.
char32_t nearestShape(char32_t symbol);

} // namespace pictures::wmf
