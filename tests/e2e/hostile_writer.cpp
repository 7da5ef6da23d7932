// SPDX-License-Identifier: GPL-3.0-or-later
// Writes into FOLDER the hostile pictures that are drawn rather than refused, for the real-window
// test of showing them: holes.wmf, points.wmf, claim.jpg, the sparse row.bmp, runs.bmp and
// huge.ico.
//   hostile_writer FOLDER

#include "hostilepictures.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace {

bool write(const QDir& folder, const char* name, const QByteArray& bytes)
{
    QFile file(folder.filePath(QString::fromLatin1(name)));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        QTextStream(stderr) << "usage: hostile_writer FOLDER\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const bool written =
        write(folder, "holes.wmf", hostile::clipRegionMetafile()) &&
        write(folder, "points.wmf", hostile::manyPointsMetafile()) &&
        write(folder, "claim.jpg", hostile::claimingJpeg({32768, 32768}, 1, false)) &&
        hostile::writeSparseOneRowBitmap(folder.filePath(QStringLiteral("row.bmp"))) &&
        write(folder, "runs.bmp", hostile::runLengthClaimBitmap()) &&
        write(folder, "huge.ico", hostile::hugePngIcon());
    return written ? 0 : 1;
}
