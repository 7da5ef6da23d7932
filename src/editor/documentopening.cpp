// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a document file into the editing box, again from its start when it must be.
#include "documentopening.h"

#include "editor/editingbox.h"
#include "editor/pendingdocument.h"
#include "platform/longwork.h"

#include <QCoreApplication>

namespace editor {
namespace {

Reading failed(platform::Failure failure)
{
    Reading reading;
    reading.failure = std::move(failure);
    return reading;
}

Reading again(qint64 expected, bool widen)
{
    Reading reading;
    reading.again = Reading::Again{expected, widen};
    return reading;
}

// The text that the whole file makes, from what the part read so far says: the file's size,
// or what was read where it has grown since it was opened, each byte taking as many as in the
// bytes widened so far (`widenedRatio`, 1 when none were), with a tenth to spare; at least
// `needed`, and twice it for a file that grows. The soft line ends of long lines are within
// the tenth.
qint64 expectedText(const DocumentFileReader& reader, double widenedRatio, qint64 needed)
{
    const bool grew = reader.bytesRead() > reader.size();
    qint64 expected =
        qint64(double(std::max(reader.size(), reader.bytesRead())) * std::max(1.0, widenedRatio));
    expected += expected / 10;
    expected = std::max(expected, grew ? 2 * needed : needed + needed / 10);
    return std::min(expected, reader.limit() + reader.limit() / 64);
}

} // namespace

Reading readDocument(DocumentFileReader& reader, PendingDocument& document, bool widen,
                     platform::WorkControl& control, const ReadingPacer& pacer)
{
    ShapeScanner scanner;
    QByteArray widened;
    // The bytes of the file widened so far, and what they became.
    qint64 widenedFrom = 0;
    qint64 widenedTo = 0;
    const auto ratio = [&] {
        return widenedFrom > 0 ? double(widenedTo) / double(widenedFrom) : 1;
    };
    while (!reader.atEnd()) {
        if (pacer)
            pacer(control);
        if (control.cancelled())
            return {};
        if (auto failure = reader.readPiece())
            return failed(*failure);
        const QByteArrayView piece = reader.piece();
        const bool asciiBefore = scanner.ascii();
        scanner.add(piece);
        if (!widen && !scanner.utf8SoFar()) {
            // The bytes are 8-bit after all. Those that went in as UTF-8 must be widened too,
            // unless they were all ASCII, which widens to itself.
            widen = true;
            if (!asciiBefore) {
                widenedFrom = piece.size();
                widenedTo = eightBitToUtf8(piece).size();
                return again(expectedText(reader, ratio(), document.held()), true);
            }
        }
        QByteArrayView text = piece;
        if (widen) {
            widened = eightBitToUtf8(piece);
            text = widened;
            widenedFrom += piece.size();
            widenedTo += text.size();
        }
        const qint64 needed = document.held() + text.size();
        if (needed > reader.limit())
            return failed(reader.tooLarge(needed));
        // The rest of the file is reckoned to widen as the first piece widened did.
        const bool widening = widen && widenedFrom == piece.size();
        const qint64 rest =
            widening
                ? qint64(double(std::max<qint64>(0, reader.size() - reader.bytesRead())) * ratio())
                : 0;
        if (!document.fits(text.size() + rest))
            return again(expectedText(reader, ratio(), needed + rest), widen);
        if (!document.add(text))
            return failed(reader.failure(
                QCoreApplication::translate("editor", "There is not enough memory to hold it.")));
        control.setProgress(reader.bytesRead(), reader.size());
    }
    Reading reading;
    reading.shape = scanner.shape();
    // A character cut off at the very end: the file is 8-bit after all, and nothing tells how
    // much its bytes widen; room is taken for the most.
    if (!widen && !reading.shape.utf8)
        return again(expectedText(reader, 2, document.held()), true);
    // Widened bytes are saved back one byte a character, whatever the file holds now.
    reading.shape.utf8 = !widen;
    reading.state = reader.state();
    return reading;
}

DocumentOpening::DocumentOpening(EditingBox& box, platform::LongWork& work)
    : m_box(box), m_work(work)
{
}

void DocumentOpening::start(std::shared_ptr<DocumentFileReader> reader, const QString& label,
                            Opened opened)
{
    m_label = label;
    m_opened = std::move(opened);
    const qint64 expected = reader->size();
    read(std::move(reader), {expected, false});
}

// A file of a single piece takes no longer to read than a repaint, and is read on the
// window's thread.
void DocumentOpening::read(std::shared_ptr<DocumentFileReader> reader, const Reading::Again& plan)
{
    auto document = std::make_shared<PendingDocument>(m_box, plan.expected);
    std::function<Reading(platform::WorkControl&)> job =
        [reader, document, widen = plan.widen, pacer = m_pacer](platform::WorkControl& control) {
            return readDocument(*reader, *document, widen, control, pacer);
        };
    if (reader->size() <= DocumentFileReader::pieceBytes) {
        // It replaces an open that runs, as a newer job does: that one's text must not come
        // into the box after this one's, under this one's name.
        m_work.cancel();
        platform::WorkControl control;
        ended(reader, document, job(control), platform::JobEnd::Completed);
        return;
    }
    m_work.start<Reading>(m_label, std::move(job),
                          [this, reader, document](const Reading& reading, platform::JobEnd end) {
                              ended(reader, document, reading, end);
                          });
}

// The old document's room goes before the new one's is taken, so that the two are never held
// at once.
void DocumentOpening::ended(const std::shared_ptr<DocumentFileReader>& reader,
                            const std::shared_ptr<PendingDocument>& document,
                            const Reading& reading, platform::JobEnd end)
{
    if (end == platform::JobEnd::Cancelled) {
        document->drop();
        reader->close();
        return;
    }
    if (reading.again) {
        document->drop();
        if (auto failure = reader->rewind()) {
            reader->close();
            m_opened(failed(*failure));
            return;
        }
        read(reader, *reading.again);
        return;
    }
    reader->close();
    // Where the document can't be made, the box keeps the text it had, and the open fails.
    const bool taken = !reading.failure && m_box.takeDocument(*document, !reading.shape.utf8);
    document->drop();
    if (!reading.failure && !taken) {
        m_opened(failed(reader->failure(
            QCoreApplication::translate("editor", "There is not enough memory to hold it."))));
        return;
    }
    m_opened(reading);
}

} // namespace editor
