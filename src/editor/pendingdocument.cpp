// SPDX-License-Identifier: GPL-3.0-or-later
#include "editingbox.h"
#include "editingboxaccessible.h"
#include "editor/textunits.h"

#include <algorithm>
#include <utility>

namespace {

// A long line's soft line end goes after a blank within this reach before the longest length,
// else at the first character that starts past it.
constexpr qsizetype softBreakReach = 64;

// Room beyond the text, so that the first keys typed into a large document don't move it.
qint64 spareBytes(qint64 size)
{
    return std::clamp<qint64>(size / 64, qint64{64} << 10, qint64{4} << 20);
}

} // namespace

// The loader object of the editing component: a document filled apart from any view, on any
// thread, then handed to a view. Declared as the component declares it, under its name and in
// the global namespace: an object called through a class of another name is undefined
// behaviour even when the layouts agree.
class ILoader
{
public:
#ifdef _WIN32
#define EDITOR_LOADER_METHOD __stdcall
#else
#define EDITOR_LOADER_METHOD
#endif
    virtual int EDITOR_LOADER_METHOD Release() = 0;
    virtual int EDITOR_LOADER_METHOD AddData(const char* data, intptr_t length) = 0;
    virtual void* EDITOR_LOADER_METHOD ConvertToDocument() = 0;
#undef EDITOR_LOADER_METHOD

protected:
    ~ILoader() = default;
};

namespace editor {

PendingDocument::PendingDocument(EditingBox& box, qint64 size)
    : m_countOffsets(EditingBoxAccessible::listening())
{
    box.SendScintilla(QsciScintillaBase::SCI_SETSTATUS, 0UL);
    m_loader = reinterpret_cast<ILoader*>(box.call(
        QsciScintillaBase::SCI_CREATELOADER, static_cast<uintptr_t>(size + spareBytes(size)),
        QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE));
    box.SendScintilla(QsciScintillaBase::SCI_SETSTATUS, 0UL);
}

PendingDocument::~PendingDocument()
{
    if (m_loader != nullptr)
        m_loader->Release();
}

bool PendingDocument::addData(QByteArrayView bytes)
{
    if (m_loader == nullptr)
        return false;
    if (bytes.isEmpty())
        return true;
    if (m_loader->AddData(bytes.data(), static_cast<intptr_t>(bytes.size())) ==
        QsciScintillaBase::SC_STATUS_OK) {
        if (m_countOffsets)
            countOffsets(bytes);
        m_written += bytes.size();
        return true;
    }
    m_loader->Release();
    m_loader = nullptr;
    return false;
}

// A block starts at the first whole character past each offsetBlockBytes, as when the box
// counts them itself.
void PendingDocument::countOffsets(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qint64 boundary = m_offsetBlocks.back().first + offsetBlockBytes;
        qsizetype cut = std::max<qsizetype>(at, boundary - m_written);
        while (cut < bytes.size() && (data[cut] & 0xC0) == 0x80)
            ++cut;
        if (cut >= bytes.size()) {
            m_units += utf16Units(bytes.data() + at, bytes.size() - at);
            return;
        }
        m_units += utf16Units(bytes.data() + at, cut - at);
        m_offsetBlocks.emplace_back(m_written + cut, m_units);
        at = cut;
    }
}

// Line ends are found by memchr; only the bytes of long lines are looked at one by one.
bool PendingDocument::add(QByteArrayView bytes)
{
    const char* data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype written = 0;
    qsizetype lineStart = 0;
    qsizetype at = 0;
    while (at < size) {
        if (m_cutting) {
            const auto* lineEnd = static_cast<const char*>(std::memchr(data + at, '\n', size - at));
            const qsizetype end = lineEnd != nullptr ? lineEnd - data + 1 : size;
            if (!addData(bytes.sliced(written, at - written)) || !cut(bytes.sliced(at, end - at)))
                return false;
            written = at = lineStart = end;
            continue;
        }
        const qsizetype window = std::min(longestWholeLine - m_lineLength, size - at);
        if (const auto* lineEnd = static_cast<const char*>(std::memchr(data + at, '\n', window))) {
            // A whole line: it goes in with the bytes around it.
            if (!finish())
                return false;
            at = lineStart = lineEnd - data + 1;
            m_lineLength = 0;
            continue;
        }
        at += window;
        m_lineLength += window;
        if (m_lineLength < longestWholeLine) {
            // The piece ends inside a line whose length is not known yet.
            if (!addData(bytes.sliced(written, lineStart - written)))
                return false;
            m_held += bytes.sliced(lineStart);
            return true;
        }
        // A long line: cut from its start.
        if (!addData(bytes.sliced(written, lineStart - written)))
            return false;
        m_cutting = true;
        m_sinceCut = 0;
        const QByteArray held = std::exchange(m_held, QByteArray());
        if (!cut(held) || !cut(bytes.sliced(lineStart, at - lineStart)))
            return false;
        written = at;
    }
    return finish() && addData(bytes.sliced(written));
}

// A soft line end goes after a blank within a reach before the shown length, else before the
// first character that starts past it. A byte of 0x80 to 0xBF never starts one, as in UTF-8:
// whether the document is UTF-8 is known only at its end.
bool PendingDocument::cut(QByteArrayView bytes)
{
    const char* data = bytes.data();
    const qsizetype size = bytes.size();
    // The piece with its soft line ends, given to the loader at once.
    QByteArray shown;
    shown.reserve(size + size / (shownLineLength - softBreakReach) + 1);
    qsizetype written = 0;
    qsizetype at = 0;
    const auto give = [&] {
        shown.append(bytes.sliced(written, at - written));
        return addData(shown);
    };
    while (at < size) {
        const qsizetype quiet = shownLineLength - softBreakReach - m_sinceCut;
        if (quiet > 0) {
            const qsizetype window = std::min(quiet, size - at);
            if (const auto* lineEnd =
                    static_cast<const char*>(std::memchr(data + at, '\n', window))) {
                at = lineEnd - data + 1;
                m_cutting = false;
                m_lineLength = 0;
                return give();
            }
            at += window;
            m_sinceCut += window;
            m_lastByte = data[at - 1];
            continue;
        }
        const auto byte = static_cast<unsigned char>(data[at]);
        if (byte == '\n') {
            ++at;
            m_cutting = false;
            m_lineLength = 0;
            return give();
        }
        const bool startsCharacter = (byte & 0xC0) != 0x80;
        if (startsCharacter && (m_lastByte == ' ' || m_sinceCut >= shownLineLength)) {
            shown.append(bytes.sliced(written, at - written));
            shown.append('\n');
            m_softBreaks.push_back(m_written + shown.size() - 1);
            written = at;
            m_sinceCut = 0;
        }
        ++m_sinceCut;
        m_lastByte = data[at];
        ++at;
    }
    return give();
}

void* PendingDocument::convert()
{
    if (m_loader == nullptr || !finish())
        return nullptr;
    return std::exchange(m_loader, nullptr)->ConvertToDocument();
}

bool PendingDocument::finish()
{
    return addData(std::exchange(m_held, QByteArray()));
}

} // namespace editor
