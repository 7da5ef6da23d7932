// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The editing box: the editing component set up as a plain multi-line text box that holds a
// document as UTF-8 bytes.

#include "editor/boxtext.h"
#include "editor/characters.h"
#include "editor/editorlook.h"
#include "editor/offsetindex.h"
#include "editor/pendingdocument.h"
#include "editor/textsearch.h"

#include <functional>
#include <memory>
#include <QByteArrayView>
#include <Qsci/qsciscintilla.h>
#include <vector>

namespace editor {

// The editing box as a plain multi-line text box: both scroll bars, no wrapping, no margins,
// no lexer, no folding, and one look for the whole text. It always holds UTF-8, so that any
// character typed, composed, pasted, dropped or brought back by undo stays what it is; the
// text of an 8-bit file comes in widened, each byte the character of the same number, and is
// saved back in its own bytes (eightBitToUtf8, utf8ToEightBit).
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

    // Empties the box for a new document.
    void clearDocument();

    // Shows the filled document in place of the text, with the caret at its start. The old
    // text can't be undone back to. The text of an 8-bit file (`fromEightBit`) shows its
    // control characters 0x80 to 0x9F as the font draws them, as they always looked, not by
    // the names of the controls that they are in Unicode. Returns false, leaving the text as it
    // was, when there is not enough memory to make the document.
    bool takeDocument(PendingDocument& document, bool fromEightBit);

    // Replaces the text with the UTF-8 text. Returns false, leaving the text as it was, when
    // there is not enough memory for it.
    bool loadText(QByteArrayView text, bool fromEightBit);

    // The document's bytes: the text without the soft line ends of long lines. Without a copy
    // unless the text has soft line ends or is held; valid until the text next changes. The
    // text is moved to lie in one run, unless it is held.
    QByteArrayView bytes();
    // The document's bytes where the box keeps them, to be read in pieces without a copy, on
    // any thread, until the text next changes or moves: holdText() keeps it as it is.
    BoxText textInPlace() const;
    // While held (a save reads the text off the window's thread), the text can't change, by
    // keys, commands or screen readers alike (the box is read-only), and it stays where it is.
    void holdText(bool held);
    // Whether a position holds a soft line end.
    bool isSoftBreak(qint64 position) const;

    // Screen readers count the text in UTF-16 code units, the box in bytes. Both conversions
    // cost at most about a block of the offset index, however long the text or its lines.
    int offsetAt(qint64 position) const;
    qint64 positionAt(int offset) const;
    int characterCount() const;
    // The text between two positions.
    QString textBetween(qint64 start, qint64 end) const;

    // Counts every change of the text, and every document taken.
    quint64 textVersion() const { return m_textVersion; }

    // The document's text for a search off the window's thread, taken on the window's thread.
    // It stays where it is until the search lets go of it, even when the box takes another
    // document meanwhile; the box must take no change of this one's text until then (it is
    // disabled while the search runs). Let go on the window's thread (LongWork lets go of a
    // job's values there): the component counts a document's holders without a lock.
    std::shared_ptr<const SearchedText> textToSearch();
    // Selects the text between the positions and scrolls it into view.
    void showFound(qint64 start, qint64 end);

protected:
    bool event(QEvent* event) override;
    // A chord with Ctrl or Alt is a command or nothing: it never types its character.
    void keyPressEvent(QKeyEvent* event) override;
    // Copies and drags carry the document's bytes, without soft line ends.
    QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;
    bool viewportEvent(QEvent* event) override;
    // A change of the application's font or palette would reset the styles to the widget's.
    void changeEvent(QEvent* event) override;

private:
    friend class PendingDocument;

    // The box's text as the offset index reads it: where the box keeps it, in at most two
    // pieces on either side of its gap, so that reading moves nothing.
    class IndexedBoxText final : public IndexedText
    {
    public:
        explicit IndexedBoxText(const EditingBox& box) : m_box(box) {}
        qint64 length() const override;
        char byteAt(qint64 position) const override;
        void read(qint64 start, qint64 end,
                  const std::function<bool(QByteArrayView)>& visit) const override;

    private:
        const EditingBox& m_box;
    };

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
    void showControlsAsBytes();
    intptr_t call(unsigned int message, uintptr_t wParam = 0, intptr_t lParam = 0) const;
    void setDocumentPointer(void* document, bool fromEightBit);

    // The bytes between two positions, without soft line ends.
    QByteArray documentBytes(qint64 start, qint64 end) const;
    bool hasSoftBreaks() const;
    // The positions of the soft line ends between two positions, in order.
    std::vector<qint64> softBreaksBetween(qint64 start, qint64 end) const;

    EditorLook m_look;
    // The document's bytes as bytes() last copied them, and the text they were copied from:
    // every change to the text or to its soft line ends counts one.
    QByteArray m_documentBytes;
    quint64 m_documentBytesVersion = ~quint64{0};
    quint64 m_textVersion = 0;
    IndexedBoxText m_indexedText{*this};
    OffsetIndex m_offsets{m_indexedText};
    std::vector<Change> m_changes;
    // The soft line ends each deletion took, for undo to mark again; a step's token is its
    // number in this list.
    std::vector<std::vector<qint64>> m_removedSoftBreaks;
    bool m_softBreakStepOpen = false;
    bool m_textHeld = false;
    bool m_finishQueued = false;
    using DirectFunction = intptr_t (*)(intptr_t, unsigned int, uintptr_t, intptr_t);
    DirectFunction m_direct = nullptr;
    intptr_t m_directPointer = 0;
};

} // namespace editor
