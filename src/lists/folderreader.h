// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <QString>
#include <QStringList>

namespace platform {
class WorkControl;
}

namespace lists {

// What a folder list or a file list shows of a folder.
enum class EntryKind
{
    Files,   // regular files, and links to them
    Folders, // folders, and links to them
};

// Paths and names here carry every byte of a name exactly (platform/filenames.h), so that a
// name that is not UTF-8 leads back to its own file and never to a namesake.

// The process's working folder, exactly.
QString workingFolder();

// The folder holding the path, by its text alone: the path up to its last separator, or the
// root itself for a root. Nothing is asked of the file system.
QString parentFolder(const QString& path);

// The absolute, cleaned form of a folder path in native separators; it ends in a separator only
// at a root. Relative paths are taken from the working folder. Empty for an empty path.
QString cleanFolderPath(const QString& path);

// Whether the folder can be listed: it exists, is a folder and may be read. Cheap: nothing is
// read from it.
bool canListFolder(const QString& path);

// The names of the folder's entries of one kind, unsorted. Hidden entries (names starting with
// a dot) and broken links are left out. Empty optional when the folder can't be listed. With a
// control, stops early when it is cancelled (what was read so far is of no use then).
std::optional<QStringList> readFolder(const QString& path, EntryKind kind,
                                      const platform::WorkControl* control = nullptr);

// Whether the folder holds an entry of that name that readFolder gives for the kind. Asks
// about that one entry only.
bool holdsEntry(const QString& folder, const QString& name, EntryKind kind);

} // namespace lists
