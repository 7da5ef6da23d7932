// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <sys/resource.h>

class QAbstractItemView;
class QWidget;

namespace lists {
class FileList;
} // namespace lists

// Writes a file whole, replacing what it held; false when it could not.
bool writeBytes(const QString& path, const QByteArray& bytes);

// A file's bytes, or "<unreadable>", so that a missing file never passes for an empty one.
QByteArray readBytes(const QString& path);

// The tests' files double as a fuzzer's seed corpus: with the environment variable
// `folderVariable` naming a folder, `data` up to 16 KB is written there under the name of the
// running test and its row, ending in `extension` (".wmf").
void keepAsFuzzSeed(const QByteArray& data, const char* folderVariable, const char* extension);

// Names that are not UTF-8, as files copied from old systems have: QFile and QDir reach them
// only through a lossy conversion, so these work on the exact bytes.
//   A name holding the byte 0xFF, and its namesake whose name is the replacement character
//   U+FFFD in UTF-8: both show the same, and neither may ever be taken for the other.
QByteArray rawName(const QByteArray& stem, const QByteArray& suffix = {});
QByteArray namesakeName(const QByteArray& stem, const QByteArray& suffix = {});
// Writes a file at exactly the path's bytes (a folder's path and a name joined with '/').
bool writeBytesExactly(const QByteArray& path, const QByteArray& bytes);
QByteArray readBytesExactly(const QByteArray& path);
// Removes the folder and everything under it, whatever their names.
void removeTreeExactly(const QString& root);
// The path of a name in a folder, as the bytes the system takes.
QByteArray exactPath(const QString& folder, const QByteArray& name);

// A limit on the size of any file this process writes, while the object lives: a write past it
// fails with EFBIG rather than ending the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_before = {};
    void (*m_handler)(int) = nullptr;
};

// Runs `work` in a child process whose files may grow to `bytes` only: the system ends it
// (SIGXFSZ) the moment it writes past them, as a crash or a kill ends a program in the middle of
// writing. Returns the signal that ended the child; 0 when it ended by itself.
int killedWritingPast(rlim_t bytes, const std::function<void()>& work);

// The texts a list shows, top row first.
QStringList rowTexts(const QAbstractItemView* view);

// The exact names a list hands out (lists::nameRole), top row first.
QStringList rowNames(const QAbstractItemView* view);

// Clicks the row of the file (by its exact name), as a user does, and checks the list took it.
void clickFile(lists::FileList* list, const QString& name);
void doubleClickFile(lists::FileList* list, const QString& name);

// Waits until the folder or file list shows the entries of its newest read (lists read their
// folders off the window's thread); returns at once for any other view. The four helpers above
// wait with it before they look at the rows.
void waitForList(const QAbstractItemView* view);
// The same for every folder and file list under `root`, and `root` itself.
void waitForLists(QObject& root);

// Whether the control shows the window's default font: its face, weight and style, at most
// narrowed or made smaller where its caption needs that to fit. Says how it differs otherwise.
QString differenceFromWindowFont(const QWidget* control);

// Types into the widget character by character, as QTest::keyClicks takes Latin-1 only.
void typeText(QWidget* target, const QString& text);

// Waits until the long work of every runner under `root` (a picture drawing, a copy) has
// ended and its end has been handled on the window's thread.
void waitForLongWork(QObject& root);

// A picture for the picture tests, kept apart so that its colour names clash with no test's.
namespace testpictures {

// The colours of quarters(), top left, top right, bottom left, bottom right.
inline constexpr QRgb red = qRgb(255, 0, 0);
inline constexpr QRgb green = qRgb(0, 255, 0);
inline constexpr QRgb blue = qRgb(0, 0, 255);
inline constexpr QRgb yellow = qRgb(255, 255, 0);

// Four flat quarters, so that any stretch keeps exact colours at the quarters' centres.
QImage quarters(const QSize& size);

} // namespace testpictures
