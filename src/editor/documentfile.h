// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading a document file in pieces within the editing box's limit, and writing one back.

#include "editor/boxtext.h"
#include "platform/failure.h"
#include "platform/filesaving.h"

#include <functional>
#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

namespace platform {
class WorkControl;
}

namespace editor {

// The most the editing box holds of a document: its positions are 32-bit, and a gibibyte
// already needs about three times its size in memory while it is opened. The limit is on the
// bytes the box holds (an 8-bit file takes more there than on the disk), so that every
// document the editor saves opens again.
inline constexpr qint64 maximumDocumentBytes = qint64{1} << 30;

// Reads a document file piece by piece, so that each piece can be taken in and the window can
// be kept painting between them; only one piece is held at a time. The file stays open until
// the reader is closed or goes.
class DocumentFileReader
{
public:
    static constexpr qint64 pieceBytes = qint64{1} << 20;

    // `limit` is the most of the file that is ever read, maximumDocumentBytes but in tests.
    explicit DocumentFileReader(qint64 limit = maximumDocumentBytes) : m_limit(limit) {}

    // Opens the file, which must be a regular one (a named pipe would keep the window waiting,
    // a device is never a document), and takes its size and state; refuses files too large for
    // the box.
    platform::Outcome open(const QString& path);

    qint64 limit() const { return m_limit; }
    // The size the system reports. Some files hold more or less than that (those of /proc
    // report none, those of /sys a page): the reader reads to the end whatever it says.
    qint64 size() const { return m_size; }
    qint64 bytesRead() const { return m_bytesRead; }
    bool atEnd() const { return m_atEnd; }
    // The file as it was opened, to tell later whether another program changed it.
    const platform::FileState& state() const { return m_state; }

    // Reads the next piece; at the end of the file, sets atEnd. A file that holds more than the
    // limit, having grown since it was opened, is a failure as soon as a byte past the limit is
    // read, and nothing past that byte is.
    platform::Outcome readPiece();

    // The piece last read (empty at the end); valid until the next one is read.
    QByteArrayView piece() const { return m_piece; }

    // Goes back to the file's start, to read it again from the same open file.
    platform::Outcome rewind();
    // Closes the file and lets go of the piece: the reading is over.
    void close();

    // The failures of reading the file into the box: why it could not be opened, and that it
    // holds more than the box takes (at least `size` bytes, as the box would hold them).
    platform::Failure failure(const QString& reason) const;
    platform::Failure tooLarge(qint64 size) const;

private:
    qint64 m_limit;
    QFile m_file;
    QString m_path;
    QByteArray m_piece;
    qint64 m_size = 0;
    qint64 m_bytesRead = 0;
    bool m_atEnd = false;
    platform::FileState m_state;
};

// Runs on the saving's thread before each piece of the text is written (tests hold a save in
// the middle with it).
using SavingPacer = std::function<void(const platform::WorkControl&)>;

// How a document's text becomes its file's bytes.
struct DocumentWriting
{
    // In one byte a character, for an 8-bit document, which must then hold every character of
    // the text (unstorableCharacters).
    bool eightBit = false;
    // Written after the text: a line end, or nothing.
    QByteArrayView ending;
    SavingPacer pacer;
};

// Writes the text, narrowed on its way for an 8-bit document, and the ending after it, from
// where the box keeps it: no whole copy is made (platform::saveFile). Any thread.
platform::Outcome writeDocumentFile(const QString& path, const BoxText& text,
                                    const DocumentWriting& writing,
                                    const platform::SaveOptions& options);

// Writes the bytes followed by the ending (platform::saveFile); on success `saved` gets the
// file's new state. `spareFolder` takes a safety copy where the file's own folder can't.
platform::Outcome writeDocumentFile(const QString& path, QByteArrayView text, QByteArrayView ending,
                                    const QString& spareFolder = {},
                                    platform::FileState* saved = nullptr);

// The characters of the text that an 8-bit document can't hold, each once, in the order they
// first appear; empty when it holds them all. Looks at the text a piece at a time, and stops
// early, with what it found so far, once `control` is cancelled. Any thread.
QString unstorableCharacters(const BoxText& text, const platform::WorkControl* control = nullptr);

} // namespace editor
