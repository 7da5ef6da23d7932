#pragma once

#include "document.h"
#include "editorlook.h"

#include <functional>
#include <QByteArrayView>
#include <Qsci/qsciscintilla.h>

namespace editor {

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

    // Replaces the text with the bytes, in pieces, reporting the bytes put in so far. The old
    // text can't be undone back to. Returns false, leaving the box empty, when there is not
    // enough memory for the text.
    bool loadBytes(QByteArrayView bytes, bool utf8,
                   const std::function<void(qint64 bytesDone)>& progress = {});

    // The text as the box holds it, without a copy; valid until the text next changes.
    QByteArrayView bytes();

protected:
    // A change of the application's font or palette would reset the styles to the widget's.
    void changeEvent(QEvent* event) override;

private:
    void strikeInserted(int position, int modificationType, const char* text, int length);
    void strikeRange(qint64 start, qint64 length);
    void replaceText(QByteArrayView bytes, bool utf8,
                     const std::function<void(qint64 bytesDone)>& progress);

    EditorLook m_look;
};

} // namespace editor
