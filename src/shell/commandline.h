// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <QString>
#include <QStringList>

namespace shell {

// The name and version that --version prints and the desktop matches the window by. Callable
// before the application object exists.
void nameApplication();

// Answers --help and --version on standard output, before any window system is reached, so
// that neither needs a display. Returns the exit status when it answered, nothing otherwise.
// Other mistakes on the command line are left to readCommandLine, once Qt has taken out the
// options it handles itself (-platform, -style and the like).
std::optional<int> answerWithoutWindow(int argc, char* argv[]);

// What the rest of the command line asks for: the files and folders to open, as given, or why
// the line can't be used.
struct CommandLine
{
    QStringList paths;
    QString error; // a sentence for standard error; empty when the line is fine
};

CommandLine readCommandLine(const QStringList& arguments);

// A path named on the command line as the program uses it: a relative one made absolute against
// the real working folder, its exact bytes kept (platform/filenames.h). Where the working folder
// can't be named in a path the system takes (deeper than its limit, or removed), a relative
// path is refused with the reason instead, and never taken from another folder.
struct ResolvedPath
{
    QString path;
    QString refusal; // a sentence; empty when the path can be used
};
ResolvedPath resolvePath(const QString& path);

// Where a path named on the command line opens.
enum class PathKind
{
    Missing,  // nothing of that name: told, opened nowhere
    Folder,   // the file manager's lists
    Picture,  // the image viewer: a BMP, ICO, WMF, GIF or JPEG picture
    Document, // the text editor: any other file
};

// A file is a picture when its name or its first bytes say it is one of the five kinds the
// image viewer shows, as the desktop's MIME database knows them; only the start of the file is
// read, and special files (pipes, devices) are not read at all.
PathKind pathKind(const QString& path);

// The line standard error gets for a path that does not exist.
QString missingPathLine(const QString& path);

// The line standard error gets for a path refused by resolvePath.
QString refusedPathLine(const QString& path, const QString& refusal);

// The lines standard error gets for a command line that can't be used: why, and where to look.
QString refusalLines(const QString& error);

} // namespace shell
