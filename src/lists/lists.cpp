// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/lists.h"

#include "lists/folderreader.h"
#include "lists/listmodels.h"
#include "lists/volumes.h"
#include "lists/wildcard.h"
#include "platform/paths.h"

#include <algorithm>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>

namespace lists {
namespace {

bool isEnter(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// The folders from the root down to the cleaned folder path, by the path's text alone: asking
// the file system would take each name through an encoding that may not be exact.
QStringList folderChain(const QString& folder)
{
    QStringList chain{folder};
    for (QString parent = parentFolder(folder); parent != chain.first();
         parent = parentFolder(parent))
        chain.prepend(parent);
    return chain;
}

QString chainLabel(const QString& folder)
{
    const qsizetype last = folder.lastIndexOf(QDir::separator());
    const QString name = last < 0 ? folder : folder.mid(last + 1);
    return name.isEmpty() ? folder : name;
}

// Indents each row of the folder list by its depth in the chain of folders.
class IndentingDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int indentPerLevel = 8;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented(option);
        indented.rect.setLeft(option.rect.left() + indent(option, index));
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indent(option, index), 0);
    }

private:
    static int indent(const QStyleOptionViewItem& option, const QModelIndex& index)
    {
        // Deep chains must not push the names out of a narrow list.
        const int indent = index.data(FolderListModel::depthRole).toInt() * indentPerLevel;
        return std::min(indent, option.rect.width() / 2);
    }
};

// The outcome of pointing a folder or file list at a path.
enum class FolderMove
{
    Unchanged,
    Refused,
    Moved
};

// Moves the shown folder to the cleaned path: unchanged when the list shows it already,
// refused when it can't be listed.
FolderMove moveFolder(QString& shown, const QString& path)
{
    const QString folder = cleanFolderPath(path);
    if (folder == shown)
        return FolderMove::Unchanged;
    if (folder.isEmpty() || !canListFolder(folder))
        return FolderMove::Refused;
    shown = folder;
    return FolderMove::Moved;
}

} // namespace

// Listing every volume asks the system about each one, so at start-up the list holds only the
// drive of the working folder; the others join when the user reaches for the list.
DriveList::DriveList(QWidget* parent) : QComboBox(parent)
{
    const QString startDrive = userVolumeRootOf(workingFolder());
    if (startDrive.isEmpty()) {
        fillDrives();
        setDriveOf(workingFolder());
    } else {
        // The system's root is always offered.
        const QString root = QDir::toNativeSeparators(QDir::rootPath());
        if (startDrive != root)
            addItem(root);
        addItem(startDrive);
        setCurrentIndex(findText(startDrive));
    }
    connect(this, &QComboBox::activated, this, &DriveList::driveChanged);
}

QString DriveList::drive() const
{
    return currentText();
}

void DriveList::setDriveOf(const QString& path)
{
    const QString drive = rootHolding(cleanFolderPath(path), shownDrives());
    if (!drive.isEmpty())
        setCurrentIndex(findText(drive));
}

QStringList DriveList::shownDrives() const
{
    QStringList drives;
    for (int i = 0; i < count(); ++i)
        drives.append(itemText(i));
    return drives;
}

void DriveList::showPopup()
{
    fillDrives();
    QComboBox::showPopup();
}

void DriveList::focusInEvent(QFocusEvent* event)
{
    // The arrow keys and the wheel move through the entries without opening the list.
    fillDrives();
    QComboBox::focusInEvent(event);
}

void DriveList::wheelEvent(QWheelEvent* event)
{
    fillDrives();
    QComboBox::wheelEvent(event);
}

void DriveList::fillDrives()
{
    const QStringList drives = userVolumeRoots();
    if (drives == shownDrives())
        return;
    const QString current = currentText();
    clear();
    addItems(drives);
    const int index = findText(current);
    if (index >= 0)
        setCurrentIndex(index);
    else if (!current.isEmpty())
        setDriveOf(current);
}

DirList::DirList(QWidget* parent) : EntryList(parent)
{
    m_model = new FolderListModel(style()->standardIcon(QStyle::SP_DirOpenIcon),
                                  style()->standardIcon(QStyle::SP_DirClosedIcon), this);
    setEntryModel(m_model);
    setItemDelegate(new IndentingDelegate(this));
    m_path = cleanFolderPath(workingFolder());
    rememberOpenedFolder(m_path);
    showFolder();
}

QString DirList::path() const
{
    return m_path;
}

bool DirList::setPath(const QString& path)
{
    const FolderMove move = moveFolder(m_path, path);
    if (move != FolderMove::Moved)
        return move == FolderMove::Unchanged;
    rememberOpenedFolder(m_path);
    showFolder();
    emit pathChanged(m_path);
    return true;
}

bool DirList::openDrive(const QString& drive)
{
    QStringList drives = userVolumeRoots();
    if (!drives.contains(drive))
        drives.append(drive);
    const QString folder = lastFolderOn(drive, drives);
    if (!folder.isEmpty() && setPath(folder))
        return true;
    return setPath(drive);
}

void DirList::refresh()
{
    if (!canListFolder(m_path)) {
        QString folder = m_path;
        for (QString parent = parentFolder(folder); parent != folder;
             parent = parentFolder(folder)) {
            if (setPath(parent))
                return;
            folder = parent;
        }
        return;
    }
    readEntries({m_path, EntryKind::Folders, QString()});
}

void DirList::showFolder()
{
    m_chain = folderChain(m_path);
    QStringList labels;
    for (const QString& folder : std::as_const(m_chain))
        labels.append(chainLabel(folder));
    m_model->setRows(std::move(labels), {});
    if (isVisible())
        markOpenFolder();
    readEntries({m_path, EntryKind::Folders, QString()});
}

// The highlighted row stays where it was: on the same subfolder, or on the same folder of
// the chain.
void DirList::showEntries(QStringList names)
{
    const QModelIndex current = currentIndex();
    const bool onSubfolder = current.isValid() && current.row() >= m_model->leadingCount();
    const QString subfolder = onSubfolder ? current.data(nameRole).toString() : QString();
    const int chainRow = current.isValid() && !onSubfolder ? current.row() : -1;
    m_model->setNames(std::move(names));
    const int subfolderRow = subfolder.isEmpty() ? -1 : m_model->rowOfName(subfolder);
    if (subfolderRow >= 0)
        setCurrentIndex(m_model->index(subfolderRow));
    else if (chainRow >= 0)
        setCurrentIndex(m_model->index(chainRow));
    else if (isVisible())
        markOpenFolder();
}

void DirList::markOpenFolder()
{
    setCurrentIndex(m_model->index(int(m_model->leadingCount()) - 1));
}

void DirList::openEntry(const QModelIndex& index)
{
    if (!index.isValid() || m_model->isNoticeRow(index.row()))
        return;
    if (index.row() < m_model->leadingCount())
        setPath(m_chain.at(index.row()));
    else
        setPath(platform::joinPath(m_path, index.data(nameRole).toString()));
}

void DirList::showEvent(QShowEvent* event)
{
    if (!currentIndex().isValid())
        markOpenFolder();
    EntryList::showEvent(event);
}

void DirList::keyPressEvent(QKeyEvent* event)
{
    if (isEnter(event) && currentIndex().isValid()) {
        openEntry(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}

void DirList::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    QListView::mouseDoubleClickEvent(event);
    openEntry(index);
}

FileList::FileList(QWidget* parent) : EntryList(parent)
{
    m_model = new NameListModel(this);
    setEntryModel(m_model);
    m_path = cleanFolderPath(workingFolder());
    listFolder();
}

QString FileList::path() const
{
    return m_path;
}

bool FileList::setPath(const QString& path)
{
    const FolderMove move = moveFolder(m_path, path);
    if (move != FolderMove::Moved)
        return move == FolderMove::Unchanged;
    listFolder();
    return true;
}

QString FileList::pattern() const
{
    return m_pattern;
}

bool FileList::setPattern(const QString& pattern)
{
    if (!FilePattern::parse(pattern))
        return false;
    if (pattern == m_pattern)
        return true;
    m_pattern = pattern;
    listFolder();
    return true;
}

QString FileList::fileName() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return m_chosenWhileReading;
    return selected.first().data(nameRole).toString();
}

void FileList::refresh()
{
    readEntries({m_path, EntryKind::Files, m_pattern});
}

void FileList::listFolder()
{
    m_chosenWhileReading.clear();
    m_model->setNames({});
    readEntries({m_path, EntryKind::Files, m_pattern});
}

// The file chosen last, in the old rows or while they were being read, stays selected.
void FileList::showEntries(QStringList names)
{
    const QString selected = fileName();
    m_chosenWhileReading.clear();
    m_model->setNames(std::move(names));
    if (!selected.isEmpty())
        selectRow(selected);
}

bool FileList::selectName(const QString& name)
{
    if (selectRow(name)) {
        m_chosenWhileReading.clear();
        return true;
    }
    if (!entriesPending())
        return false;
    // One look at the file decides what the list will show, without waiting for the read.
    const std::optional<FilePattern> pattern = FilePattern::parse(m_pattern);
    if (!pattern || !(pattern->matchesEverything() || pattern->matches(name)) ||
        !holdsEntry(m_path, name, EntryKind::Files))
        return false;
    selectionModel()->clearSelection();
    m_chosenWhileReading = name;
    return true;
}

bool FileList::selectRow(const QString& name)
{
    const int row = m_model->rowOfName(name);
    if (row < 0)
        return false;
    const QModelIndex index = m_model->index(row);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
    return true;
}

bool FileList::isFileAt(const QPoint& point) const
{
    return indexAt(point).flags().testFlag(Qt::ItemIsSelectable);
}

void FileList::keyPressEvent(QKeyEvent* event)
{
    if (isEnter(event)) {
        if (!fileName().isEmpty())
            emit fileDoubleClicked();
        return;
    }
    const QPersistentModelIndex before = currentIndex();
    QListView::keyPressEvent(event);
    if (currentIndex() != before && !fileName().isEmpty())
        emit fileClicked();
}

void FileList::mousePressEvent(QMouseEvent* event)
{
    m_currentAtPress = currentIndex();
    QListView::mousePressEvent(event);
}

void FileList::mouseReleaseEvent(QMouseEvent* event)
{
    const bool onFile = isFileAt(event->position().toPoint());
    QListView::mouseReleaseEvent(event);
    if ((onFile || currentIndex() != m_currentAtPress) && !fileName().isEmpty())
        emit fileClicked();
}

void FileList::mouseDoubleClickEvent(QMouseEvent* event)
{
    const bool onFile = isFileAt(event->position().toPoint());
    QListView::mouseDoubleClickEvent(event);
    if (onFile && !fileName().isEmpty())
        emit fileDoubleClicked();
}

bool followDrive(DriveList& drives, DirList& folders)
{
    if (folders.openDrive(drives.drive()))
        return true;
    drives.setDriveOf(folders.path());
    return false;
}

} // namespace lists
