// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

class QUrl;

namespace platform {

// On Linux a file name is bytes. Most names are UTF-8, but not all: names copied from old
// systems hold bytes such as 0xFF that no character stands for. A path kept in a QString
// carries each such byte as the lone surrogate U+DC80 + (byte - 0x80), so that every name
// comes back to exactly its bytes, and a command never acts on a namesake whose name only
// looks the same. Names that are valid UTF-8 are plain text, as ever.
//
// Everything that gives a path to the system goes through encodeFileName; everything that
// takes a name from the system goes through decodeFileName. On Windows names are UTF-16
// already and both are plain conversions.
QString decodeFileName(QByteArrayView bytes);
QByteArray encodeFileName(QStringView path);

// The words the program was started with (argv, once Qt took out the options it handles), each
// decoded as a file name: a path given on the command line names exactly its bytes, not what
// the locale's conversion makes of them.
QStringList decodeArguments(int argc, const char* const argv[]);

// The local file a file URL names (as a file manager hands on a dropped file), its
// percent-escaped name taken as bytes and decoded as a file name; empty for a URL that names no
// local file.
QString decodeFileUrl(const QUrl& url);

// The name as the user sees it: each carried byte shown as U+FFFD, the replacement character.
QString shownFileName(QStringView path);

// Whether the path carries bytes that are not text.
bool carriesRawBytes(QStringView path);

} // namespace platform
