// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Saving bytes as a file's whole contents (Save, Save Changes, recovery copies), and the state
// of a file by which a later save can tell that another program changed it.

#include "platform/failure.h"

#include <functional>
#include <optional>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace platform {

class WorkControl;

// Which file a path names and what it held at one moment, as the system tells. A file written
// over in place keeps its device and inode but changes its change time, whatever it does to
// its size and modification time (which a program can put back); one deleted and made again,
// even with the same inode, changes its change time too; one replaced by another file changes
// its inode.
struct FileState
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified = 0; // nanoseconds since 1970
    qint64 changed = 0;  // nanoseconds since 1970: the inode's change time
    friend bool operator==(const FileState&, const FileState&) = default;
};

// The state of the file that the path names now, following links; none when there is none.
std::optional<FileState> fileStateOf(const QString& path);

// The state of a file open under the descriptor.
std::optional<FileState> fileStateOfDescriptor(int descriptor);

struct SaveOptions
{
    // Takes the safety copy of a file written in place where the file's own folder can't.
    QString spareFolder;
    // Gets the file's new state on success.
    FileState* saved = nullptr;
    // For a save off the window's thread: gets the bytes written out of the whole, and its
    // cancel() stops the save between pieces, leaving the old file as it was (the failure's
    // reason is then the system's ECANCELED, which the caller need not show).
    WorkControl* control = nullptr;
    // A file made new is the user's alone to read (a recovery copy), not as the umask says.
    bool privateNewFile = false;
};

// The new contents of a file, handed over by whoever holds them (bytes in memory, a document
// narrowed on its way), in order and in pieces of any size. They are asked for from their start
// each time: a write that has to start again (in place, where a new file could not take the old
// one's identity) asks twice. give() runs on the saving's thread.
class SaveContents
{
public:
    virtual ~SaveContents() = default;
    // The whole length in bytes, for the progress.
    virtual qint64 size() const = 0;
    // Takes the next piece; returns 0, or the error number that stops the save.
    using PieceWriter = std::function<int(QByteArrayView piece)>;
    // Hands the contents to `write` piece after piece, and stops at the first piece it refuses,
    // returning its error; returns 0 once every piece is taken.
    virtual int give(const PieceWriter& write) const = 0;
};

// Writes `contents` as the whole new contents of the file at `path` (made when missing),
// following links to the file they lead to. A target that exists and is not a regular file is
// refused, and so is an existing file this process may not write. Nothing is put in place
// before every byte was written without error; an existing file keeps what makes it itself
// (platform/filewriting.h says how). `action` becomes the failure's action; the reason is the
// system's ("No space left on device"). Small pieces are gathered before they are written, so
// that a document of many short runs costs no more system calls than one of a few long ones.
Outcome saveFile(const QString& path, const SaveContents& contents, const QString& action,
                 const SaveOptions& options = {});

// Writes `parts`, one after another, as the whole new contents of the file, as above.
Outcome saveFile(const QString& path, const QList<QByteArrayView>& parts, const QString& action,
                 const SaveOptions& options = {});

} // namespace platform
