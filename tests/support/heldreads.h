// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lists/entrylist.h"

#include <memory>
#include <QString>

// A folder reader for the lists (lists::EntryList::setFolderReader) that holds each read of
// one folder, as a drive that doesn't answer would, until the test releases it; other folders,
// and that one after release(), are read from the file system at once. A read still held when
// this goes is released, so that no test leaves a thread waiting for good.
class HeldReads
{
public:
    // Holds the reads of `folder` (a cleaned folder path, as the lists' paths are).
    explicit HeldReads(const QString& folder);
    ~HeldReads();
    HeldReads(const HeldReads&) = delete;
    HeldReads& operator=(const HeldReads&) = delete;

    // May outlive this object: what it shares is kept alive by the reads that use it.
    lists::EntryList::FolderReader reader() const;

    // Waits until `count` more reads of the folder are being held; false after several
    // seconds.
    bool waitUntilHeld(int count = 1);
    // Lets the held reads and every later read through.
    void release();
    // How many held reads found, when released, that they had been told to stop.
    int stoppedWhileHeld() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
