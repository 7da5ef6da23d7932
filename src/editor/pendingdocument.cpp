// SPDX-License-Identifier: GPL-3.0-or-later
// A document filled for the editing box apart from it.
#include "pendingdocument.h"

#include "editor/editingbox.h"
#include "editor/editingboxaccessible.h"

#include <algorithm>
#include <utility>

namespace {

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

PendingDocument::PendingDocument(EditingBox& box, qint64 expected)
    : m_room(std::max<qint64>(0, expected) + spareBytes(expected)),
      m_lines([this](QByteArrayView bytes) { return give(bytes); })
{
    if (EditingBoxAccessible::listening())
        m_offsets.emplace();
    box.SendScintilla(QsciScintillaBase::SCI_SETSTATUS, 0UL);
    m_loader = reinterpret_cast<ILoader*>(
        box.call(QsciScintillaBase::SCI_CREATELOADER, static_cast<uintptr_t>(m_room),
                 QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE));
    box.SendScintilla(QsciScintillaBase::SCI_SETSTATUS, 0UL);
}

PendingDocument::~PendingDocument()
{
    drop();
}

void PendingDocument::drop()
{
    if (m_loader != nullptr)
        std::exchange(m_loader, nullptr)->Release();
}

bool PendingDocument::fits(qint64 bytes) const
{
    // The component moves its text once an addition fills the room to its last byte.
    return m_lines.given() + m_lines.mostGivenFor(bytes) < m_room;
}

bool PendingDocument::give(QByteArrayView bytes)
{
    if (m_loader == nullptr)
        return false;
    if (m_loader->AddData(bytes.data(), static_cast<intptr_t>(bytes.size())) !=
        QsciScintillaBase::SC_STATUS_OK) {
        drop();
        return false;
    }
    if (m_offsets)
        m_offsets->add(bytes);
    return true;
}

bool PendingDocument::add(QByteArrayView text)
{
    if (m_loader == nullptr || !m_lines.add(text))
        return false;
    m_held += text.size();
    return true;
}

void* PendingDocument::convert()
{
    if (m_loader == nullptr || !m_lines.finish())
        return nullptr;
    return std::exchange(m_loader, nullptr)->ConvertToDocument();
}

} // namespace editor
