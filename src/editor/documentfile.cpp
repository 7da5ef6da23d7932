// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a document file in pieces within the limit, and writing one back.
#include "documentfile.h"

#include "platform/regularfile.h"

#include <QCoreApplication>
#include <QLocale>

namespace editor {

platform::Failure DocumentFileReader::failure(const QString& reason) const
{
    return platform::Failure{
        QCoreApplication::translate("editor", "The document could not be opened."),
        {m_path},
        reason};
}

platform::Failure DocumentFileReader::tooLarge(qint64 size) const
{
    const QLocale locale;
    return failure(QCoreApplication::translate(
                       "editor", "It holds %1 bytes; the editing box takes at most %2.")
                       .arg(locale.toString(size), locale.toString(m_limit)));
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
    if (m_size > m_limit) {
        m_file.close();
        return tooLarge(m_size);
    }
    return std::nullopt;
}

// Reads until the file says it has no more, whatever size it reported; only one piece is held,
// and at most one byte past the limit is ever asked for.
platform::Outcome DocumentFileReader::readPiece()
{
    const qint64 wanted = std::min(pieceBytes, m_limit + 1 - m_bytesRead);
    m_piece.resize(wanted);
    const qint64 read = m_file.read(m_piece.data(), wanted);
    if (read < 0) {
        m_piece.clear();
        return failure(m_file.errorString());
    }
    m_piece.truncate(read);
    m_bytesRead += read;
    if (read == 0) {
        m_atEnd = true;
        return std::nullopt;
    }
    if (m_bytesRead > m_limit) {
        m_piece.clear();
        m_file.close();
        return tooLarge(m_bytesRead);
    }
    return std::nullopt;
}

platform::Outcome DocumentFileReader::rewind()
{
    m_piece.clear();
    m_bytesRead = 0;
    m_atEnd = false;
    if (!m_file.seek(0))
        return failure(m_file.errorString());
    return std::nullopt;
}

void DocumentFileReader::close()
{
    m_piece = QByteArray();
    m_file.close();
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

} // namespace editor
