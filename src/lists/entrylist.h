// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lists/folderreader.h"

#include <chrono>
#include <functional>
#include <optional>
#include <QListView>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace platform {
class WorkControl;
}

namespace lists {

class NameListModel;
class ReadingWorker;

// What the folder and file lists share: a list of one folder's entries, read off the window's
// thread, so that the window answers while a large or slow folder is read. The entries are
// shown, sorted, once the whole folder is read; a read that takes longer than the notice delay
// shows a row saying that the folder is being read. A newer read replaces an older one at
// once: the older is told to stop and what it would give is dropped. A read asked for while
// the list is hidden waits until the list is shown, so hidden panels read nothing; a list
// shown for the first time reads once it is painted, so that a window or panel coming into
// view is drawn before its folders are read.
class EntryList : public QListView
{
    Q_OBJECT

public:
    // Reads one folder's names of a kind, unsorted, on a thread of its own; checks the
    // control's cancelled() as it goes. Empty optional when the folder can't be read.
    using FolderReader = std::function<std::optional<QStringList>(
        const QString& folder, EntryKind kind, const platform::WorkControl& control)>;

    static constexpr std::chrono::milliseconds defaultNoticeDelay{500};
    // A shown list that is not painted (scrolled out of sight) reads all the same after this.
    static constexpr std::chrono::milliseconds unpaintedReadDelay{100};

    // Whether the entries asked for last are still to come: read now, or about to be in a
    // shown list. The rows are still those of before (or none).
    bool reading() const;

    // Replaces what reads folders, the file system (readFolder) unless set; for tests, which
    // hold a read back with it.
    void setFolderReader(FolderReader reader);
    void setNoticeDelay(std::chrono::milliseconds delay);

signals:
    // The entries of the newest read are shown.
    void filled();

protected:
    explicit EntryList(QWidget* parent);

    struct Request
    {
        QString folder;
        EntryKind kind = EntryKind::Files;
        // A file pattern (lists/wildcard.h); empty for all entries.
        QString pattern;
    };

    // Sets the model the rows are shown in; once, in the constructor.
    void setEntryModel(NameListModel* model);

    // Reads the folder's entries of the kind that match the pattern, and hands them, sorted as
    // the user's locale sorts names, to showEntries(): now when the list is visible, else when
    // it is first shown. The rows stay as they are until then.
    void readEntries(Request request);
    // Whether a read asked for has not yet been shown: running, or waiting for the list to be
    // shown.
    bool entriesPending() const;

    // Shows the names the newest read gave, on the window's thread.
    virtual void showEntries(QStringList names) = 0;

    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void startWaitingRead();
    void entriesRead(QStringList names);

    NameListModel* m_entryModel = nullptr;
    ReadingWorker* m_worker = nullptr;
    FolderReader m_reader;
    // Asked for, not yet started: the list is hidden or not yet painted.
    std::optional<Request> m_waiting;
    bool m_painted = false;
    QTimer m_unpaintedTimer;
    QTimer m_noticeTimer;
};

} // namespace lists
