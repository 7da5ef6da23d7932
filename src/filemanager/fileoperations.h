// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/failure.h"

#include <functional>
#include <optional>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace filemanager {

// Every path is used exactly as given, down to the bytes of names that are not UTF-8
// (platform/filenames.h), so that a command acts on the very file it was given and never on a
// namesake; a relative path is taken from the working folder.

// Makes one folder; its parent must exist and the name must be free.
platform::Outcome makeFolder(const QString& path);

// Removes a folder only when it is empty; a file or a link is never removed.
platform::Outcome removeEmptyFolder(const QString& path);

// Deletes a file for good (a link itself, not its target); a folder is never removed.
platform::Outcome deleteFile(const QString& path);

// Moves a file (a link itself, not its target) to the desktop's trash, from where the user can
// bring it back; a folder is never moved. On Linux this is the freedesktop.org trash: the home
// trash for files on its volume, else the trash at the top of the file's volume.
struct TrashResult
{
    platform::Outcome failure;
    // The file's volume has no trash and none can be made there: the file is untouched, and
    // can only be deleted for good.
    bool noTrash = false;
    // The trash could not take the file (the failure says why: a name too long for its info
    // file, a full disk): the file is untouched, and can only be deleted for good.
    bool refusedByTrash = false;
};
TrashResult moveFileToTrash(const QString& path);

// What to do when the destination of a copy exists.
enum class ExistingDestination
{
    Replace, // replace it (the user agreed)
    Keep,    // fail: the copy never replaces a file it was not allowed to
};

// Told between the pieces of a copy how many of the bytes are done; returning false stops the
// copy, which then fails with cancelledReason() and leaves nothing behind.
using CopyProgress = std::function<bool(qint64 done, qint64 total)>;
QString cancelledReason();

// What copying would meet, found without writing anything: the failure it would end in at
// once, or whether it would replace an existing file, so that the user can be asked first.
struct CopyCheck
{
    platform::Outcome failure;
    bool replacesFile = false;
};
CopyCheck checkCopy(const QString& source, const QString& destination);

// Copies a regular file's content and permissions. The destination is written in full beside
// itself first and only then put in place, so a failed or cancelled copy leaves no partial file
// and an existing destination is replaced only by a complete copy. A target that exists and
// is not a regular file (a folder, a device, a named pipe, also through a link) is refused, and
// so is copying a file onto itself, under any spelling of its path or through a link. A link
// as the destination keeps leading to the file it names, which gets the copy.
//
// The copy is the system's: a reflink where the file system shares blocks, else the kernel's
// copy, else a loop of large pieces; holes of a sparse file stay holes.
platform::Outcome copyFile(const QString& source, const QString& destination,
                           ExistingDestination existing = ExistingDestination::Replace,
                           const CopyProgress& progress = {});

// Renames or moves a file or folder within one file system. An existing item at the new path
// is never replaced, and the item is never copied: when it can't be moved it stays where it is.
platform::Outcome renameItem(const QString& oldPath, const QString& newPath);

// The moment of a file's last change, or why it can't be read.
struct FileDateResult
{
    QDateTime lastModified; // valid only when there is no failure
    platform::Outcome failure;
};
FileDateResult fileDate(const QString& path);

} // namespace filemanager
