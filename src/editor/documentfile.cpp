// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a document file in pieces within the limit, and writing one back.
#include "documentfile.h"

#include "editor/characters.h"
#include "platform/regularfile.h"
#include "platform/workcontrol.h"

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

namespace {

// The text is read and written in pieces of this size at most: small enough for a narrowed
// piece to cost nothing to hold and for a Cancel to be seen soon.
constexpr qsizetype textPieceBytes = qsizetype{1} << 20;

QString savingAction()
{
    return QCoreApplication::translate("editor", "The document could not be saved.");
}

// The document's bytes as they are written: the box's text, narrowed for an 8-bit document,
// then the ending.
class DocumentContents final : public platform::SaveContents
{
public:
    DocumentContents(const BoxText& text, const DocumentWriting& writing,
                     const platform::WorkControl* control)
        : m_text(text), m_writing(writing), m_control(control)
    {
    }

    // The bytes of an 8-bit document are fewer: this is the most they take.
    qint64 size() const override { return m_text.size() + m_writing.ending.size(); }

    int give(const PieceWriter& write) const override
    {
        EightBitNarrower narrower;
        int error = 0;
        m_text.read(textPieceBytes, [&](QByteArrayView piece) {
            if (m_writing.pacer && m_control != nullptr)
                m_writing.pacer(*m_control);
            error = write(m_writing.eightBit ? narrower.add(piece) : piece);
            return error == 0;
        });
        if (error == 0 && !m_writing.ending.isEmpty())
            error = write(m_writing.ending);
        return error;
    }

private:
    const BoxText& m_text;
    const DocumentWriting& m_writing;
    const platform::WorkControl* m_control;
};

} // namespace

platform::Outcome writeDocumentFile(const QString& path, const BoxText& text,
                                    const DocumentWriting& writing,
                                    const platform::SaveOptions& options)
{
    return platform::saveFile(path, DocumentContents(text, writing, options.control),
                              savingAction(), options);
}

platform::Outcome writeDocumentFile(const QString& path, QByteArrayView text, QByteArrayView ending,
                                    const QString& spareFolder, platform::FileState* saved)
{
    platform::SaveOptions options;
    options.spareFolder = spareFolder;
    options.saved = saved;
    DocumentWriting writing;
    writing.ending = ending;
    return writeDocumentFile(path, BoxText(text), writing, options);
}

QString unstorableCharacters(const BoxText& text, const platform::WorkControl* control)
{
    EightBitNarrower narrower;
    text.read(textPieceBytes, [&](QByteArrayView piece) {
        if (control != nullptr && control->cancelled())
            return false;
        narrower.scan(piece);
        return true;
    });
    narrower.finish();
    return narrower.unstorable();
}

} // namespace editor
