// SPDX-License-Identifier: GPL-3.0-or-later
// The editing box: the component set up as a plain text box, its look, the documents it
// takes, the soft line ends it marks, and the changes it tells screen readers of.
#include "editingbox.h"

#include "editingboxaccessible.h"
#include "platform/controls.h"

#include <cstring>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

namespace editor {
namespace {

constexpr int strikeoutIndicator = QsciScintillaBase::INDIC_CONTAINER;
constexpr int softBreakIndicator = QsciScintillaBase::INDIC_CONTAINER + 1;
// The changes the box asks to hear of: before they are made (see the constructor), and the
// undo steps of its own.
constexpr unsigned long changesAnnounced = QsciScintillaBase::SC_MOD_BEFOREINSERT |
                                           QsciScintillaBase::SC_MOD_BEFOREDELETE |
                                           QsciScintillaBase::SC_MOD_CONTAINER;

// Scintilla takes font sizes in hundredths of a point.
long hundredths(float points)
{
    return std::max(1L, std::lround(points * 100.0F));
}

QColor paperColour()
{
    return Qt::white;
}

} // namespace

EditingBox::EditingBox(QWidget* parent) : QsciScintilla(parent)
{
    EditingBoxAccessible::install();
    m_direct = reinterpret_cast<DirectFunction>(SendScintillaPtrResult(SCI_GETDIRECTFUNCTION));
    m_directPointer = reinterpret_cast<intptr_t>(SendScintillaPtrResult(SCI_GETDIRECTPOINTER));
    setLexer(nullptr);
    setFolding(NoFoldStyle);
    setWrapMode(WrapNone);
    setAutoIndent(false);
    const long margins = SendScintilla(SCI_GETMARGINS);
    for (long margin = 0; margin < margins; ++margin)
        SendScintilla(SCI_SETMARGINWIDTHN, static_cast<unsigned long>(margin), 0L);
    // A multi-line text box shows both scroll bars whether or not the text needs them.
    SendScintilla(SCI_SETHSCROLLBAR, 1UL);
    SendScintilla(SCI_SETVSCROLLBAR, 1UL);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The horizontal scroll range grows with the widest line shown, as a text box's does.
    SendScintilla(SCI_SETSCROLLWIDTH, 1UL);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1UL);
    SendScintilla(SCI_SETLAYOUTCACHE, static_cast<unsigned long>(SC_CACHE_PAGE));
    // A plain text box has none of the editing component's line and case commands. In a long
    // line shown in pieces, the line commands would also make soft line ends the document's
    // own. The panel's keys zoom, wherever the keyboard is in it.
    for (const QsciCommand::Command command :
         {QsciCommand::LineDelete, QsciCommand::LineCut, QsciCommand::LineCopy,
          QsciCommand::LineTranspose, QsciCommand::LineDuplicate, QsciCommand::MoveSelectedLinesUp,
          QsciCommand::MoveSelectedLinesDown, QsciCommand::SelectionDuplicate,
          QsciCommand::SelectionLowerCase, QsciCommand::SelectionUpperCase,
          QsciCommand::ReverseLines, QsciCommand::ZoomIn, QsciCommand::ZoomOut}) {
        if (QsciCommand* bound = standardCommands()->find(command)) {
            bound->setKey(0);
            bound->setAlternateKey(0);
        }
    }
    // Redo as the desktops have it besides Ctrl+Y.
    if (QsciCommand* redo = standardCommands()->find(QsciCommand::Redo))
        redo->setAlternateKey((Qt::CTRL | Qt::SHIFT | Qt::Key_Z).toCombined());
    SendScintilla(SCI_INDICSETSTYLE, static_cast<unsigned long>(strikeoutIndicator),
                  static_cast<long>(INDIC_STRIKE));
    SendScintilla(SCI_INDICSETSTYLE, static_cast<unsigned long>(softBreakIndicator),
                  static_cast<long>(INDIC_HIDDEN));
    // Changes are announced before they are made and acted on once made. The editing
    // component turns every change it reports once made into a screen reader's event,
    // counting the characters from the start of the text up to the change, whether or not a
    // screen reader listens: in a large document that would cost more than the typing.
    SendScintilla(
        SCI_SETMODEVENTMASK,
        static_cast<unsigned long>(SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE | SC_MOD_CONTAINER));
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int modificationType, const char*, int length, int, int, int, int,
                   int token, int) {
                if ((modificationType & SC_MOD_CONTAINER) != 0)
                    restoreSoftBreaks(modificationType, token);
                else
                    noteChange(position, modificationType, length);
            });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        finishChanges();
        if ((updated & SC_UPDATE_SELECTION) != 0)
            announceCaret();
    });
    clearDocument();
    setLineEnd(LineEnd::CrLf);

    const QFont font = QApplication::font(this);
    EditorLook start;
    start.face = font.family();
    start.pointSize = font.pointSizeF() > 0 ? static_cast<float>(font.pointSizeF()) : 8.0F;
    start.colour = platform::designTextColour();
    setLook(start);
}

intptr_t EditingBox::call(unsigned int message, uintptr_t wParam, intptr_t lParam) const
{
    return m_direct(m_directPointer, message, wParam, lParam);
}

void EditingBox::setLook(const EditorLook& look)
{
    m_look = look;
    const auto style = static_cast<unsigned long>(STYLE_DEFAULT);
    const QByteArray face = look.face.toUtf8();
    SendScintilla(SCI_STYLESETFONT, style, face.constData());
    SendScintilla(SCI_STYLESETSIZEFRACTIONAL, style, hundredths(look.pointSize));
    SendScintilla(SCI_STYLESETBOLD, style, static_cast<long>(look.bold));
    SendScintilla(SCI_STYLESETITALIC, style, static_cast<long>(look.italic));
    SendScintilla(SCI_STYLESETUNDERLINE, style, static_cast<long>(look.underline));
    SendScintilla(SCI_STYLESETFORE, style, look.colour);
    // The commands' colours (Normal's black, the palette's) are chosen for the design's white
    // paper, so the paper and the caret keep the design's colours under every theme.
    SendScintilla(SCI_STYLESETBACK, style, paperColour());
    SendScintilla(SCI_SETCARETFORE, platform::designTextColour());
    SendScintilla(SCI_STYLECLEARALL);
    SendScintilla(SCI_INDICSETFORE, static_cast<unsigned long>(strikeoutIndicator), look.colour);

    SendScintilla(SCI_SETINDICATORCURRENT, static_cast<unsigned long>(strikeoutIndicator));
    const long length = SendScintilla(SCI_GETLENGTH);
    if (look.strikeout)
        SendScintilla(SCI_INDICATORFILLRANGE, 0UL, length);
    else
        SendScintilla(SCI_INDICATORCLEARRANGE, 0UL, length);
}

void EditingBox::changeEvent(QEvent* event)
{
    QsciScintilla::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        setLook(m_look);
}

// Whatever a key, a click, a drop or a menu of the box changed is acted on before the box
// next paints.
bool EditingBox::event(QEvent* event)
{
    const bool handled = QsciScintilla::event(event);
    if (!m_changes.empty())
        finishChanges();
    return handled;
}

// The component types the text of any key it has no command for, Ctrl+= and Alt+a alike. On
// Windows, AltGr comes as Ctrl+Alt with the character it types, which goes in.
void EditingBox::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    bool chord = (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
#ifdef Q_OS_WIN
    if ((modifiers & (Qt::ControlModifier | Qt::AltModifier)) ==
        (Qt::ControlModifier | Qt::AltModifier))
        chord = false;
#endif
    if (!chord || event->text().isEmpty()) {
        QsciScintilla::keyPressEvent(event);
        return;
    }
    QKeyEvent withoutText(event->type(), event->key(), modifiers, event->nativeScanCode(),
                          event->nativeVirtualKey(), event->nativeModifiers(), QString(),
                          event->isAutoRepeat(), event->count());
    QsciScintilla::keyPressEvent(&withoutText);
    event->setAccepted(withoutText.isAccepted());
}

bool EditingBox::viewportEvent(QEvent* event)
{
    const bool handled = QsciScintilla::viewportEvent(event);
    if (!m_changes.empty())
        finishChanges();
    return handled;
}

void EditingBox::setLineEnd(LineEnd lineEnd)
{
    setEolMode(lineEnd == LineEnd::CrLf ? EolWindows : EolUnix);
}

void EditingBox::clearDocument()
{
    PendingDocument empty(*this, 0);
    if (takeDocument(empty, false))
        return;
    // Not even an empty document could be made: the box keeps its own, emptied.
    SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
    SendScintilla(SCI_CLEARALL);
    void* own = SendScintillaPtrResult(SCI_GETDOCPOINTER);
    SendScintilla(SCI_ADDREFDOCUMENT, 0UL, own);
    setDocumentPointer(own, false);
    ++m_textVersion;
}

bool EditingBox::loadText(QByteArrayView text, bool fromEightBit)
{
    PendingDocument document(*this, text.size());
    return document.add(text) && takeDocument(document, fromEightBit);
}

bool EditingBox::takeDocument(PendingDocument& document, bool fromEightBit)
{
    void* converted = document.convert();
    if (converted == nullptr)
        return false;
    const std::vector<qint64> softBreaks = document.m_lines.takePositions();
    std::vector<OffsetBlock> counted;
    if (document.m_offsets)
        counted = document.m_offsets->take();
    setDocumentPointer(converted, fromEightBit);
    m_offsets.reset(std::move(counted));
    SendScintilla(SCI_SETINDICATORCURRENT, static_cast<unsigned long>(softBreakIndicator));
    for (const qint64 position : softBreaks)
        SendScintilla(SCI_INDICATORFILLRANGE, static_cast<unsigned long>(position), 1L);
    ++m_textVersion;
    return true;
}

// The document's own settings (code page, line ends, undo) are set anew; the code page before
// anything counts characters in it. Setting it also puts back the component's own way of
// showing control characters.
void EditingBox::setDocumentPointer(void* document, bool fromEightBit)
{
    m_changes.clear();
    m_offsets.reset();
    m_removedSoftBreaks.clear();
    const long eolMode = SendScintilla(SCI_GETEOLMODE);
    SendScintilla(SCI_SETDOCPOINTER, 0UL, document);
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, document);
    setUtf8(true);
    if (fromEightBit)
        showControlsAsBytes();
    SendScintilla(SCI_SETEOLMODE, static_cast<unsigned long>(eolMode));
    SendScintilla(SCI_SETSCROLLWIDTH, 1UL);
    if (m_look.strikeout)
        strikeRange(0, SendScintilla(SCI_GETLENGTH));
    SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_GOTOPOS, 0UL);
}

void EditingBox::showControlsAsBytes()
{
    for (char16_t control = 0x80; control < 0xA0; ++control) {
        const QByteArray encoded = QString(QChar(control)).toUtf8();
        call(SCI_CLEARREPRESENTATION, reinterpret_cast<uintptr_t>(encoded.constData()));
    }
}

QByteArrayView EditingBox::bytes()
{
    const long length = SendScintilla(SCI_GETLENGTH);
    if (m_textHeld || hasSoftBreaks()) {
        // Asked again before the text changed, the copy serves.
        if (m_documentBytesVersion != m_textVersion) {
            m_documentBytes = documentBytes(0, length);
            m_documentBytesVersion = m_textVersion;
        }
        return m_documentBytes;
    }
    m_documentBytes.clear();
    m_documentBytesVersion = ~quint64{0};
    const auto* data = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return QByteArrayView(data, length);
}

// Each run ends at the gap, so that nothing moves.
BoxText EditingBox::textInPlace() const
{
    const qint64 length = SendScintilla(SCI_GETLENGTH);
    const qint64 gap = SendScintilla(SCI_GETGAPPOSITION);
    const auto run = [this](qint64 start, qint64 end) {
        const auto* data =
            reinterpret_cast<const char*>(call(SCI_GETRANGEPOINTER, static_cast<uintptr_t>(start),
                                               static_cast<intptr_t>(end - start)));
        return QByteArrayView(data, end - start);
    };
    return BoxText(run(0, gap), run(gap, length), softBreaksBetween(0, length));
}

// Nothing else makes the box read-only.
void EditingBox::holdText(bool held)
{
    m_textHeld = held;
    setReadOnly(held);
}

bool EditingBox::hasSoftBreaks() const
{
    // The end of the first run is 0 while the indicator was never set in this document.
    const auto indicator = static_cast<unsigned long>(softBreakIndicator);
    const long firstRunEnd = SendScintilla(SCI_INDICATOREND, indicator, 0L);
    return isSoftBreak(0) || (firstRunEnd > 0 && firstRunEnd < SendScintilla(SCI_GETLENGTH));
}

bool EditingBox::isSoftBreak(qint64 position) const
{
    return SendScintilla(SCI_INDICATORVALUEAT, static_cast<unsigned long>(softBreakIndicator),
                         static_cast<long>(position)) != 0;
}

// The indicator's runs stand for soft line ends and the text between them in turn: marked and
// unmarked runs alternate, so each run's end is all there is to ask.
std::vector<qint64> EditingBox::softBreaksBetween(qint64 start, qint64 end) const
{
    std::vector<qint64> breaks;
    if (start >= end || !hasSoftBreaks())
        return breaks;
    const auto indicator = static_cast<uintptr_t>(softBreakIndicator);
    bool marked = isSoftBreak(start);
    for (qint64 from = start; from < end;) {
        const qint64 runEnd = call(SCI_INDICATOREND, indicator, static_cast<intptr_t>(from));
        const qint64 to = runEnd > from ? std::min(runEnd, end) : end;
        for (qint64 position = from; marked && position < to; ++position)
            breaks.push_back(position);
        marked = !marked;
        from = to;
    }
    return breaks;
}

QByteArray EditingBox::documentBytes(qint64 start, qint64 end) const
{
    QByteArray bytes;
    bytes.reserve(end - start);
    qint64 from = start;
    const auto copy = [this, &bytes](qint64 runStart, qint64 runEnd) {
        m_indexedText.read(runStart, runEnd, [&bytes](QByteArrayView piece) {
            bytes.append(piece);
            return true;
        });
    };
    for (const qint64 soft : softBreaksBetween(start, end)) {
        copy(from, soft);
        from = soft + 1;
    }
    copy(from, end);
    return bytes;
}

std::shared_ptr<const SearchedText> EditingBox::textToSearch()
{
    // In one piece, so that nothing the box is asked later (its bytes, for a save or a
    // recovery copy) moves its gap while the search reads.
    const long length = SendScintilla(SCI_GETLENGTH);
    const auto* data = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    void* document = SendScintillaPtrResult(SCI_GETDOCPOINTER);
    SendScintilla(SCI_ADDREFDOCUMENT, 0UL, document);
    auto* text = new SearchedText;
    text->pieces.push_back(QByteArrayView(data, length));
    text->softBreaks = softBreaksBetween(0, length);
    return std::shared_ptr<const SearchedText>(
        text, [box = QPointer<EditingBox>(this), document](const SearchedText* searched) {
            delete searched;
            if (box)
                box->SendScintilla(SCI_RELEASEDOCUMENT, 0UL, document);
        });
}

void EditingBox::showFound(qint64 start, qint64 end)
{
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(start), static_cast<long>(end));
    SendScintilla(SCI_SCROLLRANGE, static_cast<unsigned long>(start), static_cast<long>(end));
}

QMimeData* EditingBox::toMimeData(const QByteArray& text, bool rectangular) const
{
    const qint64 start = SendScintilla(SCI_GETSELECTIONSTART);
    const qint64 end = SendScintilla(SCI_GETSELECTIONEND);
    if (rectangular || end - start != text.size() || !hasSoftBreaks())
        return QsciScintilla::toMimeData(text, rectangular);
    return QsciScintilla::toMimeData(documentBytes(start, end), rectangular);
}

qint64 EditingBox::IndexedBoxText::length() const
{
    return m_box.SendScintilla(SCI_GETLENGTH);
}

char EditingBox::IndexedBoxText::byteAt(qint64 position) const
{
    return static_cast<char>(
        m_box.SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(position)));
}

void EditingBox::IndexedBoxText::read(qint64 start, qint64 end,
                                      const std::function<bool(QByteArrayView)>& visit) const
{
    const qint64 gap = m_box.SendScintilla(SCI_GETGAPPOSITION);
    for (qint64 from = start; from < end;) {
        const qint64 to = from < gap ? std::min(end, gap) : end;
        const auto* data = reinterpret_cast<const char*>(m_box.call(
            SCI_GETRANGEPOINTER, static_cast<uintptr_t>(from), static_cast<intptr_t>(to - from)));
        if (!visit(QByteArrayView(data, to - from)))
            return;
        from = to;
    }
}

int EditingBox::offsetAt(qint64 position) const
{
    return static_cast<int>(m_offsets.offsetAt(position));
}

qint64 EditingBox::positionAt(int offset) const
{
    return m_offsets.positionAt(offset);
}

int EditingBox::characterCount() const
{
    return offsetAt(SendScintilla(SCI_GETLENGTH));
}

QString EditingBox::textBetween(qint64 start, qint64 end) const
{
    const qint64 length = SendScintilla(SCI_GETLENGTH);
    start = std::clamp<qint64>(start, 0, length);
    end = std::clamp<qint64>(end, start, length);
    QByteArray bytes(end - start + 1, Qt::Uninitialized);
    SendScintilla(SCI_GETTEXTRANGE, static_cast<long>(start), static_cast<long>(end), bytes.data());
    bytes.truncate(end - start);
    return QString::fromUtf8(bytes);
}

// Undo brings back the text of a deletion but not the box's marks: a soft line end would come
// back as a line end of the document. So a deletion that takes soft line ends is made one undo
// step with a step of ours before it that names them; undone after the text is back, ours
// marks them again. Redone, the deletion takes them away as before. The step is closed when
// the deletion is done, the one time the box asks to hear of a change once made.
void EditingBox::rememberSoftBreaks(qint64 start, qint64 end, int modificationType)
{
    if ((modificationType & (SC_PERFORMED_UNDO | SC_PERFORMED_REDO)) != 0 ||
        SendScintilla(SCI_GETUNDOCOLLECTION) == 0)
        return;
    std::vector<qint64> breaks = softBreaksBetween(start, end);
    if (breaks.empty())
        return;
    m_removedSoftBreaks.push_back(std::move(breaks));
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_ADDUNDOACTION, static_cast<unsigned long>(m_removedSoftBreaks.size()),
                  static_cast<long>(UNDO_MAY_COALESCE));
    m_softBreakStepOpen = true;
    SendScintilla(SCI_SETMODEVENTMASK, changesAnnounced | SC_MOD_DELETETEXT);
}

void EditingBox::endSoftBreakStep()
{
    if (!m_softBreakStepOpen)
        return;
    m_softBreakStepOpen = false;
    SendScintilla(SCI_SETMODEVENTMASK, changesAnnounced);
    SendScintilla(SCI_ENDUNDOACTION);
}

void EditingBox::restoreSoftBreaks(int modificationType, int token)
{
    if ((modificationType & SC_PERFORMED_UNDO) == 0 || token <= 0 ||
        std::size_t(token) > m_removedSoftBreaks.size())
        return;
    ++m_textVersion;
    SendScintilla(SCI_SETINDICATORCURRENT, static_cast<unsigned long>(softBreakIndicator));
    for (const qint64 position : m_removedSoftBreaks[std::size_t(token) - 1])
        SendScintilla(SCI_INDICATORFILLRANGE, static_cast<unsigned long>(position), 1L);
}

void EditingBox::noteChange(int position, int modificationType, int length)
{
    const bool inserting = (modificationType & SC_MOD_BEFOREINSERT) != 0;
    if (!inserting && (modificationType & SC_MOD_BEFOREDELETE) == 0)
        return;
    ++m_textVersion;
    const qint64 start = position;
    const qint64 end = start + length;
    if (!inserting)
        rememberSoftBreaks(start, end, modificationType);
    // Text inserted earlier in the same batch moves with this change.
    for (Change& earlier : m_changes) {
        if (!earlier.inserted)
            continue;
        if (inserting) {
            if (start <= earlier.start) {
                earlier.start += length;
                earlier.end += length;
            } else if (start < earlier.end) {
                earlier.end += length;
            }
        } else {
            const auto moved = [start, end](qint64 at) {
                return at <= start ? at : at >= end ? at - (end - start) : start;
            };
            earlier.start = moved(earlier.start);
            earlier.end = moved(earlier.end);
        }
    }
    Change change;
    change.inserted = inserting;
    change.start = start;
    change.end = end;
    if (EditingBoxAccessible::listening()) {
        change.offset = offsetAt(start);
        if (!inserting)
            change.removedText = textBetween(start, end);
    }
    m_changes.push_back(std::move(change));
    if (inserting)
        m_offsets.beforeInsert(start, length);
    else
        m_offsets.beforeRemove(start, end);
    if (!m_finishQueued) {
        m_finishQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_finishQueued = false;
                finishChanges();
            },
            Qt::QueuedConnection);
    }
}

// Strikes the text inserted, tells screen readers what changed, in the order it changed, and
// tells listeners that the text changed.
void EditingBox::finishChanges()
{
    if (m_changes.empty())
        return;
    std::vector<Change> changes;
    changes.swap(m_changes);
    const bool announce = EditingBoxAccessible::listening();
    for (const Change& change : changes) {
        if (change.inserted && m_look.strikeout)
            strikeRange(change.start, change.end - change.start);
        if (!announce)
            continue;
        if (change.inserted) {
            QAccessibleTextInsertEvent inserted(this, change.offset,
                                                textBetween(change.start, change.end));
            EditingBoxAccessible::tell(inserted);
        } else {
            QAccessibleTextRemoveEvent removed(this, change.offset, change.removedText);
            EditingBoxAccessible::tell(removed);
        }
    }
    emit textChanged();
}

void EditingBox::announceCaret()
{
    if (!EditingBoxAccessible::listening())
        return;
    const int caret = offsetAt(SendScintilla(SCI_GETCURRENTPOS));
    const qint64 start = SendScintilla(SCI_GETSELECTIONSTART);
    const qint64 end = SendScintilla(SCI_GETSELECTIONEND);
    if (start != end) {
        QAccessibleTextSelectionEvent selection(this, offsetAt(start), offsetAt(end));
        selection.setCursorPosition(caret);
        EditingBoxAccessible::tell(selection);
    } else {
        QAccessibleTextCursorEvent moved(this, caret);
        EditingBoxAccessible::tell(moved);
    }
}

void EditingBox::strikeRange(qint64 start, qint64 length)
{
    SendScintilla(SCI_SETINDICATORCURRENT, static_cast<unsigned long>(strikeoutIndicator));
    SendScintilla(SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start),
                  static_cast<long>(length));
}

} // namespace editor
