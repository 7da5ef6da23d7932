// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/wmf/wmfsymbols.h"

#include <functional>
#include <map>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <vector>

namespace pictures::wmf {

// The character sets, numbered as the format numbers them.
enum CharSet : quint8
{
    AnsiCharSet = 0,
    DefaultCharSet = 1,
    SymbolCharSet = 2,
    MacCharSet = 77,
    ShiftJisCharSet = 128,
    HangulCharSet = 129,
    GbCharSet = 134,
    Big5CharSet = 136,
    GreekCharSet = 161,
    TurkishCharSet = 162,
    VietnameseCharSet = 163,
    HebrewCharSet = 177,
    ArabicCharSet = 178,
    BalticCharSet = 186,
    RussianCharSet = 204,
    ThaiCharSet = 222,
    EasternEuropeCharSet = 238,
    OemCharSet = 255,
};

// Text decoded from a record's bytes, with the bytes each character came from, so that what the
// record gives per byte (the spacing of its characters) can be given per character.
struct DecodedText
{
    struct Piece
    {
        qsizetype textEnd; // where the character's UTF-16 units end in `text`
        qsizetype byteEnd; // where its bytes end in the record's string
    };
    QString text;
    std::vector<Piece> pieces; // one a character, in order
};

// Decodes text by the character set of the font it is drawn in: the Windows code page of the
// set (double-byte for the Japanese, Korean and Chinese sets), or the table of a symbol font.
// The code pages come from Qt's converters; the Western one, the default, from a table of its
// own, so that it costs nothing and is there on every build of Qt.
class TextDecoder
{
public:
    // `available` tells whether a symbol can be drawn; those that can't are replaced by the
    // nearest common shape. Empty: every symbol is taken as it is.
    DecodedText decode(QByteArrayView bytes, quint8 charSet, SymbolSet symbols,
                       const std::function<bool(char32_t)>& available = {});

private:
    QStringDecoder* decoderFor(quint8 charSet);

    std::map<quint8, QStringDecoder> m_decoders; // made on first use; invalid where Qt has none
};

// The set a text is decoded in: the one its font declares, but for a font that declares the
// default set, or the Western one while the bytes can't be Western text, in a face that implies
// a set of its own (`implied`, 0 for none): the file's writer then left the set to the face.
quint8 charSetForText(quint8 declared, quint8 implied, QByteArrayView bytes);

// Whether a set's text is shaped as a whole (right-to-left and combining scripts), so that its
// characters can't be placed one by one.
bool shapedAsWhole(quint8 charSet);

// The faces to ask for: the file's own, the same face without the old per-script suffix
// ("Arial Cyr"), and a face with the glyphs of a Japanese, Korean or Chinese set.
QStringList facesFor(const QString& face, quint8 charSet);

} // namespace pictures::wmf
