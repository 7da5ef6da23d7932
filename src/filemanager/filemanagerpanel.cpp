// SPDX-License-Identifier: GPL-3.0-or-later
#include "filemanagerpanel.h"

#include "lists/lists.h"
#include "platform/controls.h"
#include "platform/datetime.h"
#include "platform/filenames.h"
#include "platform/longwork.h"
#include "platform/paths.h"
#include "platform/twips.h"

#include <memory>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPushButton>
#include <QShortcut>

namespace {

// Captions wrap within their box.
QLabel* makeLabel(const QString& name, const QString& caption, const QRect& geometry,
                  QWidget* parent)
{
    auto* label = platform::makeLabel(name, caption, geometry, parent);
    label->setWordWrap(true);
    return label;
}

// The caption beside a box, as it stands, is the box's name for screen readers.
QLineEdit* makeLabelledBox(const QString& name, const QRect& geometry, QLabel* label,
                           QWidget* parent)
{
    auto* box = platform::place(new QLineEdit(parent), name, geometry);
    platform::nameByLabel(label, box);
    return box;
}

// The part of a file's name that a new name usually replaces: all but the suffix of its kind
// ("notes" of notes.txt, "photos" of photos.tar.gz, "report.draft" of report.draft.odt), the
// whole name when it has none.
qsizetype stemLength(const QString& name)
{
    const QString suffix = QMimeDatabase().suffixForFileName(name);
    if (!suffix.isEmpty() && suffix.size() < name.size() - 1)
        return name.size() - suffix.size() - 1;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? dot : name.size();
}

} // namespace

FileManagerPanel::FileManagerPanel(platform::Dialogs& dialogs, QWidget* parent)
    : QGroupBox(tr("Windows Explorer Options"), parent), m_dialogs(dialogs)
{
    using platform::makeButton;
    using platform::place;
    using platform::twipsRect;
    setObjectName(QStringLiteral("Frame5"));
    setGeometry(twipsRect(120, 1440, 11535, 6495));
    // The frame's font is for its caption only.
    setFont(platform::frameCaptionFont());

    Command18 = makeButton(QStringLiteral("Command18"), tr("Create Folder"),
                           twipsRect(600, 1080, 1815, 495), this);
    Command19 = makeButton(QStringLiteral("Command19"), tr("Delete Selected Folder"),
                           twipsRect(600, 2280, 1815, 495), this);
    Command20 = makeButton(QStringLiteral("Command20"), tr("Delete Selected File"),
                           twipsRect(600, 3480, 1695, 495), this);
    Label33 = makeLabel(QStringLiteral("Label33"),
                        tr("File's Date and Time of Creation or Modification:"),
                        twipsRect(600, 4560, 2415, 375), this);
    Label32 =
        makeLabel(QStringLiteral("Label32"), QString(), twipsRect(600, 5160, 2415, 375), this);
    platform::showAsValueBox(Label32, Qt::white);
    Label32->setAccessibleName(Label33->text());

    Drive2 = place(new lists::DriveList(this), QStringLiteral("Drive2"),
                   twipsRect(3480, 480, 1935, 315));
    platform::nameChoiceList(Drive2, tr("Drive"));
    Dir2 = place(new lists::DirList(this), QStringLiteral("Dir2"),
                 twipsRect(3480, 1080, 1935, 1665), tr("Folders"));
    File2 = place(new lists::FileList(this), QStringLiteral("File2"),
                  twipsRect(3480, 3000, 1935, 1650), tr("Files"));

    Label26 = makeLabel(QStringLiteral("Label26"), tr("File Copy:"),
                        twipsRect(7920, 360, 2055, 255), this);
    Label27 =
        makeLabel(QStringLiteral("Label27"), tr("Source:"), twipsRect(6600, 840, 855, 255), this);
    Text6 =
        makeLabelledBox(QStringLiteral("Text6"), twipsRect(7680, 720, 2655, 375), Label27, this);
    Label28 = makeLabel(QStringLiteral("Label28"), tr("Destination:"),
                        twipsRect(6600, 1680, 975, 255), this);
    Text7 =
        makeLabelledBox(QStringLiteral("Text7"), twipsRect(7680, 1560, 2655, 375), Label28, this);
    Command21 = makeButton(QStringLiteral("Command21"), tr("Copy File"),
                           twipsRect(8280, 2160, 1575, 375), this);

    Label29 = makeLabel(QStringLiteral("Label29"), tr("Rename File or Folder:"),
                        twipsRect(8040, 2880, 2055, 255), this);
    Label30 = makeLabel(QStringLiteral("Label30"), tr("Path with old name"),
                        twipsRect(6000, 3360, 1455, 375), this);
    Text8 =
        makeLabelledBox(QStringLiteral("Text8"), twipsRect(7680, 3360, 2775, 375), Label30, this);
    Label31 = makeLabel(QStringLiteral("Label31"), tr("Path with new name"),
                        twipsRect(6000, 4560, 1455, 255), this);
    Text9 =
        makeLabelledBox(QStringLiteral("Text9"), twipsRect(7680, 4560, 2775, 375), Label31, this);
    Command22 = makeButton(QStringLiteral("Command22"), tr("Rename File or Folder"),
                           twipsRect(8160, 5400, 1815, 375), this);

    // Column by column, as the panel reads: the commands, the lists, then copy and rename.
    platform::setTabChain({Command18, Command19, Command20, Drive2, Dir2, File2, Text6, Text7,
                           Command21, Text8, Text9, Command22});
    // A menu entry that shows the panel gives the keyboard to its first command.
    platform::setFirstControl(this, Command18);

    // While a copy runs, its boxes keep what it copies, and nothing may remove, rename or
    // write what it reads and writes.
    m_copyWork = new platform::LongWork(*this);
    m_copyWork->disableWhileRunning({Command19, Command20, Command21, Command22, Text6, Text7});

    connect(Drive2, &lists::DriveList::driveChanged, this, &FileManagerPanel::Drive2_Change);
    connect(Dir2, &lists::DirList::pathChanged, this, &FileManagerPanel::Dir2_Change);
    connect(File2, &lists::FileList::fileClicked, this, &FileManagerPanel::File2_Click);
    connect(Command18, &QPushButton::clicked, this, &FileManagerPanel::Command18_Click);
    connect(Command19, &QPushButton::clicked, this, &FileManagerPanel::Command19_Click);
    connect(Command20, &QPushButton::clicked, this, &FileManagerPanel::Command20_Click);
    connect(Command21, &QPushButton::clicked, this, &FileManagerPanel::Command21_Click);
    connect(Command22, &QPushButton::clicked, this, &FileManagerPanel::Command22_Click);
    installFileListKeys();
}

// The keys act only while the file list has the keyboard, so that Delete and F2 keep their
// meaning in the path boxes. Delete is the command's own click, which does nothing while a copy
// keeps the command disabled.
void FileManagerPanel::installFileListKeys()
{
    auto* deleteKey = new QShortcut(QKeySequence::Delete, File2);
    deleteKey->setContext(Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, Command20, &QPushButton::click);
    auto* renameKey = new QShortcut(QKeySequence(Qt::Key_F2), File2);
    renameKey->setContext(Qt::WidgetShortcut);
    connect(renameKey, &QShortcut::activated, this, &FileManagerPanel::startRename);
}

void FileManagerPanel::openFolder(const QString& path)
{
    Drive2->setDriveOf(path);
    if (Dir2->setPath(path))
        return;
    Drive2->setDriveOf(Dir2->path());
    m_dialogs.showFailure({tr("The folder could not be opened."),
                           {path},
                           tr("It is not a folder that may be read.")});
}

void FileManagerPanel::Drive2_Change()
{
    lists::followDrive(*Drive2, *Dir2);
}

void FileManagerPanel::Dir2_Change()
{
    File2->setPath(Dir2->path());
}

// A file gone since the list was read keeps the previous date on show.
void FileManagerPanel::File2_Click()
{
    File2->setPath(Dir2->path());
    const filemanager::FileDateResult date =
        filemanager::fileDate(platform::joinPath(File2->path(), File2->fileName()));
    if (!date.failure)
        platform::showValue(Label32, platform::dateTimeText(date.lastModified));
}

void FileManagerPanel::Command18_Click()
{
    const QString name =
        m_dialogs.inputBox(tr("Type the Name of the Folder!"), tr("Create a New Folder"));
    if (name.isEmpty())
        return;
    reportOutcome(filemanager::makeFolder(platform::joinPath(Dir2->path(), name)));
    rereadLists();
}

void FileManagerPanel::Command19_Click()
{
    const QString folder = Dir2->path();
    if (m_dialogs.messageBox(tr("Are you sure to delete %1").arg(platform::shownPath(folder)),
                             platform::MessageButtons::OkCancel) != platform::MessageAnswer::Ok)
        return;
    reportOutcome(filemanager::removeEmptyFolder(folder));
    rereadLists();
}

// With no file selected the open folder itself must not be touched, so nothing is done. The
// file goes to the trash without a question, since it can be brought back from there; only
// where its drive has no trash, or the trash can't take it, does the user decide whether it
// goes for good.
void FileManagerPanel::Command20_Click()
{
    const QString name = File2->fileName();
    if (name.isEmpty())
        return;
    const QString path = platform::joinPath(File2->path(), name);
    const filemanager::TrashResult trashed = filemanager::moveFileToTrash(path);
    QString question;
    if (trashed.noTrash) {
        question = tr("%1 can't be moved to the trash: its drive has none.\n\n"
                      "Delete it for good?")
                       .arg(platform::shownPath(path));
    } else if (trashed.refusedByTrash) {
        //: %1 is the file's path; %2 the trash's reason, a sentence.
        question =
            tr("%1 can't be moved to the trash.\n\n%2\n\nDelete it for good?")
                .arg(platform::shownPath(path), platform::asSentence(trashed.failure->reason));
    }
    if (question.isEmpty())
        reportOutcome(trashed.failure);
    else if (m_dialogs.question(question, platform::QuestionAnswer::No) ==
             platform::QuestionAnswer::Yes)
        reportOutcome(filemanager::deleteFile(path));
    rereadLists();
}

// What would fail at once is told before anything else, and an existing destination is
// replaced only when the user says so. The copy itself runs off the window's thread.
void FileManagerPanel::Command21_Click()
{
    const QString source = Text6->text();
    const QString destination = Text7->text();
    const filemanager::CopyCheck check = filemanager::checkCopy(source, destination);
    if (check.failure) {
        reportOutcome(check.failure);
        rereadLists();
        return;
    }
    auto existing = filemanager::ExistingDestination::Keep;
    if (check.replacesFile) {
        if (m_dialogs.question(
                tr("%1 already exists.\n\nReplace it?").arg(platform::shownPath(destination)),
                platform::QuestionAnswer::No) != platform::QuestionAnswer::Yes)
            return;
        existing = filemanager::ExistingDestination::Replace;
    }
    const QString name =
        platform::shownFileName(source.mid(source.lastIndexOf(QDir::separator()) + 1));
    m_copyWork->start<platform::Outcome>(
        tr("Copying %1…").arg(name),
        [source, destination, existing](platform::WorkControl& control) {
            const auto progress = [&control](qint64 done, qint64 total) {
                control.setProgress(done, total);
                return !control.cancelled();
            };
            return filemanager::copyFile(source, destination, existing, progress);
        },
        [this](const platform::Outcome& outcome, platform::JobEnd end) {
            copyEnded(outcome, end);
        });
}

// The typed paths stay after a failure, so that they can be corrected; a copy the user
// cancelled needs no message. A copy told to stop after its last byte is whole, and ends as
// any other.
void FileManagerPanel::copyEnded(const platform::Outcome& outcome, platform::JobEnd end)
{
    const bool cancelled = end == platform::JobEnd::Cancelled && outcome.has_value();
    if (!cancelled && reportOutcome(outcome)) {
        Text6->clear();
        Text7->clear();
    }
    rereadLists();
}

void FileManagerPanel::Command22_Click()
{
    reportOutcome(filemanager::renameItem(Text8->text(), Text9->text()));
    rereadLists();
}

// Both rename boxes take the selected file's path, and the new-name box the keyboard with the
// name's stem selected, so that typing the new name and pressing "Rename File or Folder"
// renames the file, its suffix kept. With no file selected nothing changes.
void FileManagerPanel::startRename()
{
    const QString name = File2->fileName();
    if (name.isEmpty())
        return;
    const QString path = platform::joinPath(File2->path(), name);
    Text8->setText(path);
    Text9->setText(path);
    platform::focusControl(Text9);
    Text9->setSelection(path.size() - name.size(), stemLength(name));
}

bool FileManagerPanel::reportOutcome(const platform::Outcome& outcome)
{
    if (!outcome)
        return true;
    m_dialogs.showFailure(*outcome);
    return false;
}

// A removed open folder makes the folder list open its parent, and the file list follows
// through Dir2_Change; otherwise both read their folder again.
void FileManagerPanel::rereadLists()
{
    const QString openFolder = Dir2->path();
    Dir2->refresh();
    if (Dir2->path() == openFolder)
        File2->refresh();
}
