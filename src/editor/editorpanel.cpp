// SPDX-License-Identifier: GPL-3.0-or-later
#include "editorpanel.h"

#include "editor/editingbox.h"
#include "editor/widening.h"
#include "lists/lists.h"
#include "platform/controls.h"
#include "platform/filenames.h"
#include "platform/filesaving.h"
#include "platform/fonts.h"
#include "platform/longwork.h"
#include "platform/paths.h"
#include "platform/regularfile.h"
#include "platform/twips.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

QString fileNamePlaceholder()
{
    //: What the box of the file's name holds until the user types the name over it.
    return EditorPanel::tr("Name of the File!!!");
}

QString saveFolderPlaceholder()
{
    //: What the box of the folder holds until the user types or picks one.
    return EditorPanel::tr("Path to store the file in!!!");
}

// The style buttons show their own style in their caption.
QFont styleButtonFont(bool bold, bool italic, bool underline, bool strikeOut)
{
    QFont font = platform::designFont(platform::msSansSerif(), 8.25, bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    return font;
}

// Change handlers write only a differing text, so that no chain of changes can start.
void writeIfDifferent(QLineEdit* box, const QString& text)
{
    if (box->text() != text)
        box->setText(text);
}

QString saveAction()
{
    return EditorPanel::tr("The document could not be saved.");
}

// A path as a question shows it: native separators, and U+FFFD for bytes that are no text.
QString shownPath(const QString& path)
{
    return QDir::toNativeSeparators(platform::shownFileName(path));
}

// The characters one after another with a blank between them; a long list is cut short.
QString listedCharacters(const QString& characters)
{
    constexpr qsizetype shownAtMost = 40;
    QStringList listed;
    for (qsizetype i = 0; i < characters.size() && listed.size() < shownAtMost; ++i) {
        const qsizetype length = characters.at(i).isHighSurrogate() ? 2 : 1;
        listed.append(characters.mid(i, length));
        i += length - 1;
    }
    QString text = listed.join(QLatin1Char(' '));
    if (listed.size() == shownAtMost && listed.join(QString()).size() < characters.size())
        text += QStringLiteral(" …");
    return text;
}

bool sameFolder(const QString& first, const QString& second)
{
    return QDir::cleanPath(QFileInfo(first).absoluteFilePath()) ==
           QDir::cleanPath(QFileInfo(second).absoluteFilePath());
}

} // namespace

EditorPanel::EditorPanel(platform::Dialogs& dialogs, QWidget* parent)
    : QGroupBox(tr("Text Editor"), parent), m_dialogs(dialogs),
      m_openWork(new platform::LongWork(*this))
{
    using platform::makeButton;
    using platform::place;
    using platform::twipsRect;
    setObjectName(QStringLiteral("Frame2"));
    setGeometry(twipsRect(120, 1680, 11775, 6135));
    // The frame's font is for its caption only.
    setFont(platform::frameCaptionFont());

    Command2 = makeButton(QStringLiteral("Command2"), tr("Open File"),
                          twipsRect(240, 480, 975, 375), this);
    Command3 = makeButton(QStringLiteral("Command3"), tr("New File"),
                          twipsRect(1440, 480, 975, 375), this);
    Command4 = makeButton(QStringLiteral("Command4"), tr("Save File"),
                          twipsRect(2640, 480, 1095, 375), this);
    Command10 =
        makeButton(QStringLiteral("Command10"), tr("Bold"), twipsRect(3960, 240, 975, 375), this);
    Command10->setFont(styleButtonFont(true, false, false, false));
    Command11 = makeButton(QStringLiteral("Command11"), tr("Italic"),
                           twipsRect(4920, 240, 1095, 375), this);
    Command11->setFont(styleButtonFont(false, true, false, false));
    Command12 = makeButton(QStringLiteral("Command12"), tr("Underline"),
                           twipsRect(6000, 240, 1095, 375), this);
    Command12->setFont(styleButtonFont(false, false, true, false));
    Command13 = makeButton(QStringLiteral("Command13"), tr("Strikeout"),
                           twipsRect(7080, 240, 975, 375), this);
    Command13->setFont(styleButtonFont(false, false, false, true));
    //: Takes the text back to the plain look: no bold, italic, underline or strikeout.
    Command14 =
        makeButton(QStringLiteral("Command14"), tr("Normal"), twipsRect(3960, 600, 975, 375), this);
    Command15 = makeButton(QStringLiteral("Command15"), tr("Font Color"),
                           twipsRect(4920, 600, 1095, 375), this);
    Command17 = makeButton(QStringLiteral("Command17"), tr("Font Size"),
                           twipsRect(6000, 600, 1095, 375), this);
    Command16 = makeButton(QStringLiteral("Command16"), tr("Font Face"),
                           twipsRect(7080, 600, 975, 375), this);

    Text1 = place(new editor::EditingBox(this), QStringLiteral("Text1"),
                  twipsRect(720, 1200, 7335, 3855), tr("Document text"));
    // Tab moves on, as from every other control; Ctrl+Tab types a tab.
    platform::letTabLeave(Text1);

    Drive1 = place(new lists::DriveList(this), QStringLiteral("Drive1"),
                   twipsRect(8400, 480, 2535, 315));
    platform::nameChoiceList(Drive1, tr("Drive"));
    Dir1 = place(new lists::DirList(this), QStringLiteral("Dir1"),
                 twipsRect(8400, 1080, 2535, 1890), tr("Folders"));
    File1 = place(new lists::FileList(this), QStringLiteral("File1"),
                  twipsRect(8400, 3240, 2535, 1650), tr("Files"));
    Combo1 = place(new QComboBox(this), QStringLiteral("Combo1"), twipsRect(8400, 5040, 2415, 315),
                   tr("File pattern"));
    Combo1->setEditable(true);
    // Screen readers reach the box's typing part as a control of its own.
    Combo1->lineEdit()->setAccessibleName(Combo1->accessibleName());
    // Typing only filters the file list; it never adds an entry to the box.
    Combo1->setInsertPolicy(QComboBox::NoInsert);

    Command9 = makeButton(QStringLiteral("Command9"), tr("Save Changes"),
                          twipsRect(360, 5160, 1455, 375), this);
    Command9->hide();
    Text2 = place(new QLineEdit(fileNamePlaceholder(), this), QStringLiteral("Text2"),
                  twipsRect(2160, 5160, 2175, 375), tr("File name"));
    Text2->hide();
    Text3 = place(new QLineEdit(saveFolderPlaceholder(), this), QStringLiteral("Text3"),
                  twipsRect(4560, 5160, 2655, 375), tr("Folder to store the file in"));
    Text3->hide();
    Text4 = place(new QLineEdit(this), QStringLiteral("Text4"), twipsRect(2520, 5640, 4095, 375),
                  tr("Document path"));
    Command5 =
        makeButton(QStringLiteral("Command5"), tr("Save"), twipsRect(7080, 5640, 1575, 375), this);
    Command5->hide();

    m_document.startNew();
    new editor::EightBitWidener(
        *Text1, [this] { m_savePointLost = m_savePointLost || Text1->isModified(); });
    m_recoveryPause = new QTimer(this);
    m_recoveryPause->setSingleShot(true);
    m_recoveryLongest = new QTimer(this);
    m_recoveryLongest->setSingleShot(true);
    useRecoveryFolder(editor::standardRecoveryFolder());
    // A menu entry that shows the panel gives the keyboard to its first document command.
    platform::setFirstControl(this, Command2);
    // Row by row from the top, left to right within a row.
    platform::setTabChain({Command10, Command11, Command12, Command13, Command2,  Command3,
                           Command4,  Drive1,    Command14, Command15, Command17, Command16,
                           Dir1,      Text1,     File1,     Combo1,    Command9,  Text2,
                           Text3,     Text4,     Command5});
    // What would clash with an open while it runs: another open, a new document, saving, and
    // typing into the box that the document is about to replace.
    m_openWork->disableWhileRunning({Command2, Command3, Command4, Command5, Command9, Text1});

    // Without change events (large documents) the box still tells of new text on its next
    // update; the first change and the way back to the save point come at once.
    connect(Text1, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if ((updated & QsciScintillaBase::SC_UPDATE_CONTENT) != 0)
            textChanged();
    });
    connect(Text1, &QsciScintilla::modificationChanged, this, &EditorPanel::textChanged);
    connect(m_recoveryPause, &QTimer::timeout, this, &EditorPanel::writeRecoveryCopy);
    connect(m_recoveryLongest, &QTimer::timeout, this, &EditorPanel::writeRecoveryCopy);

    connect(Drive1, &lists::DriveList::driveChanged, this, &EditorPanel::Drive1_Change);
    connect(Dir1, &lists::DirList::pathChanged, this, &EditorPanel::Dir1_Change);
    connect(File1, &lists::FileList::fileClicked, this, &EditorPanel::File1_Click);
    connect(File1, &lists::FileList::fileDoubleClicked, this, &EditorPanel::File1_DblClick);
    connect(Combo1, &QComboBox::editTextChanged, this, &EditorPanel::Combo1_Change);
    connect(Text4, &QLineEdit::textChanged, this, &EditorPanel::Text4_Change);
    connect(Text3, &QLineEdit::textChanged, this, &EditorPanel::Text3_Change);

    connect(Command2, &QPushButton::clicked, this, &EditorPanel::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &EditorPanel::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &EditorPanel::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &EditorPanel::Command5_Click);
    connect(Command9, &QPushButton::clicked, this, &EditorPanel::Command9_Click);

    connect(Command10, &QPushButton::clicked, this, &EditorPanel::Command10_Click);
    connect(Command11, &QPushButton::clicked, this, &EditorPanel::Command11_Click);
    connect(Command12, &QPushButton::clicked, this, &EditorPanel::Command12_Click);
    connect(Command13, &QPushButton::clicked, this, &EditorPanel::Command13_Click);
    connect(Command14, &QPushButton::clicked, this, &EditorPanel::Command14_Click);
    connect(Command15, &QPushButton::clicked, this, &EditorPanel::Command15_Click);
    connect(Command16, &QPushButton::clicked, this, &EditorPanel::Command16_Click);
    connect(Command17, &QPushButton::clicked, this, &EditorPanel::Command17_Click);
}

void EditorPanel::fillDocumentPath()
{
    writeIfDifferent(Text4, platform::joinPath(Dir1->path(), QString()));
}

void EditorPanel::openDocument(const QString& path)
{
    const QFileInfo file(path);
    Drive1->setDriveOf(file.absolutePath());
    if (!Dir1->setPath(file.absolutePath()) || !File1->selectName(file.fileName())) {
        Drive1->setDriveOf(Dir1->path());
        showFailure({tr("The document could not be opened."),
                     {path},
                     tr("The browser does not list it: it is hidden or not a "
                        "plain file, or its folder can't be read.")});
        return;
    }
    File1_Click();
    Command2_Click();
}

void EditorPanel::hideSaveChanges()
{
    Command9->hide();
}

editor::EditorLook EditorPanel::currentLook() const
{
    return Text1->look();
}

QString EditorPanel::selectionPath() const
{
    return platform::joinPath(Dir1->path(), File1->fileName());
}

// A drive that can't be opened leaves the lists on the previous folder.
void EditorPanel::Drive1_Change()
{
    lists::followDrive(*Drive1, *Dir1);
    writeIfDifferent(Text4, Dir1->path());
}

void EditorPanel::Dir1_Change()
{
    File1->setPath(Dir1->path());
    writeIfDifferent(Text4, selectionPath());
    if (m_saveFolderShown)
        writeIfDifferent(Text3, platform::joinPath(Dir1->path(), QString()));
}

void EditorPanel::File1_Click()
{
    writeIfDifferent(Text4, selectionPath());
}

// Opens the file as "Open File" does, from the path box that the selection fills.
void EditorPanel::File1_DblClick()
{
    writeIfDifferent(Text4, selectionPath());
    Command2_Click();
}

// A pattern the list refuses leaves the previous one in force.
void EditorPanel::Combo1_Change(const QString& text)
{
    File1->setPattern(text);
}

// The box always shows the selection: typing into it undoes itself.
void EditorPanel::Text4_Change()
{
    writeIfDifferent(Text4, selectionPath());
}

// A separator typed after the drive's root is taken back. The drive value here is the
// volume's root path, which may already end in a separator, so the root is compared with
// exactly one.
void EditorPanel::Text3_Change()
{
    const QString root = platform::joinPath(Drive1->drive(), QString());
    if (Text3->text() == root + QDir::separator())
        Text3->setText(root);
}

void EditorPanel::showFailure(const platform::Failure& error)
{
    m_dialogs.messageBox(platform::failureMessage(error), platform::MessageButtons::Ok);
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
    dropRecoveryCopy();
}

// A copy kept in the former folder would be offered at the next start as one left behind.
void EditorPanel::useRecoveryFolder(const QString& folder, const editor::RecoveryTiming& timing)
{
    if (m_recovery)
        m_recovery->discard();
    m_recovery = std::make_unique<editor::RecoveryStore>(folder);
    m_recoveryPause->setInterval(timing.pause);
    m_recoveryLongest->setInterval(timing.longest);
}

void EditorPanel::textChanged()
{
    if (!hasUnsavedChanges()) {
        dropRecoveryCopy();
        return;
    }
    m_recoveryPause->start();
    if (!m_recoveryLongest->isActive())
        m_recoveryLongest->start();
}

// The snapshot is taken here; the writing happens off the window's thread. A text beyond the
// limit keeps the last copy it had while it was smaller.
void EditorPanel::writeRecoveryCopy()
{
    m_recoveryPause->stop();
    m_recoveryLongest->stop();
    if (!hasUnsavedChanges() || Text1->length() > editor::recoveryCopyLimit)
        return;
    if (editor::takeSnapshot(*Text1, m_snapshot))
        m_recovery->keep({m_document.record(), Text1->isUtf8(), m_snapshot});
}

void EditorPanel::dropRecoveryCopy()
{
    m_recoveryPause->stop();
    m_recoveryLongest->stop();
    m_recovery->discard();
    m_snapshot = QByteArray();
}

void EditorPanel::keepRecoveryCopyNow()
{
    writeRecoveryCopy();
    m_recovery->flush();
}

// Each copy left behind is offered in turn, newest first, until one is taken; one that is taken
// or turned down is removed, and those not yet offered wait for the next start.
void EditorPanel::offerRecoveredText()
{
    for (const QString& path : m_recovery->claimLeftCopies()) {
        editor::RecoveryCopy copy;
        if (editor::readRecoveryCopy(path, copy)) {
            m_recovery->removeLeftCopy(path);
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
            m_recovery->removeLeftCopy(path);
            continue;
        }
        if (!settleUnsavedChanges())
            return;
        restore(copy);
        if (hasUnsavedChanges())
            m_recovery->removeLeftCopy(path);
        return;
    }
}

// The text comes back unsaved, belonging to its file as it was when the copy was taken: Save
// Changes asks when another program changed the file since.
void EditorPanel::restore(const editor::RecoveryCopy& copy)
{
    if (!Text1->loadBytes(copy.text, copy.boxUtf8)) {
        showFailure({tr("The text could not be brought back."),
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
}

bool EditorPanel::settleUnsavedChanges()
{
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
    return saveChanges();
}

void EditorPanel::setOpenPacer(std::function<void(const platform::WorkControl&)> pacer)
{
    m_openPacer = std::move(pacer);
}

// How filling a document from its file ended: failed, or with the bytes' shape.
struct EditorPanel::Filling
{
    platform::Outcome failure;
    editor::DocumentShape shape;
    platform::FileState state;
};

// The box keeps its text unless the whole file was read. A file that can't be opened costs the
// box nothing, so only one that can is asked about. The file goes into a document of its
// own piece by piece, each piece checked for UTF-8 on its way, so that no whole copy of it is
// ever held; the box takes the document once it is whole. A document of more than one piece
// is read off the window's thread, with "Open File", "New File", the saving commands and the
// box itself disabled meanwhile; one of a single piece takes no longer than a repaint.
void EditorPanel::Command2_Click()
{
    const QString path = Text4->text();
    auto reader = std::make_shared<editor::DocumentFileReader>();
    if (auto failure = reader->open(path)) {
        showFailure(*failure);
        return;
    }
    if (!settleUnsavedChanges())
        return;
    auto document = std::make_shared<editor::PendingDocument>(*Text1, reader->size());
    auto fill = [reader, document, path,
                 pacer = m_openPacer](platform::WorkControl& control) -> Filling {
        editor::ShapeScanner scanner;
        Filling filling;
        while (!reader->atEnd()) {
            if (pacer)
                pacer(control);
            if (control.cancelled())
                return filling;
            if ((filling.failure = reader->readPiece()))
                return filling;
            scanner.add(reader->piece());
            if (!document->add(reader->piece())) {
                filling.failure = platform::Failure{tr("The document could not be opened."),
                                                    {path},
                                                    tr("There is not enough memory to hold it.")};
                return filling;
            }
            control.setProgress(reader->bytesRead(), reader->size());
        }
        filling.shape = scanner.shape();
        filling.state = reader->state();
        return filling;
    };
    if (reader->size() <= editor::DocumentFileReader::pieceBytes) {
        platform::WorkControl control;
        opened(path, *document, fill(control), platform::JobEnd::Completed);
        return;
    }
    m_openWork->start<Filling>(
        tr("Opening %1").arg(QDir::toNativeSeparators(path)), std::move(fill),
        [this, path, document](const Filling& filling, platform::JobEnd end) {
            opened(path, *document, filling, end);
        });
}

void EditorPanel::opened(const QString& path, editor::PendingDocument& document,
                         const Filling& filling, platform::JobEnd end)
{
    if (end == platform::JobEnd::Cancelled)
        return;
    if (filling.failure) {
        showFailure(*filling.failure);
        return;
    }
    m_savePointLost = false;
    Text1->takeDocument(document, filling.shape.utf8);
    m_document.opened(path, filling.shape, filling.state);
    Text1->setLineEnd(m_document.lineEnd());
    dropRecoveryCopy();
    Command9->show();
}

void EditorPanel::Command3_Click()
{
    if (!settleUnsavedChanges())
        return;
    m_savePointLost = false;
    Text1->clearDocument();
    m_document.startNew();
    Text1->setLineEnd(m_document.lineEnd());
    dropRecoveryCopy();
    Text2->show();
    showSaveFolder();
    Command5->hide();
    Command9->hide();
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
        showFailure(*refused);
        return;
    }
    const std::optional<platform::FileState> existing = platform::fileStateOf(path);
    const bool ownFile =
        !m_document.filePath().isEmpty() && existing == m_document.record().fileState;
    if (existing && !ownFile && !asks(tr("%1 already exists. Replace it?").arg(shownPath(path))))
        return;
    save(path);
}

void EditorPanel::Command9_Click()
{
    if (saveChanges())
        Command9->hide();
}

// Writes only to the document's own file, never to whatever the browser shows at the moment,
// and over another program's changes to it only when the user agrees.
bool EditorPanel::saveChanges()
{
    const QString path = m_document.filePath();
    if (path.isEmpty()) {
        //: %1 and %2 are the captions of the buttons "Save File" and "Save".
        m_dialogs.messageBox(tr("Nothing was saved: this document has no file yet. "
                                "Use \"%1\" and \"%2\" to store it.")
                                 .arg(Command4->text(), Command5->text()),
                             platform::MessageButtons::Ok);
        return false;
    }
    if (auto refused = platform::refuseNonRegularTarget(path, saveAction())) {
        showFailure(*refused);
        return false;
    }
    if (m_document.changedOnDisk() &&
        !asks(tr("%1\n\nThis file was changed on disk by another program since it "
                 "was opened or last saved. Overwrite it with the text of the "
                 "editor?")
                  .arg(shownPath(path))))
        return false;
    return save(path);
}

// An 8-bit document saves its characters one byte each. Where the box holds characters that
// have no byte there, the user picks between UTF-8 and nothing saved. A file made in the folder
// that the file list shows is listed at once.
bool EditorPanel::save(const QString& path)
{
    const bool existed = platform::fileStateOf(path).has_value();
    QByteArray eightBit;
    bool asUtf8 = m_document.utf8();
    if (!asUtf8 && Text1->isUtf8()) {
        QString unstorable;
        eightBit = editor::utf8ToEightBit(Text1->bytes(), unstorable);
        if (!unstorable.isEmpty()) {
            const platform::QuestionAnswer answer = m_dialogs.question(
                tr("The document's character set, one byte a character as in the file "
                   "it was read from, can't hold these characters:\n\n%1\n\nSave the "
                   "document as UTF-8 instead? No saves nothing.")
                    .arg(listedCharacters(unstorable)),
                platform::QuestionAnswer::Yes);
            if (answer != platform::QuestionAnswer::Yes)
                return false;
            asUtf8 = true;
            eightBit.clear();
        }
    }
    const QByteArrayView text = asUtf8 || !Text1->isUtf8() ? Text1->bytes() : eightBit;
    // A file in a folder that takes no new files is written in place, after a safety copy in
    // the recovery folder.
    if (auto failure = m_document.saveAs(path, text, m_recovery->folder())) {
        showFailure(*failure);
        return false;
    }
    if (asUtf8)
        m_document.becomeUtf8();
    markSaved();
    if (!existed && sameFolder(QFileInfo(path).absolutePath(), File1->path()))
        File1->refresh();
    return true;
}

void EditorPanel::changeLook(const std::function<void(editor::EditorLook&)>& change)
{
    editor::EditorLook look = Text1->look();
    change(look);
    Text1->setLook(look);
}

void EditorPanel::Command10_Click()
{
    changeLook([](editor::EditorLook& look) { look.bold = true; });
}

void EditorPanel::Command11_Click()
{
    changeLook([](editor::EditorLook& look) { look.italic = true; });
}

void EditorPanel::Command12_Click()
{
    changeLook([](editor::EditorLook& look) { look.underline = true; });
}

void EditorPanel::Command13_Click()
{
    changeLook([](editor::EditorLook& look) { look.strikeout = true; });
}

void EditorPanel::Command14_Click()
{
    Text1->setLook(editor::normalLook());
}

// An answer that names no palette colour leaves the colour as it was.
void EditorPanel::Command15_Click()
{
    const QString answer =
        m_dialogs.inputBox(tr("Enter a color number from 1 to 15"), tr("Font Color"));
    if (const std::optional<QColor> colour = editor::colourFromAnswer(answer))
        changeLook([&colour](editor::EditorLook& look) { look.colour = *colour; });
}

// The empty answer of Cancel leaves the face as it was.
void EditorPanel::Command16_Click()
{
    const QString answer = m_dialogs.inputBox(tr("Specify the Font Name"), tr("Font Face"));
    if (!answer.isEmpty())
        changeLook([&answer](editor::EditorLook& look) { look.face = answer; });
}

void EditorPanel::Command17_Click()
{
    const QString answer = m_dialogs.inputBox(tr("Specify the size of the text"), tr("Font Size"));
    if (const std::optional<float> size = editor::sizeFromAnswer(answer))
        changeLook([&size](editor::EditorLook& look) { look.pointSize = *size; });
}
