// SPDX-License-Identifier: GPL-3.0-or-later
// The text editor panel's document commands: Open File, New File, Save File, Save and Save
// Changes, the question before unsaved text goes, and the text brought back from recovery
// copies.
#include "editor/documentfile.h"
#include "editor/documentopening.h"
#include "editor/documentsaving.h"
#include "editor/editingbox.h"
#include "editor/recoverykeeper.h"
#include "editorpanel.h"
#include "lists/lists.h"
#include "platform/filesaving.h"
#include "platform/paths.h"
#include "platform/regularfile.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {

QString saveAction()
{
    return EditorPanel::tr("The document could not be saved.");
}

using platform::shownPath;

// The characters one after another with a blank between them; a long list is cut short.
QString listedCharacters(QStringView characters)
{
    constexpr qsizetype shownAtMost = 40;
    const QList<uint> codes = characters.toUcs4();
    QStringList listed;
    for (qsizetype i = 0; i < codes.size() && i < shownAtMost; ++i) {
        const char32_t code = codes[i];
        listed.append(QString::fromUcs4(&code, 1));
    }
    QString text = listed.join(QLatin1Char(' '));
    if (codes.size() > shownAtMost)
        text += QStringLiteral(" …");
    return text;
}

bool sameFolder(const QString& first, const QString& second)
{
    return QDir::cleanPath(QFileInfo(first).absoluteFilePath()) ==
           QDir::cleanPath(QFileInfo(second).absoluteFilePath());
}

} // namespace

void EditorPanel::setOpenPacer(std::function<void(const platform::WorkControl&)> pacer)
{
    m_opening->setPacer(std::move(pacer));
}

void EditorPanel::setSavedAtOnceLimit(qint64 bytes)
{
    m_saving->setAtOnceLimit(bytes);
}

void EditorPanel::setSavePacer(std::function<void(const platform::WorkControl&)> pacer)
{
    m_saving->setPacer(std::move(pacer));
}

// What a save is for, from the click to its end.
struct EditorPanel::PendingSave
{
    QString path;
    // Whether the file was there before.
    bool existed = false;
    bool eightBit = false;
    SaveDone done;
};

// The box keeps its text unless the whole file was read. A file that can't be opened costs the
// box nothing, so only one that can is asked about. While a document of more than one piece is
// read off the window's thread, "Open File", "New File", the saving commands and the box
// itself are disabled. A file opened otherwise (dropped, named on the command line) while a
// save runs waits for the save, which may be writing that very file.
void EditorPanel::Command2_Click()
{
    m_saving->waitForEnd();
    const QString path = Text4->text();
    auto reader = std::make_shared<editor::DocumentFileReader>(m_documentLimit);
    if (auto failure = reader->open(path)) {
        m_dialogs.showFailure(*failure);
        return;
    }
    if (!settleUnsavedChanges())
        return;
    m_opening->start(std::move(reader), tr("Opening %1").arg(QDir::toNativeSeparators(path)),
                     [this, path](const editor::Reading& reading) { opened(path, reading); });
}

void EditorPanel::opened(const QString& path, const editor::Reading& reading)
{
    if (reading.failure) {
        m_dialogs.showFailure(*reading.failure);
        return;
    }
    m_savePointLost = false;
    m_document.opened(path, reading.shape, reading.state);
    Text1->setLineEnd(m_document.lineEnd());
    m_recovery->drop();
    Command9->show();
    tellDocumentState();
}

void EditorPanel::Command3_Click()
{
    if (!settleUnsavedChanges())
        return;
    m_savePointLost = false;
    Text1->clearDocument();
    m_document.startNew();
    Text1->setLineEnd(m_document.lineEnd());
    m_recovery->drop();
    Text2->show();
    showSaveFolder();
    Command5->hide();
    Command9->hide();
    tellDocumentState();
}

void EditorPanel::Command4_Click()
{
    showSaveFolder();
    Text2->show();
    Text4->show();
    Command5->show();
    Command9->show();
}

void EditorPanel::showSaveFolder()
{
    Text3->show();
    m_saveFolderShown = true;
}

// Nothing is written until both boxes have been filled in, and an existing file only when the
// user agrees to replace it; the document's own file, unchanged since, is simply saved again.
void EditorPanel::Command5_Click()
{
    const QString name = Text2->text();
    const QString folder = Text3->text();
    if (name.isEmpty() || name == fileNamePlaceholder()) {
        m_dialogs.messageBox(
            //: %1 is what the box of the file's name holds before anything is typed into it.
            tr("Nothing was saved: type the name of the file into the box \"%1\".")
                .arg(fileNamePlaceholder()),
            platform::MessageButtons::Ok);
        return;
    }
    if (folder.isEmpty() || folder == saveFolderPlaceholder()) {
        //: %1 is what the box of the folder holds before anything is typed into it.
        m_dialogs.messageBox(tr("Nothing was saved: type or pick the folder to "
                                "store the file in, in the box \"%1\".")
                                 .arg(saveFolderPlaceholder()),
                             platform::MessageButtons::Ok);
        return;
    }
    const QString path = platform::joinPath(folder, name);
    if (auto refused = platform::refuseNonRegularTarget(path, saveAction())) {
        m_dialogs.showFailure(*refused);
        return;
    }
    const std::optional<platform::FileState> existing = platform::fileStateOf(path);
    const bool ownFile =
        !m_document.filePath().isEmpty() && existing == m_document.record().fileState;
    if (existing && !ownFile && !asks(tr("%1 already exists. Replace it?").arg(shownPath(path))))
        return;
    save(path, [](bool) {});
}

void EditorPanel::Command9_Click()
{
    saveChanges([this](bool saved) {
        if (saved)
            Command9->hide();
    });
}

// Writes only to the document's own file, never to whatever the browser shows at the moment,
// and over another program's changes to it only when the user agrees.
void EditorPanel::saveChanges(SaveDone done)
{
    const QString path = m_document.filePath();
    if (path.isEmpty()) {
        //: %1 and %2 are the captions of the buttons "Save File" and "Save".
        m_dialogs.messageBox(tr("Nothing was saved: this document has no file yet. "
                                "Use \"%1\" and \"%2\" to store it.")
                                 .arg(Command4->text(), Command5->text()),
                             platform::MessageButtons::Ok);
        done(false);
        return;
    }
    if (auto refused = platform::refuseNonRegularTarget(path, saveAction())) {
        m_dialogs.showFailure(*refused);
        done(false);
        return;
    }
    if (m_document.changedOnDisk() &&
        !asks(tr("%1\n\nThis file was changed on disk by another program since it "
                 "was opened or last saved. Overwrite it with the text of the "
                 "editor?")
                  .arg(shownPath(path)))) {
        done(false);
        return;
    }
    save(path, std::move(done));
}

void EditorPanel::save(const QString& path, SaveDone done)
{
    editor::BoxText text = Text1->textInPlace();
    if (auto refused = refuseTooLarge(path, text)) {
        m_dialogs.showFailure(*refused);
        done(false);
        return;
    }
    const bool existed = platform::fileStateOf(path).has_value();
    writeDocument({path, existed, !m_document.utf8(), std::move(done)}, std::move(text));
}

// An 8-bit document saves its characters one byte each. A large document is saved off the
// window's thread, and no recovery copy is taken meanwhile: it would hold the text twice.
void EditorPanel::writeDocument(const PendingSave& pending, editor::BoxText text)
{
    const bool endsWithLineEnd = text.endsWithLineEnd();
    editor::DocumentSaving::Request request;
    request.path = pending.path;
    request.eightBit = pending.eightBit;
    request.ending = m_document.endingFor(endsWithLineEnd).toByteArray();
    // A file in a folder that takes no new files is written in place, after a safety copy in
    // the recovery folder.
    request.spareFolder = m_recovery->store().folder();
    request.label = tr("Saving %1").arg(QDir::toNativeSeparators(pending.path));
    const bool offThread = m_saving->start(
        request, std::move(text), [this, pending, endsWithLineEnd](const editor::Saving& saving) {
            documentWritten(pending, endsWithLineEnd, saving);
        });
    if (offThread)
        m_recovery->hold(true);
}

// Where the box holds characters that an 8-bit document has no byte for, the user picks
// between UTF-8 and nothing saved. A file made in the folder that the file list shows is
// listed at once. A save called off says nothing.
void EditorPanel::documentWritten(const PendingSave& pending, bool textEndsWithLineEnd,
                                  const editor::Saving& saving)
{
    if (saving.offThread)
        m_recovery->hold(false);
    if (saving.cancelled) {
        pending.done(false);
        return;
    }
    if (!saving.unstorable.isEmpty()) {
        const platform::QuestionAnswer answer = m_dialogs.question(
            tr("The document's character set, one byte a character as in the file "
               "it was read from, can't hold these characters:\n\n%1\n\nSave the "
               "document as UTF-8 instead? No saves nothing.")
                .arg(listedCharacters(saving.unstorable)),
            platform::QuestionAnswer::Yes);
        if (answer != platform::QuestionAnswer::Yes) {
            pending.done(false);
            return;
        }
        PendingSave asUtf8 = pending;
        asUtf8.eightBit = false;
        writeDocument(asUtf8, Text1->textInPlace());
        return;
    }
    if (saving.failure) {
        m_dialogs.showFailure(*saving.failure);
        pending.done(false);
        return;
    }
    m_document.savedAs(pending.path, saving.state, textEndsWithLineEnd);
    if (!pending.eightBit)
        m_document.becomeUtf8();
    markSaved();
    if (!pending.existed && sameFolder(QFileInfo(pending.path).absolutePath(), File1->path()))
        File1->refresh();
    pending.done(true);
}

// What the box holds once saved and opened again, its line end included, must fit in the box:
// an 8-bit document's characters are counted as the box holds them.
platform::Outcome EditorPanel::refuseTooLarge(const QString& path, const editor::BoxText& text)
{
    const qint64 opened = text.size() + m_document.endingFor(text.endsWithLineEnd()).size();
    if (opened <= m_documentLimit)
        return std::nullopt;
    const QLocale locale;
    return platform::Failure{
        saveAction(),
        {path},
        //: %1 and %2 are numbers of bytes.
        tr("The text takes %1 bytes in the editor, which opens documents of at most %2 bytes: "
           "saved, it could not be opened again. Take some of it out first.")
            .arg(locale.toString(opened), locale.toString(m_documentLimit))};
}

// A question whose No keeps everything as it is; No is the default.
bool EditorPanel::asks(const QString& text)
{
    return m_dialogs.question(text, platform::QuestionAnswer::No) == platform::QuestionAnswer::Yes;
}

bool EditorPanel::hasUnsavedChanges() const
{
    if (!Text1->isModified() && !m_savePointLost)
        return false;
    // Text typed into a new document and taken away again loses nothing.
    return !m_document.filePath().isEmpty() || Text1->length() > 0;
}

void EditorPanel::markSaved()
{
    Text1->setModified(false);
    m_savePointLost = false;
    m_recovery->drop();
    tellDocumentState();
}

bool EditorPanel::settleUnsavedChanges()
{
    // Once a save that runs has ended, the text may have nothing left unsaved.
    m_saving->waitForEnd();
    if (!hasUnsavedChanges())
        return true;
    QString text = tr("Save changes to the document?");
    if (!m_document.filePath().isEmpty())
        text += QStringLiteral("\n\n") + shownPath(m_document.filePath());
    const platform::SaveAnswer answer = m_dialogs.saveQuestion(text);
    if (answer == platform::SaveAnswer::DontSave) {
        markSaved();
        return true;
    }
    if (answer != platform::SaveAnswer::Save)
        return false;
    if (m_document.filePath().isEmpty()) {
        Command4_Click();
        return false;
    }
    bool saved = false;
    saveChanges([&saved](bool done) { saved = done; });
    m_saving->waitForEnd();
    return saved;
}

void EditorPanel::useRecoveryFolder(const QString& folder, const editor::RecoveryTiming& timing)
{
    m_recovery->useFolder(folder, timing);
}

// The save that runs brings the text to its file sooner than anything else could.
void EditorPanel::keepRecoveryCopyNow()
{
    m_saving->waitForEnd();
    m_recovery->keepNow();
}

// Each copy left behind is offered in turn, newest first. One that is taken or turned down is
// removed; taking one after another first asks about the text the box holds by then, and
// Cancel there leaves the rest for the next start.
void EditorPanel::offerRecoveredText()
{
    editor::RecoveryStore& store = m_recovery->store();
    for (const QString& path : store.claimLeftCopies()) {
        editor::RecoveryCopy copy;
        if (editor::readRecoveryCopy(path, copy)) {
            store.removeLeftCopy(path);
            continue;
        }
        const QString file = copy.record.filePath;
        const QString text = file.isEmpty()
                                 ? tr("The program ended without saving the text typed into a new "
                                      "document.\n\nBring the text back into the editor?")
                                 : tr("The program ended without saving the changes to the document"
                                      "\n\n%1\n\nBring the changed text back into the editor?")
                                       .arg(shownPath(file));
        if (m_dialogs.question(text, platform::QuestionAnswer::Yes) !=
            platform::QuestionAnswer::Yes) {
            store.removeLeftCopy(path);
            continue;
        }
        if (!settleUnsavedChanges())
            return;
        restore(copy);
        if (hasUnsavedChanges())
            store.removeLeftCopy(path);
    }
}

// The text comes back unsaved, belonging to its file as it was when the copy was taken: Save
// Changes asks when another program changed the file since.
void EditorPanel::restore(const editor::RecoveryCopy& copy)
{
    if (!Text1->loadText(copy.text, !copy.record.utf8)) {
        m_dialogs.showFailure({tr("The text could not be brought back."),
                               {copy.record.filePath},
                               tr("There is not enough memory to hold it.")});
        m_document.startNew();
        Text1->setLineEnd(m_document.lineEnd());
        return;
    }
    m_document.restore(copy.record);
    Text1->setLineEnd(m_document.lineEnd());
    m_savePointLost = true;
    if (!copy.record.filePath.isEmpty())
        Command9->show();
    keepRecoveryCopyNow();
    tellDocumentState();
}
