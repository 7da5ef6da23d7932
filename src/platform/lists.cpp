#include "lists.h"

#include <QDir>

namespace platform {

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {}
QString DriveList::drive() const { return QDir::rootPath(); }
void DriveList::setDriveOf(const QString&) {}

DirList::DirList(QWidget* parent) : QListView(parent) {}
QString DirList::path() const { return QDir::currentPath(); }
bool DirList::setPath(const QString&) { return false; }
bool DirList::openDrive(const QString&) { return false; }
void DirList::refresh() {}

FileList::FileList(QWidget* parent) : QListView(parent) {}
QString FileList::path() const { return QDir::currentPath(); }
bool FileList::setPath(const QString&) { return false; }
QString FileList::pattern() const { return {}; }
bool FileList::setPattern(const QString&) { return false; }
QString FileList::fileName() const { return {}; }
void FileList::refresh() {}

bool followDrive(DriveList& drives, DirList& folders)
{
    return folders.openDrive(drives.drive());
}

} // namespace platform
