// SPDX-License-Identifier: GPL-3.0-or-later
#include "filedrops.h"

#include "platform/filenames.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace shell {
namespace {

// Opening a file reads it, so a copy is the honest answer, and a link is as good; a move would
// tell the program that offered the file that it may remove it.
bool takeAsCopy(QDropEvent& event)
{
    for (const Qt::DropAction action : {Qt::CopyAction, Qt::LinkAction}) {
        if (event.possibleActions() & action) {
            event.setDropAction(action);
            event.accept();
            return true;
        }
    }
    event.ignore();
    return false;
}

} // namespace

QStringList droppedFiles(const QMimeData& data)
{
    QStringList paths;
    for (const QUrl& url : data.urls()) {
        const QString path = platform::decodeFileUrl(url);
        if (!path.isEmpty())
            paths.append(path);
    }
    return paths;
}

FileDrops::FileDrops(QWidget& window, std::function<void(const QStringList&)> open)
    : QObject(&window), m_window(window), m_open(std::move(open))
{
    // The drags over controls that take no drops of their own come to the window.
    m_window.setAcceptDrops(true);
    // Every control of the window, those of the panels built later among them, is watched
    // before it sees a drag.
    QCoreApplication::instance()->installEventFilter(this);
}

bool FileDrops::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop &&
        type != QEvent::DragLeave)
        return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &m_window)
        return false;
    if (type == QEvent::DragLeave) {
        const bool taken = m_takingDrag;
        m_takingDrag = false;
        m_carriesFiles = false;
        return taken;
    }
    auto& drop = static_cast<QDropEvent&>(*event);
    // A drag from another program hands over its data only when asked, each time, and the
    // window's thread waits for the answer: what the drag carries is read as it enters a
    // control (which always comes before its moves there), not again at every move.
    if (type == QEvent::DragMove) {
        if (!m_carriesFiles)
            return false;
        m_takingDrag = takeAsCopy(drop);
        return true;
    }
    const QStringList paths = drop.mimeData() ? droppedFiles(*drop.mimeData()) : QStringList();
    if (type == QEvent::Drop) {
        // A drag taken as files stays the window's, even should its files be gone from the
        // data by now (the program that offered them ended): no control has seen it enter.
        const bool taken = m_takingDrag || !paths.isEmpty();
        m_takingDrag = false;
        m_carriesFiles = false;
        if (!taken)
            return false;
        if (!paths.isEmpty() && takeAsCopy(drop))
            QMetaObject::invokeMethod(
                this, [this, paths] { m_open(paths); }, Qt::QueuedConnection);
        else
            drop.ignore();
        return true;
    }
    m_carriesFiles = !paths.isEmpty();
    m_takingDrag = m_carriesFiles && takeAsCopy(drop);
    return m_carriesFiles;
}

} // namespace shell
