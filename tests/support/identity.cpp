// SPDX-License-Identifier: GPL-3.0-or-later
#include "identity.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#include <unistd.h>

QByteArray accessControlList()
{
    QByteArray list;
    const auto add32 = [&list](quint32 value) { list.append(reinterpret_cast<char*>(&value), 4); };
    const auto entry = [&](quint16 tag, quint16 permissions, quint32 id) {
        list.append(reinterpret_cast<char*>(&tag), 2);
        list.append(reinterpret_cast<char*>(&permissions), 2);
        add32(id);
    };
    add32(2);
    entry(0x01, 6, 0xFFFFFFFF); // owner: rw
    entry(0x02, 4, 65534);      // user 65534: r
    entry(0x04, 4, 0xFFFFFFFF); // group: r
    entry(0x10, 4, 0xFFFFFFFF); // mask: r
    entry(0x20, 4, 0xFFFFFFFF); // others: r
    return list;
}

std::optional<QByteArray> attribute(const QByteArray& name, const char* key)
{
    QByteArray value(4096, '\0');
    const ssize_t size = ::getxattr(name.constData(), key, value.data(), size_t(value.size()));
    if (size < 0)
        return std::nullopt;
    value.truncate(size);
    return value;
}

std::optional<int> fileFlags(const QByteArray& name)
{
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    int flags = 0;
    const bool read = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    ::close(descriptor);
    return read ? std::optional<int>(flags) : std::nullopt;
}

// Read and set through one descriptor, closed also where the flags can't be read.
bool setFileFlags(const QByteArray& name, int flags, bool on)
{
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    int value = 0;
    bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &value) == 0;
    if (done) {
        value = on ? value | flags : value & ~flags;
        done = ::ioctl(descriptor, FS_IOC_SETFLAGS, &value) == 0;
    }
    ::close(descriptor);
    return done;
}
