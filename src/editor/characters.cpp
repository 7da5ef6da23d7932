// SPDX-License-Identifier: GPL-3.0-or-later
// The characters and line ends of a document's bytes, and the way between 8-bit bytes and
// UTF-8.
#include "characters.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <QSet>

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
// ASCII) against 165 (300) for a plain loop over the bytes, and 105 (250) for this one, which
// copies runs of ASCII eight bytes at a time. Characters are looked up by their code points
// only where they have no byte.
QByteArray utf8ToEightBit(QByteArrayView text, QString& unstorable)
{
    unstorable.clear();
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype size = text.size();
    QSet<char32_t> listed;
    for (qsizetype i = 0; i < size;) {
        std::uint64_t word = 0;
        if (i + 8 <= size && (std::memcpy(&word, data + i, 8), (word & highBits) == 0)) {
            std::memcpy(out, &word, 8);
            out += 8;
            i += 8;
            continue;
        }
        const unsigned char lead = data[i];
        if (lead < 0x80) {
            *out++ = static_cast<char>(lead);
            ++i;
            continue;
        }
        const qsizetype length = sequenceLength(char(lead));
        if (length == 2 && i + 1 < size && lead <= 0xC3 && (data[i + 1] & 0xC0) == 0x80) {
            *out++ = static_cast<char>(((lead & 0x03) << 6) | (data[i + 1] & 0x3F));
            i += 2;
            continue;
        }
        const qsizetype available = std::min(length, size - i);
        const QString character =
            QString::fromUtf8(reinterpret_cast<const char*>(data + i), available);
        const char32_t code = QStringView(character).toUcs4().value(0, 0xFFFD);
        if (!listed.contains(code)) {
            listed.insert(code);
            unstorable += character;
        }
        i += available;
    }
    bytes.truncate(out - bytes.data());
    return bytes;
}

} // namespace editor
