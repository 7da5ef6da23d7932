// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The text editor panel.

#include "editor/boxtext.h"
#include "editor/document.h"
#include "editor/editorlook.h"
#include "editor/recovery.h"
#include "editor/textsearch.h"
#include "platform/dialogs.h"

#include <functional>
#include <memory>
#include <QGroupBox>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace lists {
class DirList;
class DriveList;
class FileList;
} // namespace lists

namespace editor {
class DocumentOpening;
class DocumentSaving;
class EditingBox;
class RecoveryKeeper;
struct Reading;
struct Saving;
} // namespace editor

namespace platform {
class Beeper;
class LongWork;
class WorkControl;
} // namespace platform

// The text editor: a drive, folder and file browser that keeps the document path box on the
// selected file, the document commands that move text between the editing box and files, and
// the formatting commands that set the look of the whole box. While the panel is shown, the
// desktop's keys run its document commands, zoom the box's view and find text, wherever the
// keyboard is in the window.
class EditorPanel : public QGroupBox
{
    Q_OBJECT

public:
    // `beeper` sounds when a text to find is nowhere in the document.
    EditorPanel(platform::Dialogs& dialogs, platform::Beeper& beeper, QWidget* parent = nullptr);
    ~EditorPanel() override;

    // Start-up: the document path box takes the open folder followed by a separator, which its
    // own change handling turns into the browser's selection.
    void fillDocumentPath();

    // Opens the file as the user does: browses to its folder, picks it in the file list and
    // presses "Open File". A file the browser does not list (hidden, not a plain file, or in a
    // folder that can't be read) is not opened, and a message box says why.
    void openDocument(const QString& path);

    // Switching panels hides "Save Changes".
    void hideSaveChanges();
    // Coming back to the panel: "Save Changes" is shown again while the document's file lacks
    // changes made to the text.
    void offerSaveChanges();

    // The look of the editing box, as the formatting commands left it.
    editor::EditorLook currentLook() const;

    // The work that opens or saves a large document off the window's thread.
    platform::LongWork& openWork() { return *m_openWork; }
    // For tests: the most the box takes of a document, in bytes; maximumDocumentBytes unless
    // told otherwise. Opens refuse more, and saves refuse what could not be opened again.
    void setDocumentLimit(qint64 limit) { m_documentLimit = limit; }
    // For tests: runs on the open's thread before each piece of the file is read, so that a
    // test can hold the open in the middle.
    void setOpenPacer(std::function<void(const platform::WorkControl&)> pacer);
    // For tests: the largest document saved at once on the window's thread, in bytes
    // (editor::DocumentSaving::atOnceBytes unless told otherwise); larger ones are saved off it.
    void setSavedAtOnceLimit(qint64 bytes);
    // For tests: runs on the save's thread before each piece of the text is written.
    void setSavePacer(std::function<void(const platform::WorkControl&)> pacer);
    // Before the text of the box goes (the window closes, the session ends): when it holds
    // changes that are in no file, asks whether to save them. True when the text may go:
    // nothing was unsaved, it was saved, or the user chose not to save it. False when it stays:
    // the user cancelled, the save failed or was called off, or a new document needs a name
    // first, for which the saving row is shown. A save that runs is waited for first, and a
    // large one chosen here too, the window painting meanwhile (platform::LongWork::waitForEnd).
    bool settleUnsavedChanges();

    // While the box holds unsaved text, a recovery copy of it is kept in the folder, written
    // when typing pauses and removed once the text is saved or given up. The standard folder
    // until told otherwise.
    void useRecoveryFolder(const QString& folder, const editor::RecoveryTiming& timing = {});
    // At start-up: offers to bring back text that a program which ended without saving it (a
    // crash, a kill, a power cut) left in a recovery copy.
    void offerRecoveredText();
    // Writes the recovery copy of unsaved text at once and waits until it is on the disk: the
    // session ends without leave to ask. A save that runs is waited for first.
    void keepRecoveryCopyNow();

signals:
    // The document's file (empty for a new document), or whether the box holds changes that are
    // in no file, is no longer what was last told: the window's title names them.
    void documentChanged(const QString& filePath, bool unsaved);

private:
    // The browser.
    void Drive1_Change();                    // the drive list
    void Dir1_Change();                      // the folder list
    void File1_Click();                      // the file list
    void File1_DblClick();                   // the file list: Enter or a double-click
    void Combo1_Change(const QString& text); // the file pattern box
    void Text4_Change();                     // the document path box
    void Text3_Change();                     // "Path to store the file in!!!"
    QString selectionPath() const;

    // The document commands.
    void Command2_Click(); // "Open File"
    void opened(const QString& path, const editor::Reading& reading);
    static QString fileNamePlaceholder();
    static QString saveFolderPlaceholder();
    void Command3_Click(); // "New File"
    void Command4_Click(); // "Save File"
    void Command5_Click(); // "Save"
    void Command9_Click(); // "Save Changes"
    void showSaveFolder();
    // Told on the window's thread whether the text was saved, once the save has ended; a
    // failure was shown by then.
    using SaveDone = std::function<void(bool saved)>;
    void saveChanges(SaveDone done);
    void save(const QString& path, SaveDone done);
    struct PendingSave;
    void writeDocument(const PendingSave& pending, editor::BoxText text);
    void documentWritten(const PendingSave& pending, bool textEndsWithLineEnd,
                         const editor::Saving& saving);
    platform::Outcome refuseTooLarge(const QString& path, const editor::BoxText& text);
    bool asks(const QString& text);

    // Whether the box holds text that is in no file.
    bool hasUnsavedChanges() const;
    // The box's text is now the file's, or is to be given up.
    void markSaved();

    // A recovery copy brought back.
    void restore(const editor::RecoveryCopy& copy);

    // The keys, defined in editorkeys.cpp.
    void createKeys();
    void saveByKey();
    // Tells the document's state where it changed, and shows "Save Changes" for changes that
    // are not in the document's file.
    void tellDocumentState();

    // Finding text, defined in findcommands.cpp.
    void askAndFind(editor::SearchDirection direction); // Ctrl+F
    void findAgain(editor::SearchDirection direction);  // F3, Shift+F3
    void find(editor::SearchDirection direction);
    void found(const std::optional<editor::TextMatch>& match, quint64 textVersion);
    QString selectedSearchText() const;

    // The formatting commands.
    void Command10_Click(); // "Bold"
    void Command11_Click(); // "Italic"
    void Command12_Click(); // "Underline"
    void Command13_Click(); // "Strikeout"
    void Command14_Click(); // "Normal"
    void Command15_Click(); // "Font Color"
    void Command16_Click(); // "Font Face"
    void Command17_Click(); // "Font Size"
    void changeLook(const std::function<void(editor::EditorLook&)>& change);

    platform::Dialogs& m_dialogs;
    platform::Beeper& m_beeper;
    // First of the panel's children, so that closing the window stops an open before the
    // controls go.
    platform::LongWork* m_openWork = nullptr;
    std::unique_ptr<editor::DocumentOpening> m_opening;
    std::unique_ptr<editor::DocumentSaving> m_saving;
    editor::Document m_document;
    qint64 m_documentLimit;
    // Set when the box's save point does not stand for the file: text brought back from a
    // recovery copy is loaded as the box's saved text, but is in no file.
    bool m_savePointLost = false;
    editor::RecoveryKeeper* m_recovery = nullptr;
    // Set once "New File" or "Save File" has shown the save-folder box; from then on the box
    // follows the folder list.
    bool m_saveFolderShown = false;
    // What the window's title was last told.
    QString m_toldPath;
    bool m_toldUnsaved = false;
    // The text last asked for by Ctrl+F, which F3 and Shift+F3 find again.
    QString m_lastSearch;

    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command10 = nullptr;
    QPushButton* Command11 = nullptr;
    QPushButton* Command12 = nullptr;
    QPushButton* Command13 = nullptr;
    QPushButton* Command14 = nullptr;
    QPushButton* Command15 = nullptr;
    QPushButton* Command17 = nullptr;
    QPushButton* Command16 = nullptr;
    editor::EditingBox* Text1 = nullptr;
    lists::DriveList* Drive1 = nullptr;
    lists::DirList* Dir1 = nullptr;
    lists::FileList* File1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* Command9 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QPushButton* Command5 = nullptr;
};
