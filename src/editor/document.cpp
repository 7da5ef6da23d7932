// SPDX-License-Identifier: GPL-3.0-or-later
// The document of the editing box: its file and how its text is saved there.
#include "document.h"

#include "editor/documentfile.h"

namespace editor {
namespace {

bool endsWithLineEnd(QByteArrayView bytes)
{
    return !bytes.isEmpty() && (bytes.back() == '\n' || bytes.back() == '\r');
}

} // namespace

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
    return endingFor(endsWithLineEnd(text));
}

QByteArrayView Document::endingFor(bool textEndsWithLineEnd) const
{
    if (!m_record.endsWithLineEnd || textEndsWithLineEnd)
        return {};
    return lineEndBytes(m_record.lineEnd);
}

platform::Outcome Document::saveAs(const QString& path, QByteArrayView text,
                                   const QString& spareFolder)
{
    platform::FileState state;
    if (auto error = writeDocumentFile(path, text, endingFor(text), spareFolder, &state))
        return error;
    savedAs(path, state, endsWithLineEnd(text));
    return std::nullopt;
}

void Document::savedAs(const QString& path, const platform::FileState& state,
                       bool textEndsWithLineEnd)
{
    m_record.filePath = path;
    m_record.fileState = state;
    // From now on the file ends in a line end whenever the text does not.
    m_record.endsWithLineEnd = m_record.endsWithLineEnd || textEndsWithLineEnd;
}

} // namespace editor
