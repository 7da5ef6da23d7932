// SPDX-License-Identifier: GPL-3.0-or-later
// The characters and line ends of a document's bytes, and the way between 8-bit bytes and
// UTF-8.
#include "characters.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <QtEndian>

namespace editor {
namespace {

// The bytes of the UTF-8 sequence that the byte starts; 1 for any byte that starts none.
qsizetype sequenceLength(char byte)
{
    const auto lead = static_cast<unsigned char>(byte);
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// Where a character that the bytes cut off at their end starts: a lead byte among the last
// three whose sequence is longer than the bytes after it (no sequence has more than four);
// the bytes' size when they end on a whole character.
qsizetype cutOffCharacter(QByteArrayView bytes)
{
    for (qsizetype back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if (byte < 0x80)
            break;
        if (byte >= 0xC0)
            return sequenceLength(char(byte)) > back ? bytes.size() - back : bytes.size();
    }
    return bytes.size();
}

// The bits that are set in a word of eight bytes where any of them is beyond ASCII.
constexpr std::uint64_t highBits = 0x8080808080808080ULL;

// All the bytes' bits or-ed together a word at a time, which the compiler vectorizes: a third
// of the time of a loop that stops at the first byte beyond ASCII.
bool isAscii(QByteArrayView bytes)
{
    std::uint64_t bits = 0;
    qsizetype at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, 8);
        bits |= word;
    }
    for (; at < bytes.size(); ++at)
        bits |= static_cast<unsigned char>(bytes[at]);
    return (bits & highBits) == 0;
}

// The top bit of each byte of the word that is zero, and no other bit.
std::uint64_t zeroBytes(std::uint64_t word)
{
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    return ~(((word & low7) + low7) | word | low7);
}

// Eight bytes of the text, the first in the word's lowest byte, whatever the machine's order.
std::uint64_t wordAt(const unsigned char* bytes)
{
    return qFromLittleEndian<quint64>(bytes);
}

// Whether the text, starting on a character, holds only ASCII and the two-byte characters up to
// U+00FF (a lead C2 or C3, then one continuation byte). Eight bytes at a time, without a
// branch where they are not all ASCII: 24 ms for 100 MB of Western text, against 66 for the
// loop below, which text that passes needs no more. Any other text fails, the bytes that are no
// UTF-8 included.
bool onlyLatin1(QByteArrayView text)
{
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype size = text.size();
    std::uint64_t bad = 0;
    // The lowest byte's top bit when the byte before the word is a lead.
    std::uint64_t leadBefore = 0;
    qsizetype at = 0;
    for (; at + 8 <= size; at += 8) {
        const std::uint64_t word = wordAt(data + at);
        if (((word & highBits) | leadBefore) == 0)
            continue;
        const std::uint64_t continuations = zeroBytes((word & 0xC0C0C0C0C0C0C0C0ULL) ^ highBits);
        const std::uint64_t leads =
            zeroBytes((word & 0xFEFEFEFEFEFEFEFEULL) ^ 0xC2C2C2C2C2C2C2C2ULL);
        // C0 to FF: other leads than C2 and C3 have no place.
        const std::uint64_t topTwoBits = word & (word << 1) & highBits;
        // The byte after each lead continues it, and no other byte continues.
        bad |= (topTwoBits & ~leads) | (continuations ^ ((leads << 8) | leadBefore));
        leadBefore = leads >> 56;
    }
    bool lead = leadBefore != 0;
    for (; at < size; ++at) {
        const unsigned char byte = data[at];
        const bool isLead = (byte & 0xFE) == 0xC2;
        if (((byte & 0xC0) == 0xC0 && !isLead) || ((byte & 0xC0) == 0x80) != lead)
            return false;
        lead = isLead;
    }
    return bad == 0 && !lead;
}

} // namespace

QByteArrayView lineEndBytes(LineEnd lineEnd)
{
    return lineEnd == LineEnd::CrLf ? QByteArrayView("\r\n") : QByteArrayView("\n");
}

// Qt's QStringDecoder, with hasError and a check of the last character, tells the same, but
// takes 100 ms for the 100 MB of bench_editor_open where QByteArrayView::isValidUtf8 takes
// 42 (the whole open: 500 ms against 300 to 400), so only the character that a piece cuts off
// is handled here, and Qt's check takes the whole characters.
void ShapeScanner::add(QByteArrayView piece)
{
    if (piece.isEmpty())
        return;
    if (!m_lineEndFound) {
        if (const qsizetype found = piece.indexOf('\n'); found >= 0) {
            const char before = found > 0 ? piece[found - 1] : m_lastByte;
            m_lineEnd = before == '\r' ? LineEnd::CrLf : LineEnd::Lf;
            m_lineEndFound = true;
        }
    }
    m_empty = false;
    m_lastByte = piece.back();
    m_ascii = m_ascii && isAscii(piece);
    if (!m_utf8)
        return;
    // A character cut by the previous piece is finished with this one's first bytes.
    if (!m_cut.isEmpty()) {
        const qsizetype taken =
            std::min(sequenceLength(m_cut.front()) - m_cut.size(), piece.size());
        m_cut += piece.first(taken);
        piece = piece.sliced(taken);
        if (m_cut.size() < sequenceLength(m_cut.front()))
            return;
        m_utf8 = QByteArrayView(m_cut).isValidUtf8();
        m_cut.clear();
    }
    // A character that this piece cuts off waits for the next one.
    const qsizetype whole = cutOffCharacter(piece);
    m_cut = piece.sliced(whole).toByteArray();
    m_utf8 = m_utf8 && piece.first(whole).isValidUtf8();
}

DocumentShape ShapeScanner::shape() const
{
    DocumentShape shape;
    shape.utf8 = m_utf8 && m_cut.isEmpty();
    shape.lineEnd = m_lineEnd;
    shape.endsWithLineEnd = !m_empty && (m_lastByte == '\n' || m_lastByte == '\r');
    return shape;
}

DocumentShape shapeOf(QByteArrayView bytes)
{
    ShapeScanner scanner;
    scanner.add(bytes);
    return scanner.shape();
}

QByteArray eightBitToUtf8(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes).toUtf8();
}

// Written by hand: Qt's way, QStringDecoder to UTF-16 then QStringEncoder to ISO 8859-1 a
// piece at a time, took 300 ms for 100 MB of Western text (860 where every letter is beyond
// ASCII) against 165 (300) for a plain loop over the bytes, and 45 for this one, which copies
// eight bytes at a time and goes on from the first byte among them beyond ASCII. Characters are
// looked up by their code points only where they have no byte. Without `narrowing`, nothing
// is written to `out`, and text of only ASCII and Latin-1 is let through at once.
template <bool narrowing>
qsizetype EightBitNarrower::convert(QByteArrayView text, char* out, qsizetype& taken)
{
    taken = text.size();
    if constexpr (!narrowing) {
        if (onlyLatin1(text))
            return 0;
    }
    char* const start = out;
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        if (i + 8 <= size) {
            // Written whole, and written over from the first byte beyond ASCII on: `out` is
            // never ahead of the text read, so the eight bytes fit where the text did.
            const std::uint64_t beyond = wordAt(data + i) & highBits;
            if constexpr (narrowing)
                std::memcpy(out, data + i, 8);
            if (beyond == 0) {
                if constexpr (narrowing)
                    out += 8;
                i += 8;
                continue;
            }
            const int ascii = std::countr_zero(beyond) / 8;
            if constexpr (narrowing)
                out += ascii;
            i += ascii;
        } else if (data[i] < 0x80) {
            if constexpr (narrowing)
                *out++ = static_cast<char>(data[i]);
            ++i;
            continue;
        }
        const unsigned char lead = data[i];
        const qsizetype length = sequenceLength(char(lead));
        // A sequence that the text cuts off waits whole for the rest, so that the bytes each
        // sequence takes are the same however the text is cut.
        if (i + length > size)
            break;
        if (length == 2 && lead <= 0xC3 && (data[i + 1] & 0xC0) == 0x80) {
            if constexpr (narrowing)
                *out++ = static_cast<char>(((lead & 0x03) << 6) | (data[i + 1] & 0x3F));
            i += 2;
            continue;
        }
        list(text.sliced(i, length));
        i += length;
    }
    taken = i;
    return out - start;
}

void EightBitNarrower::list(QByteArrayView character)
{
    const QString decoded = QString::fromUtf8(character);
    const char32_t code = QStringView(decoded).toUcs4().value(0, 0xFFFD);
    if (!m_listed.contains(code)) {
        m_listed.insert(code);
        m_unstorable += decoded;
    }
}

// A character cut by the previous piece is finished with this one's first bytes, as the shape
// scanner does; returns the bytes written to m_bytes.
template <bool narrowing> qsizetype EightBitNarrower::take(QByteArrayView piece)
{
    // No character is more than a byte once narrowed.
    if (narrowing && m_bytes.size() < piece.size() + 1)
        m_bytes.resize(piece.size() + 1);
    char* out = m_bytes.data();
    qsizetype written = 0;
    qsizetype taken = 0;
    if (!m_cut.isEmpty()) {
        const qsizetype wanted =
            std::min(sequenceLength(m_cut.front()) - m_cut.size(), piece.size());
        m_cut += piece.first(wanted);
        piece = piece.sliced(wanted);
        if (m_cut.size() < sequenceLength(m_cut.front()))
            return 0;
        written += convert<narrowing>(m_cut, out, taken);
        m_cut.clear();
    }
    written += convert<narrowing>(piece, out + written, taken);
    m_cut = piece.sliced(taken).toByteArray();
    return written;
}

QByteArrayView EightBitNarrower::add(QByteArrayView piece)
{
    return QByteArrayView(m_bytes.constData(), take<true>(piece));
}

void EightBitNarrower::scan(QByteArrayView piece)
{
    take<false>(piece);
}

void EightBitNarrower::finish()
{
    if (!m_cut.isEmpty())
        list(m_cut);
    m_cut.clear();
}

QByteArray utf8ToEightBit(QByteArrayView text, QString& unstorable)
{
    EightBitNarrower narrower;
    QByteArray bytes = narrower.add(text).toByteArray();
    narrower.finish();
    unstorable = narrower.unstorable();
    return bytes;
}

} // namespace editor
