// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// PNG pictures, as files of their own or as the entries of icons, through Qt's PNG reader.

#include "pictures/pictures.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QSize>

namespace pictures {

// Whether the bytes start with a PNG picture's signature.
bool isPng(QByteArrayView head);

// The size a PNG picture's header gives, from its first 33 bytes; not valid when they are not
// a PNG signature and header.
QSize pngSize(QByteArrayView head);

// Reads the PNG picture that starts at `offset` in the file, whole, at its own size: Qt's
// reader decodes no smaller. The size and depth its header gives are checked against the
// largest image before any pixel is decoded, so that no PNG costs more memory than that,
// whatever its container claims. The file must be open for reading.
Picture readPng(QFile& file, qint64 offset);

} // namespace pictures
