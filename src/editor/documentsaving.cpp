// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the editing box's document to a file, off the window's thread when it is large.
#include "documentsaving.h"

#include "editor/editingbox.h"
#include "platform/longwork.h"
#include "platform/workcontrol.h"

#include <memory>
#include <utility>

namespace editor {
namespace {

// The whole save of the text, on any thread: an 8-bit document is first looked through for
// characters it can't hold, and then written, or not.
Saving save(const BoxText& text, const DocumentSaving::Request& request, const SavingPacer& pacer,
            platform::WorkControl* control)
{
    Saving saving;
    if (request.eightBit) {
        saving.unstorable = unstorableCharacters(text, control);
        if (control != nullptr && control->cancelled()) {
            saving.unstorable.clear();
            saving.cancelled = true;
            return saving;
        }
        if (!saving.unstorable.isEmpty())
            return saving;
    }
    DocumentWriting writing;
    writing.eightBit = request.eightBit;
    writing.ending = request.ending;
    writing.pacer = pacer;
    platform::SaveOptions options;
    options.spareFolder = request.spareFolder;
    options.saved = &saving.state;
    options.control = control;
    saving.failure = writeDocumentFile(request.path, text, writing, options);
    saving.cancelled = saving.failure && control != nullptr && control->cancelled();
    return saving;
}

} // namespace

DocumentSaving::DocumentSaving(EditingBox& box, platform::LongWork& work) : m_box(box), m_work(work)
{
}

bool DocumentSaving::start(const Request& request, BoxText boxText, Ended ended)
{
    auto text = std::make_shared<const BoxText>(std::move(boxText));
    if (text->size() + request.ending.size() <= m_atOnceLimit) {
        ended(save(*text, request, {}, nullptr));
        return false;
    }
    // The box's text stays as it is and where it is until the job has ended.
    m_box.holdText(true);
    m_running = true;
    std::function<Saving(platform::WorkControl&)> job =
        [text, request, pacer = m_pacer](platform::WorkControl& control) {
            return save(*text, request, pacer, &control);
        };
    m_work.start<Saving>(request.label, std::move(job),
                         [this, ended = std::move(ended)](Saving saving, platform::JobEnd) {
                             m_running = false;
                             m_box.holdText(false);
                             saving.offThread = true;
                             ended(saving);
                         });
    return true;
}

void DocumentSaving::waitForEnd()
{
    if (m_running)
        m_work.waitForEnd();
}

} // namespace editor
