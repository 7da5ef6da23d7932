// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the bytes of a document file say about its characters and line ends, and the way
// between the bytes of an 8-bit file and the UTF-8 that the editing box holds.

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QString>

namespace editor {

enum class LineEnd
{
    CrLf,
    Lf
};

// The bytes of one line end.
QByteArrayView lineEndBytes(LineEnd lineEnd);

// What the bytes of an opened file say about how to show and save them.
struct DocumentShape
{
    // Valid UTF-8; otherwise each byte is one character of an 8-bit code page.
    bool utf8 = true;
    // The first line end's style; CR LF when there is none.
    LineEnd lineEnd = LineEnd::CrLf;
    // Whether the last byte ends a line (LF, or a lone CR).
    bool endsWithLineEnd = false;
};

// Finds the shape of bytes that arrive in pieces, cut anywhere, even inside a character.
class ShapeScanner
{
public:
    void add(QByteArrayView piece);
    // The shape of all the bytes added.
    DocumentShape shape() const;

    // Whether no byte so far was found that UTF-8 can't have; a character cut off at the end
    // of the last piece is still open.
    bool utf8SoFar() const { return m_utf8; }
    // Whether every byte so far was ASCII.
    bool ascii() const { return m_ascii; }

private:
    bool m_utf8 = true;
    bool m_ascii = true;
    // The start of a character that the last piece cut off.
    QByteArray m_cut;
    bool m_lineEndFound = false;
    LineEnd m_lineEnd = LineEnd::CrLf;
    char m_lastByte = 0;
    bool m_empty = true;
};

DocumentShape shapeOf(QByteArrayView bytes);

// Characters of an 8-bit document as UTF-8: each byte is the character of the same number
// (ISO 8859-1), so that the way back gives the same bytes.
QByteArray eightBitToUtf8(QByteArrayView bytes);

// UTF-8 text back in one byte a character, for an 8-bit document, in pieces cut anywhere, even
// inside a character, so that no whole copy of the text is made: the characters above U+00FF
// have no byte; each of them is listed once in unstorable(), in the order they first appear,
// and the bytes are then not to be saved.
class EightBitNarrower
{
public:
    // The piece in one byte a character, with a character that the previous piece cut off;
    // valid until the next piece. A character that this one cuts off waits for the next.
    QByteArrayView add(QByteArrayView piece);
    // Only looks for the characters that have no byte, which is quicker.
    void scan(QByteArrayView piece);
    // The text has ended: a character cut off at its end has no byte.
    void finish();

    const QString& unstorable() const { return m_unstorable; }

private:
    template <bool narrowing> qsizetype take(QByteArrayView piece);
    // Converts the text up to a character it cuts off at its end, giving how much it took.
    template <bool narrowing> qsizetype convert(QByteArrayView text, char* out, qsizetype& taken);
    void list(QByteArrayView character);

    QByteArray m_bytes;
    // The start of a character that the last piece cut off.
    QByteArray m_cut;
    QSet<char32_t> m_listed;
    QString m_unstorable;
};

// The whole text at once, through EightBitNarrower.
QByteArray utf8ToEightBit(QByteArrayView text, QString& unstorable);

} // namespace editor
