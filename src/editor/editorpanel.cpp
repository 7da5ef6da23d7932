// SPDX-License-Identifier: GPL-3.0-or-later
// The text editor panel: its controls, the browser that keeps the path boxes on the selected
// file, and the formatting commands. The document commands are in documentcommands.cpp.
#include "editorpanel.h"

#include "editor/documentfile.h"
#include "editor/documentopening.h"
#include "editor/documentsaving.h"
#include "editor/editingbox.h"
#include "editor/recoverykeeper.h"
#include "lists/lists.h"
#include "platform/controls.h"
#include "platform/fonts.h"
#include "platform/longwork.h"
#include "platform/paths.h"
#include "platform/twips.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace {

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

} // namespace

EditorPanel::EditorPanel(platform::Dialogs& dialogs, platform::Beeper& beeper, QWidget* parent)
    : QGroupBox(tr("Text Editor"), parent), m_dialogs(dialogs), m_beeper(beeper),
      m_openWork(new platform::LongWork(*this)), m_documentLimit(editor::maximumDocumentBytes)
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
    m_opening = std::make_unique<editor::DocumentOpening>(*Text1, *m_openWork);
    m_saving = std::make_unique<editor::DocumentSaving>(*Text1, *m_openWork);
    m_recovery = new editor::RecoveryKeeper(
        *Text1,
        [this]() -> std::optional<editor::DocumentRecord> {
            if (!hasUnsavedChanges())
                return std::nullopt;
            return m_document.record();
        },
        this);
    connect(m_recovery, &editor::RecoveryKeeper::failed, this,
            [this](const platform::Failure& failure) { m_dialogs.showFailure(failure); });
    // A menu entry that shows the panel gives the keyboard to its first document command.
    platform::setFirstControl(this, Command2);
    // Row by row from the top, left to right within a row.
    platform::setTabChain({Command10, Command11, Command12, Command13, Command2,  Command3,
                           Command4,  Drive1,    Command14, Command15, Command17, Command16,
                           Dir1,      Text1,     File1,     Combo1,    Command9,  Text2,
                           Text3,     Text4,     Command5});
    // What would clash with an open or a save while it runs: another open, a new document,
    // saving, and typing into the box whose text is about to be replaced or is being written.
    m_openWork->disableWhileRunning({Command2, Command3, Command4, Command5, Command9, Text1});

    // Without change events (large documents) the box still tells of new text on its next
    // update; the first change and the way back to the save point come at once.
    connect(Text1, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if ((updated & QsciScintillaBase::SC_UPDATE_CONTENT) != 0) {
            m_recovery->textChanged();
            tellDocumentState();
        }
    });
    connect(Text1, &QsciScintilla::modificationChanged, m_recovery,
            &editor::RecoveryKeeper::textChanged);
    connect(Text1, &QsciScintilla::modificationChanged, this, &EditorPanel::tellDocumentState);
    connect(Text1, &QsciScintilla::textChanged, this, &EditorPanel::tellDocumentState);
    createKeys();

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

// Out of line, where the document opening is a whole type.
EditorPanel::~EditorPanel() = default;

QString EditorPanel::fileNamePlaceholder()
{
    //: What the box of the file's name holds until the user types the name over it.
    return tr("Name of the File!!!");
}

QString EditorPanel::saveFolderPlaceholder()
{
    //: What the box of the folder holds until the user types or picks one.
    return tr("Path to store the file in!!!");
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
        m_dialogs.showFailure({tr("The document could not be opened."),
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

void EditorPanel::offerSaveChanges()
{
    if (!m_document.filePath().isEmpty() && hasUnsavedChanges())
        Command9->show();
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
