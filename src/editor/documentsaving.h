// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Saving the editing box's document to a file, off the window's thread when it is large.

#include "editor/documentfile.h"
#include "platform/failure.h"
#include "platform/filesaving.h"

#include <functional>
#include <QByteArray>
#include <QString>

namespace platform {
class LongWork;
} // namespace platform

namespace editor {

class EditingBox;

// How a save ended.
struct Saving
{
    platform::Outcome failure;
    // The user called the save off: the file is as it was, and nothing needs telling.
    bool cancelled = false;
    // The characters of the text that the 8-bit document can't hold: nothing was written.
    QString unstorable;
    // Whether the text was written off the window's thread.
    bool offThread = false;
    // The file as written.
    platform::FileState state;
};

// Writes the box's text to a file: at once, on the window's thread, when the document is small,
// so that nothing is to be waited for; otherwise off it (platform::LongWork), with progress and
// Cancel, which leaves the old file whole. Meanwhile the commands that LongWork disables are
// disabled and the box's text is held (EditingBox::holdText), so that the save writes from the
// box's own buffer, with no copy of the text, while nothing can change it.
class DocumentSaving
{
public:
    // Documents of at most this many bytes take no longer to write than a repaint or two.
    static constexpr qint64 atOnceBytes = qint64{4} << 20;

    DocumentSaving(EditingBox& box, platform::LongWork& work);

    // For tests: runs before each piece of the text that a save off the window's thread writes.
    void setPacer(SavingPacer pacer) { m_pacer = std::move(pacer); }
    // For tests: the largest document saved at once; atOnceBytes unless told otherwise.
    void setAtOnceLimit(qint64 bytes) { m_atOnceLimit = bytes; }

    struct Request
    {
        QString path;
        // In one byte a character: the text is first looked through for characters that have
        // no byte, and nothing is written when it holds some.
        bool eightBit = false;
        // The bytes after the text.
        QByteArray ending;
        // Takes a safety copy where the file's own folder can't (platform::SaveOptions).
        QString spareFolder;
        // The progress box's text.
        QString label;
    };
    using Ended = std::function<void(const Saving& saving)>;
    // Starts saving the box's text, as EditingBox::textInPlace() has just given it; `ended` is
    // told on the window's thread, before start() returns for a document saved at once.
    // Returns whether the save runs off the window's thread.
    bool start(const Request& request, BoxText text, Ended ended);

    // Waits, the window painting, until a save that runs has ended and its end was told
    // (platform::LongWork::waitForEnd).
    void waitForEnd();

private:
    EditingBox& m_box;
    platform::LongWork& m_work;
    SavingPacer m_pacer;
    qint64 m_atOnceLimit = atOnceBytes;
    bool m_running = false;
};

} // namespace editor
