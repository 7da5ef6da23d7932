// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <QObject>
#include <QStringList>

class QMimeData;
class QWidget;

namespace shell {

// The local files a drag carries (a file manager's file URLs), each as the exact bytes of its
// name (platform/filenames.h); URLs of other machines and of the web are left out.
QStringList droppedFiles(const QMimeData& data);

// Files dropped anywhere on the window are handed to `open`, once the drop is over, so that a
// question it asks never holds up the program the files came from. A drag that carries local
// files is the window's wherever it goes, the editing box and the path boxes included, which
// would otherwise take it for text and insert the files' URLs; any other drag (text, a web
// link) is left to the control under the mouse, so text is still dropped into the editing
// box. A drop is taken as a copy, never as a move: the program that offered the files keeps
// them. Lives as long as the window.
class FileDrops : public QObject
{
public:
    FileDrops(QWidget& window, std::function<void(const QStringList&)> open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    std::function<void(const QStringList&)> m_open;
    // The drag over the window is being taken as files: its controls have not seen it.
    bool m_takingDrag = false;
    // The drag carries local files, as read when it entered the control it is over.
    bool m_carriesFiles = false;
};

} // namespace shell
