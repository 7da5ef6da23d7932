// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <QByteArray>

// What makes a file itself besides its contents, for the tests to give a file and read back:
// extended attributes, access control lists and file flags. Names are exact bytes.

// An access control list granting user 65534 read, in the system's attribute layout
// (system.posix_acl_access): a version word, then entries of tag, permissions and id.
QByteArray accessControlList();

// The value of an extended attribute; none when the file has none of that name.
std::optional<QByteArray> attribute(const QByteArray& name, const char* key);

// A file's or folder's flags (chattr); none where its file system has none.
std::optional<int> fileFlags(const QByteArray& name);

// Sets or clears flags of a file or folder; false where its file system won't.
bool setFileFlags(const QByteArray& name, int flags, bool on);
