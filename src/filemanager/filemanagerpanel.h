// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fileoperations.h"
#include "platform/dialogs.h"

#include <QGroupBox>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
enum class JobEnd;
class LongWork;
} // namespace platform

namespace lists {
class DriveList;
class DirList;
class FileList;
} // namespace lists

// "Windows Explorer Options": browses drives, folders and files, and makes, removes, copies,
// renames and dates them. A command that was to change the disk and could not says why in a
// message box; after each command the panel's lists are read again. A copy runs off the
// window's thread, with a progress box and Cancel when it takes a while; the commands that
// would clash with it wait until it is over. While the file list has the keyboard, Delete
// deletes the selected file and F2 starts its rename, as in a desktop file manager.
class FileManagerPanel : public QGroupBox
{
    Q_OBJECT

public:
    explicit FileManagerPanel(platform::Dialogs& dialogs, QWidget* parent = nullptr);

    // Opens the folder in the lists, as picking its drive and double-clicking it does. A folder
    // that can't be opened leaves the lists as they were, and a message box says why.
    void openFolder(const QString& path);

private:
    void Drive2_Change();   // the drive list
    void Dir2_Change();     // the folder list
    void File2_Click();     // the file list
    void Command18_Click(); // "Create Folder"
    void Command19_Click(); // "Delete Selected Folder"
    void Command20_Click(); // "Delete Selected File"
    void Command21_Click(); // "Copy File"
    void Command22_Click(); // "Rename File or Folder"
    void installFileListKeys();
    void startRename(); // F2 in the file list
    void copyEnded(const platform::Outcome& outcome, platform::JobEnd end);

    // Shows the failure, if any; returns whether the operation succeeded.
    bool reportOutcome(const platform::Outcome& outcome);
    // Reads the open folder and its files again, keeping what still exists.
    void rereadLists();

    platform::Dialogs& m_dialogs;
    platform::LongWork* m_copyWork = nullptr;

    QPushButton* Command18 = nullptr;
    QPushButton* Command19 = nullptr;
    QPushButton* Command20 = nullptr;
    QLabel* Label33 = nullptr;
    QLabel* Label32 = nullptr;
    lists::DriveList* Drive2 = nullptr;
    lists::DirList* Dir2 = nullptr;
    lists::FileList* File2 = nullptr;
    QLabel* Label26 = nullptr;
    QLabel* Label27 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLabel* Label28 = nullptr;
    QLineEdit* Text7 = nullptr;
    QPushButton* Command21 = nullptr;
    QLabel* Label29 = nullptr;
    QLabel* Label30 = nullptr;
    QLineEdit* Text8 = nullptr;
    QLabel* Label31 = nullptr;
    QLineEdit* Text9 = nullptr;
    QPushButton* Command22 = nullptr;
};
