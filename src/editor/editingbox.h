// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document.h"
#include "editorlook.h"

#include <functional>
#include <QByteArrayView>
#include <Qsci/qsciscintilla.h>
#include <vector>

// The editing component's document loader, declared in pendingdocument.cpp.
class ILoader;

namespace editor {

class EditingBox;

// A document being filled for the editing box while the box goes on showing its own text. It
// keeps no style bytes (the box has one look for the whole text) and no undo history. add()
// may run on any one thread at a time; creating, taking and dropping it belong to the box's.
//
// The box lays out a whole line whenever it shows any of it, at a cost of about a microsecond
// and ten bytes of memory per byte of the line: a line of megabytes would freeze the window.
// So a line longer than `longestWholeLine` is shown as several of about `shownLineLength`
// bytes, each ended by a soft line end (one LF) that the box marks and leaves out of the
// document's bytes.
class PendingDocument
{
public:
    static constexpr qsizetype longestWholeLine = 4096;
    static constexpr qsizetype shownLineLength = 512;

    // Room for `size` bytes is taken at once, with some to spare, so that neither filling the
    // text nor the first keys typed into it move it.
    PendingDocument(EditingBox& box, qint64 size);
    ~PendingDocument();
    PendingDocument(const PendingDocument&) = delete;
    PendingDocument& operator=(const PendingDocument&) = delete;

    // Appends the bytes; false when there is not enough memory for them, after which the
    // document is of no more use.
    bool add(QByteArrayView bytes);

private:
    friend class EditingBox;
    bool addData(QByteArrayView bytes);
    void countOffsets(QByteArrayView bytes);
    // Gives the bytes of a long line to the loader with soft line ends in; stops cutting at
    // the line's end.
    bool cut(QByteArrayView bytes);
    // Gives the start of a line held back at the end of the last piece to the loader.
    bool finish();
    // The filled document for the box, or null when not even an empty one could be made.
    void* convert();

    ILoader* m_loader = nullptr;
    qint64 m_written = 0;
    // The box's offset blocks, counted on the way while a screen reader listens.
    bool m_countOffsets = false;
    std::vector<std::pair<qint64, qint64>> m_offsetBlocks{{0, 0}};
    qint64 m_units = 0;
    // The current line: its length so far, whether it is being cut, the bytes since its last
    // soft line end, and its start while its length is not known yet (the end of a piece).
    qsizetype m_lineLength = 0;
    bool m_cutting = false;
    qsizetype m_sinceCut = 0;
    char m_lastByte = 0;
    QByteArray m_held;
    // Where the soft line ends are, in the text as the box holds it.
    std::vector<qint64> m_softBreaks;
};

// The editing box as a plain multi-line text box: both scroll bars, no wrapping, no margins,
// no lexer, no folding, and one look for the whole text. It holds a document's bytes as they
// are: in UTF-8 mode when they are valid UTF-8, otherwise in 8-bit mode, one character a byte.
class EditingBox : public QsciScintilla
{
    Q_OBJECT

public:
    explicit EditingBox(QWidget* parent = nullptr);

    const EditorLook& look() const { return m_look; }
    // Puts the look on the default style and from there on every style; strikeout is drawn
    // by one indicator over the whole text, kept over text typed or loaded later.
    void setLook(const EditorLook& look);

    // The line end that Enter types.
    void setLineEnd(LineEnd lineEnd);

    // Empties the box for a new document, in UTF-8 mode.
    void clearDocument();

    // Shows the filled document in place of the text, with the caret at its start. The old
    // text can't be undone back to.
    void takeDocument(PendingDocument& document, bool utf8);

    // Replaces the text with the bytes. Returns false, leaving the text as it was, when there
    // is not enough memory for them.
    bool loadBytes(QByteArrayView bytes, bool utf8);

    // The document's bytes: the text without the soft line ends of long lines. Without a copy
    // unless the text has soft line ends; valid until the text next changes.
    QByteArrayView bytes();
    // Whether a position holds a soft line end.
    bool isSoftBreak(qint64 position) const;

    // Screen readers count the text in UTF-16 code units, the box in bytes. Both conversions
    // cost at most one line's length: the box keeps the offset of each line's start.
    int offsetAt(qint64 position) const;
    qint64 positionAt(int offset) const;
    int characterCount() const;
    // The text between two positions.
    QString textBetween(qint64 start, qint64 end) const;

protected:
    bool event(QEvent* event) override;
    // Copies and drags carry the document's bytes, without soft line ends.
    QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;
    bool viewportEvent(QEvent* event) override;
    // A change of the application's font or palette would reset the styles to the widget's.
    void changeEvent(QEvent* event) override;

private:
    friend class PendingDocument;

    // A change announced by the box before it is made, acted on once it is made.
    struct Change
    {
        bool inserted = false;
        qint64 start = 0;
        qint64 end = 0;
        int offset = 0;
        QString removedText;
    };

    void noteChange(int position, int modificationType, int length);
    void rememberSoftBreaks(qint64 start, qint64 end, int modificationType);
    void restoreSoftBreaks(int modificationType, int token);
    void endSoftBreakStep();
    void finishChanges();
    void announceCaret();
    void strikeRange(qint64 start, qint64 length);
    // The UTF-16 offset of a block start every 8 KiB or so of the text, built when
    // first asked for and kept through changes: the component's own line character index
    // takes a quarter of a second to build for 100 MB, on the window's thread.
    struct OffsetBlock
    {
        qint64 position = 0;
        qint64 offset = 0;
    };
    void offsetBlocksNeeded() const;
    void moveOffsetBlocks(qint64 position, qint64 bytes, qint64 units) const;
    qint64 unitsBetween(qint64 start, qint64 end) const;
    // Calls `visit` with the bytes between two positions, in pieces, while it returns true.
    void visitBytes(qint64 start, qint64 end,
                    const std::function<bool(const char*, qint64)>& visit) const;
    intptr_t call(unsigned int message, uintptr_t wParam = 0, intptr_t lParam = 0) const;
    void setDocumentPointer(void* document, bool utf8);

    // The bytes between two positions, without soft line ends.
    QByteArray documentBytes(qint64 start, qint64 end) const;
    bool hasSoftBreaks() const;

    EditorLook m_look;
    QByteArray m_documentBytes;
    mutable std::vector<OffsetBlock> m_offsetBlocks;
    // Text inserted since the blocks were last brought up to date: its start, or -1.
    mutable qint64 m_insertedStart = -1;
    mutable qint64 m_insertedLength = 0;
    std::vector<Change> m_changes;
    // The soft line ends each deletion took, for undo to mark again; a step's token is its
    // number in this list.
    std::vector<std::vector<qint64>> m_removedSoftBreaks;
    bool m_softBreakStepOpen = false;
    bool m_finishQueued = false;
    using DirectFunction = intptr_t (*)(intptr_t, unsigned int, uintptr_t, intptr_t);
    DirectFunction m_direct = nullptr;
    intptr_t m_directPointer = 0;
};

} // namespace editor
