// SPDX-License-Identifier: GPL-3.0-or-later
// The reading of a list's entries off the window's thread, shared by the folder and file lists.
#include "lists/entrylist.h"

#include "lists/listmodels.h"
#include "lists/nameorder.h"
#include "lists/readingworker.h"
#include "lists/wildcard.h"
#include "platform/workcontrol.h"

#include <algorithm>
#include <QLocale>
#include <utility>

namespace lists {
namespace {

std::optional<QStringList> readFromFileSystem(const QString& folder, EntryKind kind,
                                              const platform::WorkControl& control)
{
    return readFolder(folder, kind, &control);
}

// Off the window's thread: the folder's entries of the kind that match the pattern, sorted.
// The pattern is parsed here so that no matcher is shared between threads.
QStringList sortedEntries(const EntryList::FolderReader& reader, const QString& folder,
                          EntryKind kind, const QString& patternText, const QLocale& locale,
                          const platform::WorkControl& control)
{
    std::optional<QStringList> names = reader(folder, kind, control);
    const std::optional<FilePattern> pattern = FilePattern::parse(patternText);
    if (!names || !pattern || control.cancelled())
        return {};
    if (!pattern->matchesEverything()) {
        names->erase(
            std::remove_if(names->begin(), names->end(),
                           [&pattern](const QString& name) { return !pattern->matches(name); }),
            names->end());
    }
    if (control.cancelled())
        return {};
    sortNames(*names, locale);
    return std::move(*names);
}

} // namespace

EntryList::EntryList(QWidget* parent)
    : QListView(parent), m_worker(new ReadingWorker(this)), m_reader(readFromFileSystem)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows of one height spare measuring every row of a large folder.
    setUniformItemSizes(true);
    connect(m_worker, &ReadingWorker::finished, this, &EntryList::entriesRead);
    m_noticeTimer.setSingleShot(true);
    m_noticeTimer.setInterval(defaultNoticeDelay);
    connect(&m_noticeTimer, &QTimer::timeout, this, [this] {
        if (m_worker->running())
            m_entryModel->setNoticeShown(true);
    });
    m_unpaintedTimer.setSingleShot(true);
    m_unpaintedTimer.setInterval(unpaintedReadDelay);
    connect(&m_unpaintedTimer, &QTimer::timeout, this, &EntryList::startWaitingRead);
}

bool EntryList::reading() const
{
    return m_worker->running() || (m_waiting && isVisible());
}

void EntryList::setFolderReader(FolderReader reader)
{
    m_reader = std::move(reader);
}

void EntryList::setNoticeDelay(std::chrono::milliseconds delay)
{
    m_noticeTimer.setInterval(delay);
}

void EntryList::setEntryModel(NameListModel* model)
{
    m_entryModel = model;
    setModel(model);
}

void EntryList::readEntries(Request request)
{
    // What a running read would give is older than what is now asked for.
    m_worker->stop();
    m_waiting = std::move(request);
    if (isVisible() && m_painted) {
        startWaitingRead();
        return;
    }
    m_noticeTimer.stop();
    m_entryModel->setNoticeShown(false);
    if (isVisible())
        m_unpaintedTimer.start();
}

bool EntryList::entriesPending() const
{
    return m_waiting.has_value() || m_worker->running();
}

void EntryList::startWaitingRead()
{
    m_unpaintedTimer.stop();
    if (!m_waiting || !isVisible())
        return;
    const Request request = std::move(*m_waiting);
    m_waiting.reset();
    m_worker->start(
        [reader = m_reader, request, locale = QLocale()](const platform::WorkControl& control) {
            return sortedEntries(reader, request.folder, request.kind, request.pattern, locale,
                                 control);
        });
    if (!m_noticeTimer.isActive())
        m_noticeTimer.start();
}

void EntryList::entriesRead(QStringList names)
{
    m_noticeTimer.stop();
    showEntries(std::move(names));
    emit filled();
}

void EntryList::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    if (!m_waiting)
        return;
    if (m_painted)
        startWaitingRead();
    else
        m_unpaintedTimer.start();
}

void EntryList::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    if (m_painted)
        return;
    m_painted = true;
    // Once the rest of the window's first frame is drawn.
    if (m_waiting)
        QTimer::singleShot(0, this, &EntryList::startWaitingRead);
}

} // namespace lists
