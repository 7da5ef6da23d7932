// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The editing box as screen readers see it.

#include <QAccessibleWidget>

namespace editor {

class EditingBox;

// What screen readers see of the editing box: an editable multi-line text whose offsets are
// UTF-16 code units, as in a QString of the text. Offsets and positions (the box's bytes) are
// converted through the box's offset index, so that no question costs more than about one
// block of it, however long the text or its lines.
class EditingBoxAccessible : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface
{
public:
    explicit EditingBoxAccessible(EditingBox* box);

    // Puts this interface in place of the editing component's own for every editing box. Must
    // run before any box's interface is first asked for; the component's own counts characters
    // from the start of the text at every caret move.
    static void install();

    // Where the boxes' events go: by default to the platform's screen reader bridge, which
    // takes them only while a screen reader is active. Tests and benchmarks put a listener of
    // their own in its place (nullptr puts the bridge back).
    using Listener = void (*)(QAccessibleEvent* event);
    static void setListener(Listener listener);
    // Whether anyone takes the events, so that they are worth making.
    static bool listening();
    static void tell(QAccessibleEvent& event);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    EditingBox* box() const;
    // The segment of the given kind around the offset; for a line, the whole line with its
    // line end, cut into pieces of a bounded length when it is very long.
    void boundaryAt(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                    int* endOffset) const;
};

} // namespace editor
