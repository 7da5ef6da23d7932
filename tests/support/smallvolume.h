// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/filenames.h"

#include <QString>
#include <sys/mount.h>

// A small file system of its own (tmpfs) mounted on an empty folder for the length of a test:
// a volume other than the one the test's files are on, that fills up at a known size. Only a
// process that may mount gets one; tests skip without it.
class SmallVolume
{
public:
    SmallVolume(const QString& folder, const QByteArray& size)
        : m_folder(platform::encodeFileName(folder))
    {
        const QByteArray options = "size=" + size + ",mode=0755";
        m_mounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                            options.constData()) == 0;
    }
    ~SmallVolume()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    SmallVolume(const SmallVolume&) = delete;
    SmallVolume& operator=(const SmallVolume&) = delete;

    bool mounted() const { return m_mounted; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};
