// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lists/entrylist.h"

#include <QComboBox>
#include <QPersistentModelIndex>
#include <QString>
#include <QStringList>

namespace lists {

// The exact name of a list's row, as opposed to the text it shows.
inline constexpr int nameRole = Qt::UserRole;

class FolderListModel;
class NameListModel;

// The drive, folder and file lists that the three browsing panels share.
//
// Every path and name that the lists hand out is exact: a name that is not UTF-8 keeps its
// bytes (platform/filenames.h), so that a command given it acts on that very file. What a row
// shows marks such bytes with the replacement character; the exact name is the row's nameRole.
//
// Paths are absolute, with the platform's separators; a folder path ends in the separator only
// at a drive's root. A "drive" is a mounted volume that holds user data (pseudo file systems
// are left out), named by its root path.
//
// The folder and file lists read their folder off the window's thread (EntryList): their path
// and the change it raises are set at once, and whether a folder can be opened is decided at
// once; the entries follow when they are read. A list that is not visible defers reading its
// folder until it is shown, so hidden panels cost nothing at start-up.

// The chosen drive. Starts on the drive of the current working folder.
class DriveList : public QComboBox
{
    Q_OBJECT

public:
    explicit DriveList(QWidget* parent = nullptr);

    // The chosen drive's name: its volume's root path.
    QString drive() const;

    // Shows the drive that holds the path, raising no change.
    void setDriveOf(const QString& path);

    // Drives mounted since are offered when the user opens the list.
    void showPopup() override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

signals:
    // The user picked a drive (also the one already shown).
    void driveChanged();

private:
    void fillDrives();
    QStringList shownDrives() const;
};

// The open folder: its ancestors and its subfolders. Starts on the current working folder.
// The user opens a folder by double-click or Enter. The ancestors are shown at once, the
// subfolders when they are read.
class DirList : public EntryList
{
    Q_OBJECT

public:
    explicit DirList(QWidget* parent = nullptr);

    QString path() const;

    // Opens the folder. When it can't be opened (missing, not a folder, not readable) returns
    // false and the list stays as it was. pathChanged is raised synchronously, nested in this
    // call, and only when the path really changes.
    bool setPath(const QString& path);

    // Opens the drive's current folder: the folder last opened on that drive by any list of
    // the program, or the drive's root.
    bool openDrive(const QString& drive);

    // Reads the open folder again, the rows staying until the new ones come; when it no longer
    // exists, opens its nearest existing parent.
    void refresh();

signals:
    void pathChanged(const QString& path);

protected:
    void showEntries(QStringList names) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Shows m_path's chain, and its subfolders once read.
    void showFolder();
    void markOpenFolder();
    void openEntry(const QModelIndex& index);

    QString m_path;
    // The folders from the root down to the open folder, as the first rows show them.
    QStringList m_chain;
    FolderListModel* m_model = nullptr;
};

// The files of a folder that match a pattern, sorted as the user's locale sorts names, hidden
// files left out. Starts on the current working folder with no pattern (all files).
class FileList : public EntryList
{
    Q_OBJECT

public:
    explicit FileList(QWidget* parent = nullptr);

    QString path() const;

    // Lists the folder with no file selected. Setting the path it already has changes nothing
    // (the selection stays). Returns false, keeping the list as it was, when the folder can't
    // be read.
    bool setPath(const QString& path);

    // Wildcards ('*', '?') joined by ';', as "*.bmp;*.ico", matched against whole names without
    // regard to case; an empty pattern lists all files. Re-reads the folder, leaving no file
    // selected. A pattern that can't be used (one holding a path separator) is refused: returns
    // false, keeping the previous one.
    QString pattern() const;
    bool setPattern(const QString& pattern);

    // The selected file's bare name, without folder; empty when no file is selected. A file
    // chosen by selectName() while its folder is being read counts as selected.
    QString fileName() const;

    // Reads the folder again, the rows staying until the new ones come; the selection is kept
    // where that file still exists.
    void refresh();

    // Selects the file as a click on it does, raising no signal. False, changing nothing, when
    // the list does not show that name. While the folder is being read, a file the list will
    // show is chosen at once (fileName() gives it) and its row selected when it comes.
    bool selectName(const QString& name);

signals:
    // The user selected a file, by mouse or keyboard.
    void fileClicked();
    // The user double-clicked a file or pressed Enter on it.
    void fileDoubleClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void showEntries(QStringList names) override;

private:
    // Lists m_path under m_pattern with no file selected.
    void listFolder();
    bool selectRow(const QString& name);
    bool isFileAt(const QPoint& point) const;

    QString m_path;
    QString m_pattern;
    NameListModel* m_model = nullptr;
    QPersistentModelIndex m_currentAtPress;
    // Chosen by selectName() while the folder is being read; selected when its row comes.
    QString m_chosenWhileReading;
};

// The coupling of a drive list to its folder list: opens the chosen drive's current folder.
// When that drive can't be opened (no medium, not ready), the drive list goes back to the drive
// of the open folder, without a message. Returns whether the drive was opened.
bool followDrive(DriveList& drives, DirList& folders);

} // namespace lists
