// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading a document file into the editing box.

#include "editor/characters.h"
#include "editor/documentfile.h"
#include "platform/failure.h"
#include "platform/filesaving.h"

#include <functional>
#include <memory>
#include <optional>
#include <QString>

namespace platform {
enum class JobEnd;
class LongWork;
class WorkControl;
} // namespace platform

namespace editor {

class EditingBox;
class PendingDocument;

// Runs on the reading's thread before each piece of the file is read (tests hold a reading
// in the middle with it).
using ReadingPacer = std::function<void(const platform::WorkControl&)>;

// How reading a document file into a pending document ended.
struct Reading
{
    platform::Outcome failure;
    DocumentShape shape;
    platform::FileState state;
    // The document must be read again from the file's start, into a pending document with
    // room for `expected` bytes, widening the file's bytes from 8-bit from the first one when
    // `widen`: its bytes proved 8-bit after others beyond ASCII had gone in as UTF-8, or it
    // needs more room than it was given (it is longer than its file said, or it is widened).
    struct Again
    {
        qint64 expected = 0;
        bool widen = false;
    };
    std::optional<Again> again;
};

// Reads the rest of the file into the document, piece by piece, checking each for UTF-8 on
// its way, so that no whole copy of the file is ever held; the bytes of an 8-bit file go in
// widened to UTF-8. Stops with a failure at the first piece that would take the document past
// the reader's limit, and asks to be started again (Reading::again) rather than let the
// document outgrow its room, which would hold the text twice for a moment. Runs on any thread;
// stops without a result when the control is cancelled.
Reading readDocument(DocumentFileReader& reader, PendingDocument& document, bool widen,
                     platform::WorkControl& control, const ReadingPacer& pacer = {});

// Opens documents into the box: reads the file into a pending document, off the window's
// thread when the file is more than one piece, again from its start as often as the reading
// asks, and has the box take the document once it is whole.
class DocumentOpening
{
public:
    DocumentOpening(EditingBox& box, platform::LongWork& work);

    void setPacer(ReadingPacer pacer) { m_pacer = std::move(pacer); }

    // Reads the file that `reader` opened, with `label` on the progress box. Once the box holds
    // the document, or the reading failed (the box then keeps its text), `opened` is told on
    // the window's thread; it is not told when the reading is cancelled.
    using Opened = std::function<void(const Reading& reading)>;
    void start(std::shared_ptr<DocumentFileReader> reader, const QString& label, Opened opened);

private:
    void read(std::shared_ptr<DocumentFileReader> reader, const Reading::Again& plan);
    void ended(const std::shared_ptr<DocumentFileReader>& reader,
               const std::shared_ptr<PendingDocument>& document, const Reading& reading,
               platform::JobEnd end);

    EditingBox& m_box;
    platform::LongWork& m_work;
    ReadingPacer m_pacer;
    QString m_label;
    Opened m_opened;
};

} // namespace editor
