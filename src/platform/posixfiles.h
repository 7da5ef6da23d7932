// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The system's file calls as the program uses them on Linux: a descriptor that closes itself,
// the parts of a path, a new file that takes a name only once it is whole, a write that writes
// everything, and the copy of a range of bytes. Names are the exact bytes the system takes
// (platform/filenames.h); each call returns 0 or the system's error number, from which the
// caller makes its failure.

#include <functional>
#include <memory>
#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <sys/types.h>

namespace platform {

// Closes the descriptor when it goes, unless it was closed or released first.
class FileDescriptor
{
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor) : m_descriptor(descriptor) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_descriptor; }
    bool isOpen() const { return m_descriptor >= 0; }
    // Closes the one held, if any, and holds the new one.
    void reset(int descriptor = -1);
    // Closes it now: 0 or the error number. Some file systems (NFS) tell of a failed write only
    // here, so a file being written is closed through this and the result checked.
    int close();

private:
    int m_descriptor = -1;
};

// The folder part of a path ("." for a bare name, "/" for a name at the root) and its last
// name.
QByteArray folderOf(const QByteArray& path);
QByteArray lastNameOf(const QByteArray& path);
// The path of `name` in `folder`, with one slash between them.
QByteArray joinedPath(const QByteArray& folder, const QByteArray& name);

// Follows the links that the last part of `name` is, at most 40 of them as the system does, so
// that `name` becomes the file they lead to. A missing file at the end is no error: it is the
// one to make.
int followLinks(QByteArray& name);

// Renames within one file system; an existing target is never replaced (EEXIST).
int renameWithoutReplacing(const QByteArray& oldPath, const QByteArray& newPath);

// Writes all the bytes at `offset`, which moves past them.
int writeAll(int descriptor, QByteArrayView bytes, qint64& offset);

// Told how far a copy has come (bytes from the start of the file); false stops it with
// ECANCELED.
using CopyReached = std::function<bool(qint64 reached)>;

// Copies bytes [from, to) of one open file to the same place in another: through the kernel
// (copy_file_range) in pieces, or by reads and writes where it can't copy between the two.
// ENODATA when the source ended early; `reached` says where the copy stopped.
class RangeCopier
{
public:
    RangeCopier(int input, int output, CopyReached reached = {});

    int copy(qint64 from, qint64 to, qint64& reached);

private:
    qint64 kernelCopy(qint64 at, qint64 length);
    qint64 loopCopy(qint64 at, qint64 length);

    int m_input;
    int m_output;
    CopyReached m_reached;
    bool m_kernelCopies = true;
    std::unique_ptr<char[]> m_buffer;
};

// Copies the whole of one open file over another from their starts, to the source's end, and
// cuts the other to the same length.
int copyWholeFile(int input, int output);

// What committing a new file does where its name is taken.
enum class Taken
{
    Replace,
    Refuse, // EEXIST
};

// A new file in a folder, under no name the folder shows until it is committed: an unnamed
// file (O_TMPFILE) where the file system has them, which vanishes by itself should the program
// die before it is committed; elsewhere a hidden name beside the others (".name.xxxx.tmp").
// The file goes when this does, unless it was committed or kept.
class NewFile
{
public:
    NewFile() = default;
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Makes the file, open for reading and writing, with `mode` less the umask. Its hidden name
    // is made from `stem`. `named` asks for the hidden name at once, for a file that must
    // outlive a crash (a safety copy of a file written in place).
    int create(const QByteArray& folder, const QByteArrayView stem, mode_t mode,
               bool named = false);

    int descriptor() const { return m_descriptor.get(); }
    // The hidden name; empty while the file has none.
    const QByteArray& name() const { return m_name; }

    // Closes the file and gives it the name `target`, which must be in the same folder:
    // replacing a file there or refusing to. On failure the new file is gone.
    int commit(const QByteArray& target, Taken taken);
    // Closes the file and leaves it under its hidden name when this goes.
    int keep();

private:
    QByteArray hiddenName() const;
    int linkUnder(const QByteArray& name);
    void discard();

    QByteArray m_folder;
    QByteArray m_stem;
    QByteArray m_name;
    FileDescriptor m_descriptor;
};

} // namespace platform
