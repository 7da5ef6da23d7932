// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What makes an existing file itself besides its contents and its inode, given to the new file
// that takes its place: file flags, owner and group, extended attributes (ACLs, security
// labels, user attributes) and the mode with its set-id bits. Linux only.

#include <QByteArray>
#include <sys/stat.h>

namespace platform {

class FileIdentity
{
public:
    // The identity of the file at `name` (links followed), whose status is `status`.
    FileIdentity(const QByteArray& name, const struct stat& status);

    // Gives the new file open as `descriptor` the old one's file flags (chattr: no dump, no
    // atime, synchronous, no copy-on-write, ...), those it has from its folder and the old one
    // lacks taken away. Before the contents are written: some flags take only on an empty
    // file. Returns 0 or the error number; a flag the system won't set is an error.
    int giveFlags(int descriptor) const;

    // Gives the new file the old one's owner and group, exactly its extended attributes, and
    // its mode. After the contents are written, as a write by anyone but root clears the set-id
    // bits and a file capability. Returns 0 or the error number; EPERM also where the system
    // quietly dropped a set-group-id bit it won't give.
    int giveRest(int descriptor) const;

private:
    int copyAttributes(int descriptor) const;

    QByteArray m_name;
    struct stat m_status;
};

} // namespace platform
