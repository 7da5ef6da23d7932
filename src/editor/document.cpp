// SPDX-License-Identifier: GPL-3.0-or-later
#include "document.h"

#include "platform/regularfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

namespace editor {
namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

bool endsWithLineEnd(QByteArrayView bytes)
{
    return !bytes.isEmpty() && (bytes.back() == '\n' || bytes.back() == '\r');
}

// The bytes of the UTF-8 sequence that the byte starts; 1 for any byte that starts none.
qsizetype sequenceLength(char byte)
{
    const auto lead = static_cast<unsigned char>(byte);
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

} // namespace

QByteArrayView lineEndBytes(LineEnd lineEnd)
{
    return lineEnd == LineEnd::CrLf ? QByteArrayView("\r\n") : QByteArrayView("\n");
}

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
    qsizetype whole = piece.size();
    for (qsizetype back = 1; back <= 3 && back <= piece.size(); ++back) {
        const auto byte = static_cast<unsigned char>(piece[piece.size() - back]);
        if (byte < 0x80)
            break;
        if (byte >= 0xC0) {
            if (sequenceLength(char(byte)) > back)
                whole = piece.size() - back;
            break;
        }
    }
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

platform::Outcome DocumentFileReader::failure(const QString& reason) const
{
    return platform::Failure{
        QCoreApplication::translate("editor", "The document could not be opened."),
        {m_path},
        reason};
}

platform::Outcome DocumentFileReader::tooLarge(qint64 size) const
{
    const QLocale locale;
    return failure(QCoreApplication::translate(
                       "editor", "It holds %1 bytes; the editing box takes at most %2.")
                       .arg(locale.toString(size), locale.toString(maximumDocumentBytes)));
}

platform::Outcome DocumentFileReader::open(const QString& path)
{
    m_path = path;
    m_piece.clear();
    m_size = 0;
    m_bytesRead = 0;
    m_atEnd = false;
    if (auto refused = platform::openRegularFile(
            path, m_file,
            QCoreApplication::translate("editor", "The document could not be opened.")))
        return refused;
    const std::optional<platform::FileState> state =
        platform::fileStateOfDescriptor(m_file.handle());
    m_state = state.value_or(platform::FileState{});
    m_size = state ? state->size : m_file.size();
    if (m_size > maximumDocumentBytes) {
        m_file.close();
        return tooLarge(m_size);
    }
    return std::nullopt;
}

// Reads until the file says it has no more, whatever size it reported; only one piece is held.
platform::Outcome DocumentFileReader::readPiece()
{
    m_piece.resize(pieceBytes);
    const qint64 read = m_file.read(m_piece.data(), pieceBytes);
    if (read < 0) {
        m_piece.clear();
        return failure(m_file.errorString());
    }
    m_piece.truncate(read);
    if (read == 0) {
        m_atEnd = true;
        m_file.close();
        return std::nullopt;
    }
    if (m_bytesRead + read > maximumDocumentBytes) {
        m_file.close();
        return tooLarge(m_bytesRead + read);
    }
    m_bytesRead += read;
    return std::nullopt;
}

void Document::startNew()
{
    m_record = DocumentRecord{};
}

void Document::opened(const QString& path, const DocumentShape& shape,
                      const platform::FileState& state)
{
    m_record = DocumentRecord{path, shape.utf8, shape.lineEnd, shape.endsWithLineEnd, state};
}

bool Document::changedOnDisk() const
{
    if (m_record.filePath.isEmpty())
        return false;
    const std::optional<platform::FileState> now = platform::fileStateOf(m_record.filePath);
    return now.has_value() && now != m_record.fileState;
}

QByteArrayView Document::endingFor(QByteArrayView text) const
{
    if (!m_record.endsWithLineEnd || endsWithLineEnd(text))
        return {};
    return lineEndBytes(m_record.lineEnd);
}

platform::Outcome Document::saveAs(const QString& path, QByteArrayView text,
                                   const QString& spareFolder)
{
    platform::FileState state;
    if (auto error = writeDocumentFile(path, text, endingFor(text), spareFolder, &state))
        return error;
    m_record.filePath = path;
    m_record.fileState = state;
    // From now on the file ends in a line end whenever the text does not.
    m_record.endsWithLineEnd = m_record.endsWithLineEnd || endsWithLineEnd(text);
    return std::nullopt;
}

platform::Outcome writeDocumentFile(const QString& path, QByteArrayView text, QByteArrayView ending,
                                    const QString& spareFolder, platform::FileState* saved)
{
    platform::SaveOptions options;
    options.spareFolder = spareFolder;
    options.saved = saved;
    return platform::saveFile(
        path, {text, ending},
        QCoreApplication::translate("editor", "The document could not be saved."), options);
}

QByteArray eightBitToUtf8(QByteArrayView bytes)
{
    qsizetype high = 0;
    for (const char byte : bytes)
        high += static_cast<unsigned char>(byte) >> 7;
    QByteArray text(bytes.size() + high, Qt::Uninitialized);
    char* out = text.data();
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (value < 0x80) {
            *out++ = byte;
        } else {
            *out++ = static_cast<char>(0xC0 | (value >> 6));
            *out++ = static_cast<char>(0x80 | (value & 0x3F));
        }
    }
    return text;
}

QByteArray utf8ToEightBit(QByteArrayView text, QString& unstorable)
{
    unstorable.clear();
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype size = text.size();
    QSet<char32_t> listed;
    for (qsizetype i = 0; i < size;) {
        const unsigned char lead = data[i];
        if (lead < 0x80) {
            *out++ = static_cast<char>(lead);
            ++i;
            continue;
        }
        const qsizetype length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (length == 2 && i + 1 < size && lead <= 0xC3 && isContinuation(data[i + 1])) {
            *out++ = static_cast<char>(((lead & 0x03) << 6) | (data[i + 1] & 0x3F));
            i += 2;
            continue;
        }
        const qsizetype available = std::min(length, size - i);
        const QString character =
            QString::fromUtf8(reinterpret_cast<const char*>(data + i), available);
        const char32_t code = character.isEmpty() ? 0xFFFD : character.toUcs4().value(0, 0xFFFD);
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
