// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The document of the editing box: the file it belongs to and how its text is saved there.

#include "editor/characters.h"
#include "platform/failure.h"
#include "platform/filesaving.h"

#include <optional>
#include <QByteArrayView>
#include <QString>

namespace editor {

// What the document knows besides its text: the file it belongs to and how its text is saved.
struct DocumentRecord
{
    // The file that Open read or Save last wrote; empty for a new document.
    QString filePath;
    // The file's characters: UTF-8, or one byte each, of an 8-bit code page.
    bool utf8 = true;
    LineEnd lineEnd = LineEnd::CrLf;
    // Whether a line end is written after text that lacks one.
    bool endsWithLineEnd = true;
    // The file as it was when read or last written; none for a new document.
    std::optional<platform::FileState> fileState;
    friend bool operator==(const DocumentRecord&, const DocumentRecord&) = default;
};

// The document of the editing box: which file it belongs to and how its text is saved. The
// text itself lives in the box.
class Document
{
public:
    QString filePath() const { return m_record.filePath; }
    LineEnd lineEnd() const { return m_record.lineEnd; }
    bool utf8() const { return m_record.utf8; }
    const DocumentRecord& record() const { return m_record; }

    // A new document: no file, UTF-8, CR LF line ends, and a line end after the last line on
    // saving.
    void startNew();

    // A document read from the file, keeping its characters, line ends and ending as the file
    // had them, so that saving unchanged text gives back the same bytes.
    void opened(const QString& path, const DocumentShape& shape, const platform::FileState& state);

    // A document brought back as a recovery copy kept it.
    void restore(const DocumentRecord& record) { m_record = record; }

    // From now on the document is saved as UTF-8.
    void becomeUtf8() { m_record.utf8 = true; }

    // Whether the document's file is no longer as it was read or last written: another program
    // wrote it or put another file in its place. A file that is gone has nothing to lose.
    bool changedOnDisk() const;

    // Writes the bytes of the text as they are, followed by a line end where the text needs
    // one; the file keeps its identity (platform::saveFile). On success the file becomes the
    // document's own (savedAs). `spareFolder` takes a safety copy where the file's own folder
    // can't.
    platform::Outcome saveAs(const QString& path, QByteArrayView text,
                             const QString& spareFolder = {});

    // The text, ending in a line end or not, was written to the file, which is now as `state`
    // says: the file becomes the document's own.
    void savedAs(const QString& path, const platform::FileState& state, bool textEndsWithLineEnd);

    // The bytes written after the text: one line end when the text does not already end in
    // one; none for an opened document whose file did not end in one either. The view is of
    // bytes that never go.
    QByteArrayView endingFor(QByteArrayView text) const;
    QByteArrayView endingFor(bool textEndsWithLineEnd) const;

private:
    DocumentRecord m_record;
};

} // namespace editor
