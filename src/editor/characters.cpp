// SPDX-License-Identifier: GPL-3.0-or-later
// The characters and line ends of a document's bytes, and the way between 8-bit bytes and
// UTF-8.
#include "characters.h"

#include <algorithm>
#include <QSet>
#include <QStringEncoder>

namespace editor {
namespace {

// The bytes of the UTF-8 sequence that the byte starts; 1 for any byte that starts none.
qsizetype sequenceLength(char byte)
{
    const auto lead = static_cast<unsigned char>(byte);
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// Whether the bytes end inside a character: a lead byte among the last three whose sequence
// is longer than the bytes after it. Longer cuts can't be: no sequence has more than four.
bool endsInsideACharacter(QByteArrayView tail)
{
    for (qsizetype back = 1; back <= 3 && back <= tail.size(); ++back) {
        const auto byte = static_cast<unsigned char>(tail[tail.size() - back]);
        if (byte < 0x80)
            return false;
        if (byte >= 0xC0)
            return sequenceLength(char(byte)) > back;
    }
    return false;
}

qint64 highBytesIn(QByteArrayView bytes)
{
    qint64 high = 0;
    for (const char byte : bytes)
        high += static_cast<unsigned char>(byte) >> 7;
    return high;
}

// The text is decoded a piece of this many bytes at a time, so that no whole copy of it in
// UTF-16 is ever held.
constexpr qsizetype decodedPieceBytes = qsizetype{1} << 20;

} // namespace

QByteArrayView lineEndBytes(LineEnd lineEnd)
{
    return lineEnd == LineEnd::CrLf ? QByteArrayView("\r\n") : QByteArrayView("\n");
}

// Qt's decoder keeps a character cut between two pieces until the next one finishes it, and
// tells whether any byte was no UTF-8; only a character cut off at the very end is left for
// shape() to find.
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
    m_highBytes += highBytesIn(piece);
    m_tail += piece.last(std::min<qsizetype>(3, piece.size()));
    m_tail = m_tail.right(3);
    for (qsizetype at = 0; at < piece.size() && utf8SoFar(); at += decodedPieceBytes) {
        const QByteArrayView part =
            piece.sliced(at, std::min(decodedPieceBytes, piece.size() - at));
        m_decoded.resize(std::max<std::size_t>(m_decoded.size(),
                                               std::size_t(m_decoder.requiredSpace(part.size()))));
        m_decoder.appendToBuffer(m_decoded.data(), part);
    }
}

DocumentShape ShapeScanner::shape() const
{
    DocumentShape shape;
    shape.utf8 = utf8SoFar() && !endsInsideACharacter(m_tail);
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

// A piece at a time: decoded to UTF-16, then encoded in ISO 8859-1, which writes "?" for what
// it can't hold; such characters are looked up by their code points, only in the pieces that
// have them.
QByteArray utf8ToEightBit(QByteArrayView text, QString& unstorable)
{
    unstorable.clear();
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    QStringDecoder decoder(QStringConverter::Utf8);
    QStringEncoder encoder(QStringConverter::Latin1);
    std::vector<QChar> decoded;
    QSet<char32_t> listed;
    for (qsizetype at = 0; at < text.size(); at += decodedPieceBytes) {
        const QByteArrayView part = text.sliced(at, std::min(decodedPieceBytes, text.size() - at));
        decoded.resize(
            std::max<std::size_t>(decoded.size(), std::size_t(decoder.requiredSpace(part.size()))));
        const QStringView characters(decoded.data(), decoder.appendToBuffer(decoded.data(), part));
        const bool wide = std::any_of(characters.begin(), characters.end(),
                                      [](QChar character) { return character.unicode() > 0xFF; });
        if (wide) {
            for (const char32_t code : characters.toUcs4()) {
                if (code > 0xFF && !listed.contains(code)) {
                    listed.insert(code);
                    unstorable += QString::fromUcs4(&code, 1);
                }
            }
        }
        out = encoder.appendToBuffer(out, characters);
    }
    // The box holds whole characters; one cut off at the end would otherwise just be gone.
    if (endsInsideACharacter(text.last(std::min<qsizetype>(3, text.size()))))
        unstorable += QChar::ReplacementCharacter;
    bytes.truncate(out - bytes.data());
    return bytes;
}

} // namespace editor
