// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Writing the whole contents of a file for the user, so that a failure, a Cancel or a crash at
// any moment leaves the old file as it was, and an existing file stays itself. Save, Save
// Changes, Copy File and the recovery copies all write this way. Linux only.

#include "platform/failure.h"
#include "platform/filesaving.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

// The state that the system's status of a file gives.
FileState fileStateFrom(const struct stat& status);

// The new contents of a file, written by whoever holds them: bytes in memory, another file.
class FileContents
{
public:
    virtual ~FileContents() = default;
    // Writes the contents into the open file from its start and gives their length. The file
    // is new and empty, or `inPlace` it still holds the old contents, of which nothing may
    // show among the new bytes (beyond `length` the file is cut). Returns 0 or the error
    // number; ECANCELED when the user stopped it.
    virtual int writeInto(int descriptor, bool inPlace, qint64& length) = 0;
};

struct FileWriting
{
    // The file to write, links followed (followLinks): an existing regular file, or none.
    QByteArray target;
    // Where the safety copy of a file written in place goes when the file's own folder takes
    // none; empty for nowhere else.
    QString spareFolder;
    // The mode of a file made new, less the umask.
    mode_t newFileMode = 0666;
    // Whether the new contents are on the disk before they take the old ones' place. A copy
    // skips it: it costs as much as the copy, and the source is there to copy again.
    bool syncFirst = true;
};

struct WrittenFile
{
    int error = 0;
    // Where the old contents are, when the file was written in place, that failed, and they
    // could not be put back.
    QByteArray keptCopy;
    // The file as written; valid without an error.
    FileState state;
};

// Writes the file whole. A file made new takes its name only once whole, and never replaces
// one that appeared meanwhile. An existing one keeps its inode and so its other hard links, its
// owner and group, its mode with the set-id bits, its extended attributes and its file flags:
// usually the contents go to a new file in the same folder that gets the old one's identity
// and takes its place once whole. Where that can't be done (another hard link, an owner or
// attribute this process can't give, a folder that takes no new files, a mount point, a name
// on another mount), the file is written over in place after a safety copy of its old
// contents, beside it or in the spare folder; a failed write puts the old contents back, and
// the copy is removed once the write succeeded or was undone.
WrittenFile writeWholeFile(const FileWriting& writing, FileContents& contents);

// The failure of a write that ended in error: the action, the paths, and the reason (the
// system's when none is given), with where the old contents are kept when they are.
Failure writingFailure(const WrittenFile& written, const QString& action, const QStringList& paths,
                       const QString& reason = {});

} // namespace platform
