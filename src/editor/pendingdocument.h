// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A document filled for the editing box apart from it, while the box goes on showing its own
// text.

#include "editor/offsetindex.h"
#include "editor/softlineends.h"

#include <optional>
#include <QByteArrayView>

// The editing component's document loader, declared in pendingdocument.cpp.
class ILoader;

namespace editor {

class EditingBox;

// The document's text is UTF-8, as the box holds it, with soft line ends in its long lines
// and, while a screen reader listens, its UTF-16 offsets counted on the way. It keeps no style
// bytes (the box has one look for the whole text) and no undo history. add() may run on any
// one thread at a time; creating, taking and dropping it belong to the box's.
class PendingDocument
{
public:
    // Room for `expected` bytes of text is taken at once, with some to spare, so that neither
    // filling the text nor the first keys typed into it move it: moving the text once it has
    // outgrown its room takes its size again in memory for a moment.
    PendingDocument(EditingBox& box, qint64 expected);
    ~PendingDocument();
    PendingDocument(const PendingDocument&) = delete;
    PendingDocument& operator=(const PendingDocument&) = delete;

    // Appends the text; false when there is not enough memory for it, after which the document
    // is of no more use.
    bool add(QByteArrayView text);

    // The bytes of text added so far, without soft line ends.
    qint64 held() const { return m_held; }
    // Whether `bytes` more of text fit in the room taken, with their soft line ends.
    bool fits(qint64 bytes) const;
    // The room taken, in bytes.
    qint64 room() const { return m_room; }

    // Lets go of the document and its room at once: it will not be taken.
    void drop();

private:
    friend class EditingBox;
    bool give(QByteArrayView bytes);
    // The filled document for the box, or null when not even an empty one could be made.
    void* convert();

    ILoader* m_loader = nullptr;
    qint64 m_room = 0;
    qint64 m_held = 0;
    SoftLineEnds m_lines;
    std::optional<OffsetCounter> m_offsets;
};

} // namespace editor
