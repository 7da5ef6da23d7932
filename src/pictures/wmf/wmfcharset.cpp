// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/wmf/wmfcharset.h"

#include <array>

namespace pictures::wmf {

namespace {

// The code page of each set, by the names Qt's converters know it by, the preferred first.
struct CodePage
{
    quint8 charSet;
    std::array<const char*, 2> names;
};

constexpr CodePage codePages[] = {
    {MacCharSet, {"macintosh", "x-mac-roman"}},  {ShiftJisCharSet, {"windows-31j", "Shift_JIS"}},
    {HangulCharSet, {"windows-949", "EUC-KR"}},  {GbCharSet, {"GBK", "GB2312"}},
    {Big5CharSet, {"windows-950", "Big5"}},      {GreekCharSet, {"windows-1253", nullptr}},
    {TurkishCharSet, {"windows-1254", nullptr}}, {VietnameseCharSet, {"windows-1258", nullptr}},
    {HebrewCharSet, {"windows-1255", nullptr}},  {ArabicCharSet, {"windows-1256", nullptr}},
    {BalticCharSet, {"windows-1257", nullptr}},  {RussianCharSet, {"windows-1251", nullptr}},
    {ThaiCharSet, {"windows-874", nullptr}},     {EasternEuropeCharSet, {"windows-1250", nullptr}},
    {OemCharSet, {"IBM437", "cp437"}},
};

// The characters that Windows' Western code page puts where Latin-1 has control codes.
constexpr char16_t westernHighCharacters[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QChar westernCharacter(uchar byte)
{
    return byte >= 0x80 && byte < 0xA0 ? QChar(westernHighCharacters[byte - 0x80])
                                       : QChar(char16_t(byte));
}

// The bytes that Windows' Western code page leaves undefined.
bool undefinedInWestern(uchar byte)
{
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

bool isLeadByte(quint8 charSet, uchar byte)
{
    switch (charSet) {
    case ShiftJisCharSet:
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case HangulCharSet:
    case GbCharSet:
    case Big5CharSet:
        return byte >= 0x81 && byte <= 0xFE;
    default:
        return false;
    }
}

bool isDoubleByte(quint8 charSet)
{
    return charSet == ShiftJisCharSet || charSet == HangulCharSet || charSet == GbCharSet ||
           charSet == Big5CharSet;
}

void appendCharacter(DecodedText& decoded, char32_t character, qsizetype byteEnd)
{
    if (QChar::requiresSurrogates(character)) {
        decoded.text += QChar(QChar::highSurrogate(character));
        decoded.text += QChar(QChar::lowSurrogate(character));
    } else {
        decoded.text += QChar(char16_t(character));
    }
    decoded.pieces.push_back({decoded.text.size(), byteEnd});
}

} // namespace

DecodedText TextDecoder::decode(QByteArrayView bytes, quint8 charSet, SymbolSet symbols,
                                const std::function<bool(char32_t)>& available)
{
    DecodedText decoded;
    decoded.pieces.reserve(bytes.size());
    if (symbols != SymbolSet::None) {
        decoded.text.reserve(bytes.size());
        for (qsizetype index = 0; index < bytes.size(); ++index) {
            char32_t character = symbolCharacter(symbols, uchar(bytes[index]));
            if (available && !available(character)) {
                const char32_t shape = nearestShape(character);
                if (shape != 0 && available(shape)) {
                    character = shape;
                }
            }
            appendCharacter(decoded, character, index + 1);
        }
        return decoded;
    }
    QStringDecoder* decoder = decoderFor(charSet);
    if (decoder == nullptr) {
        // The Western code page; a symbol set with a face of its own keeps its code points,
        // which the face's symbol encoding maps.
        decoded.text.resize(bytes.size());
        for (qsizetype index = 0; index < bytes.size(); ++index) {
            const auto byte = uchar(bytes[index]);
            decoded.text[index] =
                charSet == SymbolCharSet ? QChar(char16_t(byte)) : westernCharacter(byte);
            decoded.pieces.push_back({index + 1, index + 1});
        }
        return decoded;
    }
    if (!isDoubleByte(charSet)) {
        decoded.text = QString(decoder->decode(bytes));
        decoder->resetState();
        if (decoded.text.size() == bytes.size()) {
            for (qsizetype index = 0; index < bytes.size(); ++index) {
                decoded.pieces.push_back({index + 1, index + 1});
            }
            return decoded;
        }
        decoded.text.clear(); // a byte that did not give one unit: decode them one by one
    }
    // One character at a time, each decoded on its own, so that its units and bytes are known.
    qsizetype index = 0;
    while (index < bytes.size()) {
        const qsizetype length =
            isLeadByte(charSet, uchar(bytes[index])) && index + 1 < bytes.size() ? 2 : 1;
        decoded.text += QString(decoder->decode(bytes.sliced(index, length)));
        decoder->resetState();
        index += length;
        decoded.pieces.push_back({decoded.text.size(), index});
    }
    return decoded;
}

QStringDecoder* TextDecoder::decoderFor(quint8 charSet)
{
    auto found = m_decoders.find(charSet);
    if (found == m_decoders.end()) {
        QStringDecoder made;
        for (const CodePage& page : codePages) {
            if (page.charSet != charSet) {
                continue;
            }
            for (const char* name : page.names) {
                if (name != nullptr && !made.isValid()) {
                    made = QStringDecoder(name, QStringConverter::Flag::Stateless);
                }
            }
        }
        found = m_decoders.emplace(charSet, std::move(made)).first;
    }
    return found->second.isValid() ? &found->second : nullptr;
}

quint8 charSetForText(quint8 declared, quint8 implied, QByteArrayView bytes)
{
    if (implied == 0 || (declared != DefaultCharSet && declared != AnsiCharSet)) {
        return declared;
    }
    if (declared == DefaultCharSet) {
        return implied;
    }
    for (const char byte : bytes) {
        if (undefinedInWestern(uchar(byte))) {
            return implied;
        }
    }
    return declared;
}

bool shapedAsWhole(quint8 charSet)
{
    return charSet == HebrewCharSet || charSet == ArabicCharSet || charSet == ThaiCharSet;
}

QStringList facesFor(const QString& face, quint8 charSet)
{
    QStringList faces;
    if (!face.isEmpty()) {
        faces << face;
        // Faces of the 16-bit era came one a script, named by a suffix.
        for (const QLatin1String suffix :
             {QLatin1String(" CE"), QLatin1String(" Cyr"), QLatin1String(" Greek"),
              QLatin1String(" Tur"), QLatin1String(" Baltic")}) {
            if (face.endsWith(suffix, Qt::CaseInsensitive) && face.size() > suffix.size()) {
                faces << face.first(face.size() - suffix.size());
            }
        }
    }
    const auto serif = [&face] {
        for (const QLatin1String word :
             {QLatin1String("Ming"), QLatin1String("Song"), QLatin1String("Sun"),
              QLatin1String("Mincho"), QLatin1String("Batang"), QLatin1String("Kai")}) {
            if (face.contains(word, Qt::CaseInsensitive)) {
                return true;
            }
        }
        for (const char16_t mark : {u'明', u'宋', u'楷', u'바'}) {
            if (face.contains(QChar(mark))) {
                return true;
            }
        }
        return false;
    };
    const char* region = nullptr;
    switch (charSet) {
    case ShiftJisCharSet:
        region = "JP";
        break;
    case HangulCharSet:
        region = "KR";
        break;
    case GbCharSet:
        region = "SC";
        break;
    case Big5CharSet:
        region = "TC";
        break;
    default:
        return faces;
    }
    const QString family =
        QStringLiteral("Noto %1 CJK %2")
            .arg(serif() ? QStringLiteral("Serif") : QStringLiteral("Sans"), QLatin1String(region));
    faces << family;
    return faces;
}

} // namespace pictures::wmf
