// SPDX-License-Identifier: GPL-3.0-or-later
// The editing box as screen readers see it.
#include "editingboxaccessible.h"

#include "editingbox.h"

#include <QTextBoundaryFinder>

namespace editor {
namespace {

// A line longer than this many code units is handed out in pieces of this length: no screen
// reader reads more at once, and each question stays bounded.
constexpr int longestSegment = 1 << 16;
// Word and sentence boundaries are looked for within this many code units around the offset.
constexpr int boundaryReach = 1 << 12;

QAccessibleInterface* editingBoxFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(EditingBox::staticMetaObject.className()) && object != nullptr &&
        object->isWidgetType())
        return new EditingBoxAccessible(static_cast<EditingBox*>(object));
    return nullptr;
}

QTextBoundaryFinder::BoundaryType finderType(QAccessible::TextBoundaryType boundaryType)
{
    switch (boundaryType) {
    case QAccessible::WordBoundary:
        return QTextBoundaryFinder::Word;
    case QAccessible::SentenceBoundary:
        return QTextBoundaryFinder::Sentence;
    default:
        return QTextBoundaryFinder::Grapheme;
    }
}

} // namespace

EditingBoxAccessible::EditingBoxAccessible(EditingBox* box)
    : QAccessibleWidget(box, QAccessible::EditableText)
{
}

void EditingBoxAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(editingBoxFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

namespace {

EditingBoxAccessible::Listener g_listener = nullptr;

} // namespace

void EditingBoxAccessible::setListener(Listener listener)
{
    g_listener = listener;
}

bool EditingBoxAccessible::listening()
{
    return g_listener != nullptr || QAccessible::isActive();
}

void EditingBoxAccessible::tell(QAccessibleEvent& event)
{
    if (g_listener != nullptr)
        g_listener(&event);
    else
        QAccessible::updateAccessibility(&event);
}

EditingBox* EditingBoxAccessible::box() const
{
    return static_cast<EditingBox*>(widget());
}

void* EditingBoxAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State EditingBoxAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !box()->isReadOnly();
    state.readOnly = box()->isReadOnly();
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

void EditingBoxAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
    if (selectionIndex != 0 || selectionCount() == 0)
        return;
    *startOffset = box()->offsetAt(box()->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART));
    *endOffset = box()->offsetAt(box()->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
}

int EditingBoxAccessible::selectionCount() const
{
    return box()->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEMPTY) != 0 ? 0 : 1;
}

void EditingBoxAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void EditingBoxAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        box()->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION,
                             box()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
}

void EditingBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    box()->SendScintilla(QsciScintillaBase::SCI_SETSEL,
                         static_cast<unsigned long>(box()->positionAt(startOffset)),
                         static_cast<long>(box()->positionAt(endOffset)));
}

int EditingBoxAccessible::cursorPosition() const
{
    return box()->offsetAt(box()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
}

void EditingBoxAccessible::setCursorPosition(int position)
{
    box()->SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                         static_cast<unsigned long>(box()->positionAt(position)));
}

QString EditingBoxAccessible::text(int startOffset, int endOffset) const
{
    if (endOffset < 0)
        endOffset = characterCount();
    return box()->textBetween(box()->positionAt(startOffset), box()->positionAt(endOffset));
}

void EditingBoxAccessible::boundaryAt(int offset, QAccessible::TextBoundaryType boundaryType,
                                      int* startOffset, int* endOffset) const
{
    const int count = characterCount();
    offset = std::clamp(offset, 0, count);
    if (boundaryType == QAccessible::NoBoundary) {
        *startOffset = 0;
        *endOffset = count;
        return;
    }
    EditingBox& editing = *box();
    const long line = editing.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                            static_cast<unsigned long>(editing.positionAt(offset)));
    const long lines = editing.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    const int lineStart = editing.offsetAt(editing.SendScintilla(
        QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
    const int lineEnd =
        line + 1 < lines
            ? editing.offsetAt(editing.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                                     static_cast<unsigned long>(line + 1)))
            : count;
    // The line, or the piece of a long line that holds the offset.
    const int segment = (offset - lineStart) / longestSegment;
    const int segmentStart = lineStart + segment * longestSegment;
    const int segmentEnd = std::min(lineEnd, segmentStart + longestSegment);
    if (boundaryType == QAccessible::LineBoundary ||
        boundaryType == QAccessible::ParagraphBoundary) {
        *startOffset = segmentStart;
        *endOffset = segmentEnd;
        return;
    }
    // Characters, words and sentences: found in the text around the offset, within its line.
    const int from = std::max(segmentStart, offset - boundaryReach);
    const int to = std::min(segmentEnd, offset + boundaryReach);
    const QString around = text(from, to);
    QTextBoundaryFinder finder(finderType(boundaryType), around);
    const int at = std::min<int>(offset - from, around.size());
    finder.setPosition(at);
    int start = finder.isAtBoundary() ? at : finder.toPreviousBoundary();
    finder.setPosition(at);
    int end = finder.toNextBoundary();
    if (start < 0)
        start = 0;
    if (end < 0)
        end = static_cast<int>(around.size());
    *startOffset = from + start;
    *endOffset = from + end;
}

QString EditingBoxAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const
{
    boundaryAt(offset, boundaryType, startOffset, endOffset);
    return text(*startOffset, *endOffset);
}

QString EditingBoxAccessible::textBeforeOffset(int offset,
                                               QAccessible::TextBoundaryType boundaryType,
                                               int* startOffset, int* endOffset) const
{
    int start = 0;
    int end = 0;
    boundaryAt(offset, boundaryType, &start, &end);
    if (start <= 0) {
        *startOffset = *endOffset = -1;
        return {};
    }
    boundaryAt(start - 1, boundaryType, startOffset, endOffset);
    return text(*startOffset, *endOffset);
}

QString EditingBoxAccessible::textAfterOffset(int offset,
                                              QAccessible::TextBoundaryType boundaryType,
                                              int* startOffset, int* endOffset) const
{
    int start = 0;
    int end = 0;
    boundaryAt(offset, boundaryType, &start, &end);
    if (end >= characterCount()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    boundaryAt(end, boundaryType, startOffset, endOffset);
    return text(*startOffset, *endOffset);
}

int EditingBoxAccessible::characterCount() const
{
    return box()->characterCount();
}

QRect EditingBoxAccessible::characterRect(int offset) const
{
    EditingBox& editing = *box();
    const qint64 position = editing.positionAt(offset);
    const qint64 next = editing.SendScintilla(QsciScintillaBase::SCI_POSITIONAFTER,
                                              static_cast<unsigned long>(position));
    const auto x = [&editing](qint64 at) {
        return static_cast<int>(editing.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION,
                                                      0UL, static_cast<long>(at)));
    };
    const int y = static_cast<int>(editing.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION,
                                                         0UL, static_cast<long>(position)));
    const long line = editing.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                            static_cast<unsigned long>(position));
    const int height = static_cast<int>(
        editing.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
    const bool sameLine =
        next > position && editing.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                                 static_cast<unsigned long>(next)) == line;
    const int width = sameLine ? std::max(1, x(next) - x(position)) : 1;
    const QPoint topLeft = editing.viewport()->mapToGlobal(QPoint(x(position), y));
    return QRect(topLeft, QSize(width, height));
}

int EditingBoxAccessible::offsetAtPoint(const QPoint& point) const
{
    EditingBox& editing = *box();
    const QPoint local = editing.viewport()->mapFromGlobal(point);
    const long position =
        editing.SendScintilla(QsciScintillaBase::SCI_CHARPOSITIONFROMPOINTCLOSE,
                              static_cast<unsigned long>(local.x()), static_cast<long>(local.y()));
    return position < 0 ? -1 : editing.offsetAt(position);
}

void EditingBoxAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    box()->SendScintilla(QsciScintillaBase::SCI_SCROLLRANGE,
                         static_cast<unsigned long>(box()->positionAt(endIndex)),
                         static_cast<long>(box()->positionAt(startIndex)));
}

// One look for the whole text, in the attribute names screen readers take.
QString EditingBoxAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    const int count = characterCount();
    if (offset < 0 || offset > count) {
        *startOffset = *endOffset = -1;
        return {};
    }
    *startOffset = 0;
    *endOffset = count;
    const EditorLook& look = box()->look();
    QString attributes = QStringLiteral("font-family:\"%1\";font-size:%2pt;")
                             .arg(look.face)
                             .arg(double(look.pointSize));
    if (look.bold)
        attributes += QStringLiteral("font-weight:700;");
    if (look.italic)
        attributes += QStringLiteral("font-style:italic;");
    if (look.underline)
        attributes += QStringLiteral("text-underline-style:solid;text-underline-type:single;");
    if (look.strikeout)
        attributes += QStringLiteral("text-line-through-type:single;");
    attributes += QStringLiteral("color:rgb(%1,%2,%3);")
                      .arg(look.colour.red())
                      .arg(look.colour.green())
                      .arg(look.colour.blue());
    return attributes;
}

void EditingBoxAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void EditingBoxAccessible::insertText(int offset, const QString& text)
{
    replaceText(offset, offset, text);
}

void EditingBoxAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    EditingBox& editing = *box();
    // A disabled box takes no typing, and no other text either: a search may be reading it.
    if (editing.isReadOnly() || !editing.isEnabled())
        return;
    const QByteArray bytes = text.toUtf8();
    editing.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE,
                          static_cast<unsigned long>(editing.positionAt(startOffset)),
                          static_cast<long>(editing.positionAt(endOffset)));
    editing.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET,
                          static_cast<unsigned long>(bytes.size()), bytes.constData());
}

} // namespace editor
